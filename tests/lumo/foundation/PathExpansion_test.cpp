/*
 * Runs two text expansions, environment placeholders and shell folder names, over inputs with
 * known answers. Both functions take their lookups as arguments, so fixed tables and lambdas here
 * replace the real environment and registry, and results do not vary by machine. Text that
 * resolves to nothing is expected back unchanged.
 */
#include <gtest/gtest.h>

#include <map>

#include "lumo/foundation/PathExpansion.hpp"

using namespace lumo;

namespace {
// An unknown name gives nullopt while EMPTY gives an empty string; the table expects the
// placeholder to survive in both cases.
std::optional<std::wstring> Env(const std::wstring& name) {
  static const std::map<std::wstring, std::wstring> vars{
      {L"TEMP", L"C:\\Temp"}, {L"USERPROFILE", L"C:\\Users\\ann"}, {L"EMPTY", L""}, {L"A", L"x%B%"}};
  // Environment names are not case-sensitive.
  for (const auto& [key, value] : vars)
    if (AsciiLower(key) == AsciiLower(name)) return value;
  return std::nullopt;
}
}  // namespace

TEST(ExpandEnvironmentVars, ReplacesKnownPlaceholdersOnly) {
  struct Case {
    const wchar_t *text, *expanded;
  };
  const Case cases[] = {
      {L"%TEMP%\\", L"C:\\Temp\\"},
      {L"%temp%\\", L"C:\\Temp\\"},
      {L"%USERPROFILE%\\%TEMP%", L"C:\\Users\\ann\\C:\\Temp"},  // the "\" between them names nothing
      {L"%MISSING%\\x", L"%MISSING%\\x"},
      {L"%EMPTY%", L"%EMPTY%"},
      {L"100%", L"100%"},
      {L"%", L"%"},
      {L"a%TEMP%b%TEMP%c", L"aC:\\TempbC:\\Tempc"},  // the middle candidate "%b%" names nothing
      {L"%A%", L"x%B%"},                          // values are not expanded again
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandEnvironmentVarsWith(c.text, Env), c.expanded) << c.text;
}

TEST(ExpandShellFolders, NeedsTheLowerCaseMarkerAndIgnoresCaseOfTheName) {
  const std::vector<std::wstring> names{L"Desktop", L"Local AppData"};
  std::vector<std::wstring> read;
  // Records each lookup, so the test can see which folders were asked for as well as the resulting
  // text.
  const auto path = [&](const std::wstring& name) {
    read.push_back(name);
    return name == L"Desktop" ? std::wstring(L"C:\\Users\\ann\\Desktop") : std::wstring(L"C:\\Users\\ann\\Local");
  };
  EXPECT_EQ(ExpandShellFoldersWith(L"shell:desktop\\a.lnk", names, path, AsciiLower), L"C:\\Users\\ann\\Desktop\\a.lnk");
  EXPECT_EQ(read, std::vector<std::wstring>{L"Desktop"});  // only names that occur are read
  // The name "local appdata" contains a space, so a match has to follow the list of names and
  // cannot stop at the first blank.
  EXPECT_EQ(ExpandShellFoldersWith(L"shell:DESKTOP|shell:local appdata", names, path, AsciiLower),
            L"C:\\Users\\ann\\Desktop|C:\\Users\\ann\\Local");
  EXPECT_EQ(ExpandShellFoldersWith(L"Shell:desktop", names, path, AsciiLower), L"Shell:desktop");
  EXPECT_EQ(ExpandShellFoldersWith(L"shell:Unknown\\x", names, path, AsciiLower), L"shell:Unknown\\x");
}
