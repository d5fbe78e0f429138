// The relocated copy's folder: fresh, randomly named, and writable only by administrators.
#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <cwctype>

#include "app/safety/PrivateFolder.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "tests/support/RelocatedRuns.hpp"

using namespace testing_support;

namespace {

// True for exactly 32 hex digits, in either letter case. The length is checked first, so an empty
// or shortened name fails.
bool IsHex32(const std::wstring& text) {
  if (text.size() != 32) return false;
  for (wchar_t c : text)
    if (!std::iswxdigit(c)) return false;
  return true;
}

// The folder's DACL in text form, with its "protected" flag.
std::wstring DaclText(const std::wstring& folder) {
  // The descriptor owns the memory and dacl points into it, so only the descriptor is freed.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL dacl = nullptr;
  // A failure gives an empty text, in which the entries expected by the test are not found, so it
  // cannot pass for a good access list.
  if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                            nullptr, &descriptor) != ERROR_SUCCESS)
    return {};
  platform::ScopeExit freeDescriptor([&] { LocalFree(descriptor); });
  wchar_t* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                            &text, nullptr))
    return {};
  // Copied before LocalFree releases the buffer that the system allocated.
  std::wstring result(text);
  LocalFree(text);
  return result;
}

// Wine's ntdll exports this function and that of Windows does not, so finding it tells the two
// apart.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace

TEST(PrivateFolder, IsNewRandomAndWritableOnlyByAdministrators) {
  TempFolder parent(L"private");
  const std::wstring base = parent.Path() + L"\\";
  // The prefix is appended straight to the base, which therefore has to end in a separator.
  const std::wstring first = app::CreatePrivateFolder(base, L"uninstall-");
  // Asked again with the same arguments, so a name derived from them alone would collide.
  const std::wstring second = app::CreatePrivateFolder(base, L"uninstall-");
  EXPECT_NE(first, second);
  for (const std::wstring& folder : {first, second}) {
    // Searching backwards from position 0 matches at the start only. It is an assertion because
    // the substr below needs a name at least that long.
    ASSERT_EQ(folder.rfind(base + L"uninstall-", 0), 0u);
    // 10 is the length of "uninstall-"; what follows it must be the random part and nothing more.
    EXPECT_TRUE(IsHex32(folder.substr(base.size() + 10)));
    EXPECT_TRUE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // Wine keeps no access lists on its files, so the folder's access is checked on Windows only.
    if (UnderWine()) continue;
    const std::wstring dacl = DaclText(folder);
    EXPECT_NE(dacl.find(L"D:P"), std::wstring::npos) << platform::ToUtf8(dacl);  // nothing inherited
    // Entries in the security descriptor language: FA is full access, BA the administrators, SY
    // the system account, BU the users and WD everyone. The first two must have full access, the
    // users must not, and everyone may have no entry at all.
    EXPECT_NE(dacl.find(L"FA;;;BA)"), std::wstring::npos) << platform::ToUtf8(dacl);
    EXPECT_NE(dacl.find(L"FA;;;SY)"), std::wstring::npos) << platform::ToUtf8(dacl);
    EXPECT_EQ(dacl.find(L"FA;;;BU)"), std::wstring::npos) << platform::ToUtf8(dacl);
    EXPECT_EQ(dacl.find(L";;;WD)"), std::wstring::npos) << platform::ToUtf8(dacl);
  }
}

namespace {

const wchar_t* const kCopy = L"uninstaller_temp.exe";

// A folder of the shape the uninstaller makes, named by 32 lower-case hex digits from Seed.
std::wstring ShapedName(wchar_t Seed) { return L"uninstall-" + std::wstring(32, Seed); }

}  // namespace

// Builds one folder per row, runs the cleanup once, and compares what is left. A folder goes when
// its name has the right shape, it is old, it holds at most the copy, no run holds that copy, it
// is no link, and it is not the caller's own.
TEST(PrivateFolder, EarlierFoldersGoOnlyWhenNoRunUsesThemAndTheyAreTheUninstallers) {
  TempFolder parent(L"earlier");
  TempFolder outside(L"outside");
  const std::wstring base = parent.Path() + L"\\";
  struct Case {
    const char* what;
    std::wstring name;
    // How the folder is set up: aged, given a copy, its copy kept open, given a foreign file, or
    // made as a link instead of a real folder.
    bool old, withCopy, held, extra, link;
    // Whether the first cleanup must remove it; the held folder is judged once more after its
    // handle is closed.
    bool removed;
  };
  const Case cases[] = {
      {"an old copy that nothing runs", ShapedName(L'a'), true, true, false, false, false, true},
      {"an old empty folder", ShapedName(L'b'), true, false, false, false, false, true},
      {"a copy that a run holds", ShapedName(L'c'), true, true, true, false, false, false},
      {"a folder made a moment ago", ShapedName(L'd'), false, true, false, false, false, false},
      {"a folder with something else in it", ShapedName(L'e'), true, true, false, true, false, false},
      {"upper-case digits", L"uninstall-" + std::wstring(32, L'F'), true, true, false, false, false, false},
      {"too short a name", L"uninstall-0123", true, true, false, false, false, false},
      {"another prefix", L"uninstaller-" + std::wstring(32, L'0'), true, true, false, false, false, false},
      {"a link of the right shape", ShapedName(L'1'), true, false, false, false, true, false},
      {"this run's own folder", ShapedName(L'2'), true, true, false, false, false, false},
  };
  // Declared outside the loop so that the handles stay open during the cleanup; closing them early
  // would turn the held copy into an unused one.
  std::vector<platform::UniqueFileHandle> held;
  for (const Case& c : cases) {
    const std::wstring folder = base + c.name;
    if (c.link) {
      // The link leads to a folder that looks just like an unused copy's.
      WriteTextFile(outside / kCopy, "MZ outside");
      ASSERT_TRUE(MakeFolderLink(folder, outside.Path()));
      continue;
    }
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << c.what;
    if (c.withCopy) WriteTextFile(folder + L"\\" + kCopy, "MZ copy");
    if (c.extra) WriteTextFile(folder + L"\\notes.txt", "not the uninstaller's");
    // Needs the copy written above, since it is that file which is held open.
    if (c.held) held.emplace_back(app::HoldPrivateFile(folder + L"\\" + kCopy));
    // Comes last, because creating a file inside a folder renews the folder's write time and would
    // make it look recent again.
    if (c.old) MakeOld(folder);
  }
  // One row asks for a hold, so the last handle is that row's. An empty one would mean the copy
  // was never held and the row proved nothing.
  ASSERT_TRUE(held.back());

  // The last argument names the caller's own folder, which would otherwise qualify like the first
  // row.
  app::RemoveUnusedPrivateFolders(base, L"uninstall-", kCopy, base + ShapedName(L'2'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Exists(base + c.name), !c.removed);
    // A folder that stays must stay whole: the copy may not be deleted before the cleanup finds a
    // reason to keep the folder. The link is left out, as its copy lies outside and is checked
    // below.
    if (!c.removed && !c.link && c.withCopy) {
      EXPECT_TRUE(Exists(base + c.name + L"\\" + kCopy));
    }
  }
  // Had the cleanup gone through the link, this file would be gone.
  EXPECT_TRUE(Exists(outside / kCopy));
  // Once the run that held its copy has ended, that folder goes too.
  held.clear();
  app::RemoveUnusedPrivateFolders(base, L"uninstall-", kCopy, L"");
  // It was already aged and correctly named, so the open handle was all that kept it.
  EXPECT_FALSE(Exists(base + ShapedName(L'c')));
  EXPECT_TRUE(Exists(outside / kCopy));
}
