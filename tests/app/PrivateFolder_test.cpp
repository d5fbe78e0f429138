// The relocated copy's folder: fresh, randomly named, and writable only by administrators.
#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <cwctype>

#include "app/PrivateFolder.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "tests/support/TestSupport.hpp"

using namespace testing_support;

namespace {

// The length test comes first because the loop alone would accept an empty string. Digits of
// either case pass.
bool IsHex32(const std::wstring& text) {
  if (text.size() != 32) return false;
  for (wchar_t c : text)
    if (!std::iswxdigit(c)) return false;
  return true;
}

// The folder's DACL in text form, with its "protected" flag.
std::wstring DaclText(const std::wstring& folder) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL dacl = nullptr;
  // On success dacl points into the block that descriptor owns, so only descriptor is freed, on
  // both returns below. A failure gives empty text, in which the caller's search for "D:P" fails.
  if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                            nullptr, &descriptor) != ERROR_SUCCESS)
    return {};
  platform::ScopeExit freeDescriptor([&] { LocalFree(descriptor); });
  wchar_t* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                            &text, nullptr))
    return {};
  std::wstring result(text);
  LocalFree(text);
  return result;
}

// Wine's ntdll exports wine_get_version and Windows' own does not. Every process has ntdll loaded,
// so the handle needs no LoadLibrary.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace

TEST(PrivateFolder, IsNewRandomAndWritableOnlyByAdministrators) {
  TempFolder parent(L"private");
  const std::wstring base = parent.Path() + L"\\";
  const std::wstring first = app::CreatePrivateFolder(base, L"uninstall-");
  const std::wstring second = app::CreatePrivateFolder(base, L"uninstall-");
  EXPECT_NE(first, second);
  for (const std::wstring& folder : {first, second}) {
    // Searching backwards from position 0 can match only at the start. The assertion stops the
    // test before substr could throw on a shorter path.
    ASSERT_EQ(folder.rfind(base + L"uninstall-", 0), 0u);
    // 10 is the length of "uninstall-", so the 32 digits must be all that follows it.
    EXPECT_TRUE(IsHex32(folder.substr(base.size() + 10)));
    EXPECT_TRUE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // Wine keeps no access lists on its files, so the folder's access is checked on Windows only.
    if (UnderWine()) continue;
    const std::wstring dacl = DaclText(folder);
    EXPECT_NE(dacl.find(L"D:P"), std::wstring::npos) << platform::ToUtf8(dacl);  // nothing inherited
    // The pattern starts at the rights field, so inheritance flags earlier in the entry do not
    // matter. FA is full access, BA the Administrators group and SY the system account.
    EXPECT_NE(dacl.find(L"FA;;;BA)"), std::wstring::npos) << platform::ToUtf8(dacl);
    EXPECT_NE(dacl.find(L"FA;;;SY)"), std::wstring::npos) << platform::ToUtf8(dacl);
    EXPECT_EQ(dacl.find(L"FA;;;BU)"), std::wstring::npos) << platform::ToUtf8(dacl);
    // With no rights in the pattern, an entry for Everyone (WD) fails whatever it grants.
    EXPECT_EQ(dacl.find(L";;;WD)"), std::wstring::npos) << platform::ToUtf8(dacl);
  }
}
