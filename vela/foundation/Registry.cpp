/*
 * Sets the Fluent rules on the platform's registry object and routes its failures to the error
 * display. Each FXQuickReg call builds a temporary FXRegistry, runs one operation on it and drops
 * it at the end of the statement, so no setting passes from one call to the next.
 */
#include "vela/foundation/Registry.hpp"

namespace vela {
namespace {

// The full names only, compared as written. Built on first use: root key handles are no
// compile-time constants.
std::span<const platform::TRegistryRootName> RootNames() {
  // Static because the returned span only points at the array, which must outlive the call.
  static const platform::TRegistryRootName names[] = {
      {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
      {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
      {L"HKEY_USERS", HKEY_USERS},
      {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
  };
  return names;
}

// The header converts these enums by plain casts, so the numbers must agree. Only the last
// enumerators are compared here, which catches an added or removed entry but not two earlier ones
// that were swapped.
static_assert(static_cast<int>(TRegistryMode::rmAutomatic) == static_cast<int>(platform::TRegistryMode::Automatic));
static_assert(static_cast<int>(TRegistryError::reReadError) == static_cast<int>(platform::TRegistryError::ReadError));

}  // namespace

FXRegistry::FXRegistry() : TKeyLocationRegistry({RootNames(), /*UpperCaseRootName=*/false, /*OpenEmptyLocation=*/false}) {}

// The system error code is left unnamed because only the error kind is shown.
void FXRegistry::HandleFailure(platform::TRegistryError Error, unsigned long) { lumo::ShowRegistryError(Error); }

bool FXQuickReg::CreateKey(const std::wstring& KeyLocation) { return FXRegistry().CreateKey(KeyLocation); }
bool FXQuickReg::DeleteKey(const std::wstring& KeyLocation) { return FXRegistry().DeleteKey(KeyLocation); }
bool FXQuickReg::DeleteValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return FXRegistry().DeleteValue(KeyLocation, ValueName);
}
std::wstring FXQuickReg::GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return FXRegistry().GetStringValue(KeyLocation, ValueName);
}
bool FXQuickReg::GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return FXRegistry().GetValueExists(KeyLocation, ValueName);
}
bool FXQuickReg::KeyExists(const std::wstring& KeyLocation) { return FXRegistry().KeyExists(KeyLocation); }
bool FXQuickReg::RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName) {
  return FXRegistry().RenameKey(KeyLocation, NewName);
}

}  // namespace vela
