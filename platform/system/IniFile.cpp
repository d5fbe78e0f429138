#include "platform/system/IniFile.hpp"

#include <windows.h>

namespace platform {

TIniFile::TIniFile(std::wstring fileName) : FFileName(std::move(fileName)) {
  // The profile API looks for a bare or relative name in the Windows folder, so hand it a full path.
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(FFileName.c_str(), static_cast<DWORD>(std::size(buffer)), buffer, nullptr);
  FFullPath = (length > 0 && length < std::size(buffer)) ? std::wstring(buffer, length) : FFileName;
}

std::wstring TIniFile::ReadString(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& fallback) const {
  wchar_t buffer[2048];
  const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), buffer,
                                                static_cast<DWORD>(std::size(buffer)), FFullPath.c_str());
  return std::wstring(buffer, length);
}

int TIniFile::ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const {
  int value;
  return TryStrToInt(ReadString(section, key, L""), value) ? value : fallback;
}

bool TIniFile::ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

}  // namespace platform
