/*
 * Asks Windows for its version, the current user, the system folders and the elevation of this
 * process. Each function stands alone and keeps no state; failure shows only as zeros, an empty
 * text or false.
 */
#include "platform/system/SystemInfo.hpp"

#include <windows.h>

#include "platform/core/Handle.hpp"

namespace platform {

TOSVersion GetOSVersion() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  // Zeroed first, so the version reads 0.0.0 if the function cannot be found in ntdll.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll"))
    if (auto fn = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion"))))
      fn(&info);
  return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}

std::wstring GetCurrentUserName() {
  wchar_t buffer[257];
  DWORD size = static_cast<DWORD>(std::size(buffer));
  return ::GetUserNameW(buffer, &size) ? std::wstring(buffer) : std::wstring();
}

std::wstring GetSystemFolder() {
  wchar_t buffer[MAX_PATH];
  const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  // Zero means failure. When the buffer is too small the call returns the size it needs, so a
  // length of MAX_PATH or more means the buffer holds no path.
  return length && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

std::wstring GetWindowsFolder() {
  wchar_t buffer[MAX_PATH];
  const UINT length = GetSystemWindowsDirectoryW(buffer, MAX_PATH);
  return length && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

bool IsElevated() {
  UniqueKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
}

}  // namespace platform
