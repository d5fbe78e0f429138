/*
 * Creates a folder under a random name and applies its access list in the creating call itself, so
 * it never exists with inherited rights. A name already taken is not reused: another is drawn,
 * while other failures raise EInOutError at once.
 */
#include "app/PrivateFolder.hpp"

#include <windows.h>
#include <bcrypt.h>
#include <sddl.h>

#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"

namespace app {
namespace {

std::wstring RandomHex(size_t bytes) {
  std::vector<UCHAR> random(bytes);
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random.data(), static_cast<ULONG>(random.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    throw platform::EInOutError(L"No random numbers for the temporary folder", ERROR_GEN_FAILURE);
  static const wchar_t digits[] = L"0123456789abcdef";
  std::wstring hex;
  for (UCHAR b : random) {
    // High four bits first, so the byte 0xA3 becomes "a3".
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

}  // namespace

std::wstring CreatePrivateFolder(const std::wstring& Parent, const std::wstring& Prefix, bool AdministratorsOnly) {
  // Protected, so that nothing is inherited from the parent: administrators and the system
  // get full control, users read and execute.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // OICI hands each entry down to the files and folders created inside; AdministratorsOnly drops
  // the entry for users.
  const wchar_t* const access = AdministratorsOnly ? L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)"
                                                   : L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(access, SDDL_REVISION_1, &descriptor, nullptr))
    throw platform::EInOutError(L"Cannot describe the temporary folder's access", GetLastError());
  // Frees the descriptor on every way out, the throws below included.
  platform::ScopeExit freeDescriptor([&] { LocalFree(descriptor); });
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Parent must end with a path delimiter, since none is put between it and Prefix.
    const std::wstring folder = Parent + Prefix + RandomHex(16);
    if (CreateDirectoryW(folder.c_str(), &attributes)) return folder;
    const DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS)
      throw platform::EInOutError(L"Cannot create \"" + folder + L"\": " + platform::SystemErrorMessage(code), code);
  }
  // Reached only when all eight names were already taken.
  throw platform::EInOutError(L"Cannot create a temporary folder in \"" + Parent + L"\"", ERROR_ALREADY_EXISTS);
}

}  // namespace app
