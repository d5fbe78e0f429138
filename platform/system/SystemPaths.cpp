#include "platform/system/SystemPaths.hpp"

#include <windows.h>

#include <optional>

#include "platform/core/Errors.hpp"
#include "platform/system/Environment.hpp"
#include "platform/system/PathPlaceholders.hpp"
#include "platform/system/Registry.hpp"

namespace platform {
namespace {

// Replaces shell folder names from one "Shell Folders" key.
std::wstring ExpandFrom(HKEY root, const std::wstring& text) {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(root);
  if (!reg.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\")) return text;
  return ExpandShellFoldersWith(
      text, reg.GetValueNames(),
      [&reg](const std::wstring& name) {
        try {
          return reg.ReadString(name);
        } catch (const ERegistryException&) {
          return std::wstring();
        }
      },
      LowerCaseUser);
}

}  // namespace

std::wstring LowerCaseUser(const std::wstring& Text) {
  std::wstring out = Text;
  if (!out.empty()) CharLowerBuffW(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

std::wstring ExpandPath(const std::wstring& Text) { return ExpandEnvironmentVars(ExpandShellFolders(Text)); }

std::wstring ExpandEnvironmentVars(const std::wstring& Text) {
  return ExpandEnvironmentVarsWith(Text, [](const std::wstring& name) { return GetEnvVar(name); });
}

std::wstring ExpandShellFolders(const std::wstring& Text) {
  if (Text.find(L"shell:") == std::wstring::npos) return Text;
  return ExpandFrom(HKEY_CURRENT_USER, ExpandFrom(HKEY_LOCAL_MACHINE, Text));
}

std::wstring ReadCommonFolder(const std::wstring& ValueName) {
  TRegistry folders(KEY_READ | KEY_WOW64_64KEY);
  folders.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!folders.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders")) return {};
  std::wstring raw;
  try {
    raw = folders.ReadString(ValueName);
  } catch (const ERegistryException&) {
    return {};
  }
  TRegistry profiles(KEY_READ | KEY_WOW64_64KEY);
  profiles.SetRootKey(HKEY_LOCAL_MACHINE);
  const bool listed = profiles.OpenKeyReadOnly(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
  const auto shared = [&](const wchar_t* value) -> std::optional<std::wstring> {
    if (!listed) return std::nullopt;
    try {
      const std::wstring folder = ExpandEnvironmentVars(profiles.ReadString(value));
      if (!folder.empty()) return folder;
    } catch (const ERegistryException&) {
    }
    return std::nullopt;
  };
  return ExpandEnvironmentVarsWith(raw, [&](const std::wstring& name) -> std::optional<std::wstring> {
    const std::wstring lower = AsciiLower(name);
    if (lower == L"programdata" || lower == L"allusersprofile") return shared(L"ProgramData");
    if (lower == L"public") return shared(L"Public");
    return GetEnvVar(name);
  });
}

}  // namespace platform
