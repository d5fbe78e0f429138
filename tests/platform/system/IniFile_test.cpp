// The profile (INI) file reader: sections and keys as the system's profile API reads them,
// the encodings a report may use, deep paths and unreadable files.
#include <gtest/gtest.h>

#include "platform/core/TextEncoding.hpp"
#include "platform/system/Environment.hpp"
#include "platform/system/IniFile.hpp"
#include "tests/support/TestSupport.hpp"

using namespace platform;

// The lookups spell section and key in another case than the file does, and the blanks round the
// equals sign belong to neither the key nor the value: REPORT and Report Version must find 1.0.0.
TEST(TIniFile, ReadsSectionsWithoutRegardToCaseAndTrimsValues) {
  testing_support::TempFolder folder(L"ini");
  testing_support::WriteTextFile(folder / L"r.ini", "[Report]\r\nreport version =  1.0.0  \r\n[Configuration]\r\n"
                                                    "Shortcut-Menu=0x1\r\nShortcut-Desktop=true\r\n");
  const TIniFile ini(folder / L"r.ini");
  EXPECT_EQ(ini.ReadString(L"REPORT", L"Report Version", L""), L"1.0.0");
  // The file has no such section, so the fallback comes back.
  EXPECT_EQ(ini.ReadString(L"Application", L"Name", L"none"), L"none");
  // With false as the fallback, true can only come from the file: 0x1 has been read as a
  // hexadecimal number. The word true does not count as one and gives false.
  EXPECT_TRUE(ini.ReadBool(L"Configuration", L"Shortcut-Menu", false));
  EXPECT_FALSE(ini.ReadBool(L"Configuration", L"Shortcut-Desktop", false));
}

// The file is read once by our own reader; the system's profile API, asked for the same keys
// of the same file, is the reference.
TEST(TIniFile, ReadsAsTheSystemsProfileApi) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::wstring, std::wstring>> asked;  // section, key
  };
  // The file opens with the little-endian byte order mark, FF FE. Each character then goes in low
  // byte first, so U+65E5 becomes E5 65.
  const std::string utf16 = [] {
    std::string bytes = "\xFF\xFE";
    for (const wchar_t c : std::wstring(L"[Application]\r\nName=Caf\u00e9 \u65e5\u672c\r\n"))
      bytes += {static_cast<char>(c & 0xff), static_cast<char>(c >> 8)};
    return bytes;
  }();
  // Each row pairs a file's raw bytes with the lookups to make in it. No expected text stands
  // here, because the system's answer is taken at run time; a new row needs only its bytes and its
  // questions.
  const std::vector<Case> cases = {
      {"quotes", "[A]\r\nd=\"two words\"\r\ns='single'\r\nu=\"open\r\ne=\"\"\r\none=\"\r\nm=\"a\" b \"c\"\r\n",
       {{L"A", L"d"}, {L"A", L"s"}, {L"A", L"u"}, {L"A", L"e"}, {L"A", L"one"}, {L"A", L"m"}}},
      {"blanks and case", "  [ Spaced ]  \r\n\t Key \t=\t value with  inner  blanks \x1a\r\n[lower]\r\nK=v\r\n",
       {{L" Spaced ", L"key"}, {L"Spaced", L"KEY"}, {L"LOWER", L"k"}, {L" lower ", L" K "}}},
      {"first wins", "[A]\r\nk=1\r\nk=2\r\n[B]\r\nx=b\r\n[a]\r\nk=3\r\nonly=later\r\n",
       {{L"A", L"k"}, {L"A", L"only"}, {L"B", L"x"}}},
      {"odd lines", "top=before\r\n[A]\r\nnovalue\r\nempty=\r\n=anonymous\r\n;k=comment\r\n[Broken\r\nafter=x\r\n"
                    "[B]]\r\ny=1\r\n[]\r\nz=2\n",
       {{L"", L"top"}, {L"A", L"novalue"}, {L"A", L"empty"}, {L"A", L""}, {L"A", L"k"}, {L"A", L";k"},
        {L"A", L"after"}, {L"Broken", L"after"}, {L"B]", L"y"}, {L"B", L"y"}, {L"", L"z"}}},
      {"long value", "[A]\r\nlong=" + std::string(3000, 'x') + "\r\n", {{L"A", L"long"}}},
      {"ANSI", "[A]\r\nName=Caf\xE9\r\n", {{L"A", L"Name"}}},
      {"UTF-16", utf16, {{L"Application", L"Name"}}},
      {"empty file", "", {{L"A", L"k"}}},
  };
  testing_support::TempFolder folder(L"ini");
  // Numbers the files case0.ini, case1.ini and so on, so that no case is asked about a file that
  // an earlier one wrote.
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring file = folder / (L"case" + std::to_wstring(index++) + L".ini");
    testing_support::WriteTextFile(file, c.bytes);
    const TIniFile ini(file);
    for (const auto& [section, key] : c.asked) {
      SCOPED_TRACE(testing::Message() << "[" << ToUtf8(section) << "] " << ToUtf8(key));
      // The second fallback ends in blanks, which the system strips from a default too; the reader
      // has to do the same.
      for (const wchar_t* fallback : {L"fallback", L"kept  "}) {
        // The size matters to the long value: of its 3000 characters the system returns 2047,
        // leaving room for the null, so the reader must cut at the same place.
        std::wstring expected(2048, L'\0');
        // The call returns the count without the null, and the resize drops the unused rest of the
        // buffer.
        expected.resize(GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback, expected.data(),
                                                 static_cast<DWORD>(expected.size()), file.c_str()));
        EXPECT_EQ(ini.ReadString(section, key, fallback), expected);
      }
    }
  }
}

TEST(TIniFile, ReadsUtf8AndDeepPathsAndGivesFallbacksWhenUnreadable) {
  testing_support::TempFolder folder(L"ini");
  // A UTF-8 byte order mark comes first, and C3 A9 is the two-byte form of U+00E9.
  testing_support::WriteTextFile(folder / L"u.ini", "\xEF\xBB\xBF[Application]\r\nName=Caf\xC3\xA9\r\n");
  EXPECT_EQ(TIniFile(folder / L"u.ini").ReadString(L"Application", L"Name", L""), L"Caf\u00e9");
  // A report deep in a folder tree, where the system's own profile API cannot reach it.
  std::wstring deep = folder.Path();
  while (deep.size() < MAX_PATH + 20) deep += L"\\a folder with a long name";
  // The loop above ends at 280 characters or more, past the 260 of MAX_PATH.
  testing_support::WriteTextFile(deep + L"\\r.ini", "[Report]\r\nReport Version=1.0.0\r\n");
  EXPECT_EQ(TIniFile(deep + L"\\r.ini").ReadString(L"Report", L"Report Version", L""), L"1.0.0");
  // Constructing a reader on a file that does not exist must not throw; every lookup then gives
  // its fallback, still without its trailing blanks.
  const TIniFile missing(folder / L"none.ini");
  EXPECT_EQ(missing.ReadString(L"Application", L"Name", L"none  "), L"none");
  EXPECT_EQ(missing.ReadInteger(L"Application", L"Name", 7), 7);
  // A folder's path exists but cannot be read as a file, and counts as one without entries.
  const TIniFile folderItself(folder.Path());
  EXPECT_EQ(folderItself.ReadString(L"Application", L"Name", L"none"), L"none");
}

