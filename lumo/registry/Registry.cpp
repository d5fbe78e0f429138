#include "lumo/registry/Registry.hpp"

#include "platform/core/Errors.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/system/Files.hpp"

namespace lumo {
namespace {

std::wstring ProgramName() {
  std::wstring name = platform::ExtractFileName(platform::GetExecutablePath());
  if (const auto dot = name.find_last_of(L'.'); dot != std::wstring::npos) name.resize(dot);
  return name;
}

// Built on first use: root key handles are no compile-time constants.
std::span<const platform::TRegistryRootName> RootNames() {
  static const platform::TRegistryRootName names[] = {
      {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},         {L"HKCR", HKEY_CLASSES_ROOT},
      {L"HKEY_CLASSES", HKEY_CLASSES_ROOT},              {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {L"HKCU", HKEY_CURRENT_USER},                      {L"HKEY_USER", HKEY_CURRENT_USER},
      {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},       {L"HKLM", HKEY_LOCAL_MACHINE},
      {L"HKEY_MACHINE", HKEY_LOCAL_MACHINE},             {L"HKEY_USERS", HKEY_USERS},
      {L"HKU", HKEY_USERS},                              {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
      {L"HKCC", HKEY_CURRENT_CONFIG},                    {L"HKEY_CONFIG", HKEY_CURRENT_CONFIG},
      {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA}, {L"HKPD", HKEY_PERFORMANCE_DATA},
      {L"HKEY_DYN_DATA", HKEY_DYN_DATA},                 {L"HKEY_DD", HKEY_DYN_DATA},
  };
  return names;
}

}  // namespace

void ShowRegistryError(TRegistryError Error) {
  const std::wstring text = platform::RegistryErrorText(Error);
  if (!text.empty()) platform::ShowMessageBox(text, ProgramName(), MB_OK);
}

TWinRegistry::TWinRegistry()
    : TKeyLocationRegistry({RootNames(), /*UpperCaseRootName=*/true, /*OpenEmptyLocation=*/true}),
      OnRaiseError([this](TRegistryError AError) { RegistryReceiveError(AError); }) {}

void TWinRegistry::RegistryReceiveError(TRegistryError AError) { ShowRegistryError(AError); }

void TWinRegistry::HandleFailure(TRegistryError Error, unsigned long SystemError) {
  switch (FErrorKind) {
    case TRegistryErrorKind::Receive:
      // The handler runs before FLastError is set, so GetLastError called inside it still gives
      // the earlier failure.
      if (OnRaiseError) OnRaiseError(Error);
      FLastError = Error;
      break;
    case TRegistryErrorKind::Disabled:
      FLastError = Error;
      break;
    case TRegistryErrorKind::OperatingSystem:
      throw platform::EOSError(platform::SystemErrorMessage(SystemError), SystemError);
  }
}

}  // namespace lumo
