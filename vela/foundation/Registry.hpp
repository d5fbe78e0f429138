/*
 * Wraps the platform's key-location registry in a class that exposes chosen operations and
 * translates the mode and error enums at its border. FXRegistry keeps its mode and hive settings
 * between calls, so it suits a series of operations, while FXQuickReg starts afresh each time.
 * Failures in either reach the private HandleFailure override.
 */
#pragma once
// The Fluent library's registry object: the platform's one-call operations on full key
// locations with the Fluent rules (only the five full root names, as written), every failure
// shown at once, and FXQuickReg for one-off calls.
//
//   std::wstring folder = vela::FXQuickReg::GetStringValue(L"HKEY_CURRENT_USER\\Software\\Vendor", L"Folder");
#include "lumo/registry/Registry.hpp"
#include "platform/system/KeyLocationRegistry.hpp"

namespace vela {

// Must keep the order of platform::TRegistryMode, since values cross by number: rmAutomatic is 3
// on both sides. Registry.cpp asserts this for the last entry.
enum class TRegistryMode { rmUnloaded, rmWindows32, rmWindows64, rmAutomatic };
// Follows platform::TRegistryError by number in the same way, with reReadError as 3.
enum class TRegistryError { reNone, reAccessDenied, reKeyNoExist, reReadError };

// Inherits privately, so outside code cannot treat it as a TKeyLocationRegistry and reaches only
// the names lifted by the using lines. A further base operation stays hidden from callers until it
// gets its own line there.
class FXRegistry : private platform::TKeyLocationRegistry {
 public:
  // Passes the base the five root names and turns off its upper-casing of root names and its
  // opening of empty locations.
  FXRegistry();

  using TKeyLocationRegistry::CloneKey;
  using TKeyLocationRegistry::CopyKey;
  using TKeyLocationRegistry::CreateKey;
  using TKeyLocationRegistry::DeleteKey;
  using TKeyLocationRegistry::DeleteValue;
  using TKeyLocationRegistry::GetBooleanValue;
  using TKeyLocationRegistry::GetCurrencyValue;
  using TKeyLocationRegistry::GetDateTimeValue;
  using TKeyLocationRegistry::GetDateValue;
  using TKeyLocationRegistry::GetFloatValue;
  using TKeyLocationRegistry::GetIntValue;
  using TKeyLocationRegistry::GetKeyNames;
  using TKeyLocationRegistry::GetStringValue;
  using TKeyLocationRegistry::GetTimeValue;
  using TKeyLocationRegistry::GetValueAsString;
  using TKeyLocationRegistry::GetValueAsStringEx;
  using TKeyLocationRegistry::GetValueExists;
  using TKeyLocationRegistry::GetValueNames;
  using TKeyLocationRegistry::GetValueType;
  using TKeyLocationRegistry::KeyExists;
  using TKeyLocationRegistry::MoveKey;
  using TKeyLocationRegistry::RenameKey;
  using TKeyLocationRegistry::WriteBooleanValue;
  using TKeyLocationRegistry::WriteCurrency;
  using TKeyLocationRegistry::WriteDate;
  using TKeyLocationRegistry::WriteDateTimeValue;
  using TKeyLocationRegistry::WriteFloatValue;
  using TKeyLocationRegistry::WriteIntValue;
  using TKeyLocationRegistry::WriteStringValue;
  using TKeyLocationRegistry::WriteTime;
  using TKeyLocationRegistry::WriteValue;

  using TKeyLocationRegistry::GetAutomaticHive;
  using TKeyLocationRegistry::GetDefaultHive;
  using TKeyLocationRegistry::GetManualHive;
  using TKeyLocationRegistry::ResetRegistryMode;
  using TKeyLocationRegistry::SetAutomaticHive;
  using TKeyLocationRegistry::SetDefaultHive;
  using TKeyLocationRegistry::SetManualHive;
  using TKeyLocationRegistry::WinModeLoaded;

  // Failures are shown, not recorded: this stays reNone.
  TRegistryError GetLastError() const { return static_cast<TRegistryError>(FLastError); }
  TRegistryMode GetRegistryMode() const { return static_cast<TRegistryMode>(FRegistryMode); }
  // Stores the mode in the base's own field, so it holds for this object until it is set again.
  void SetRegistryMode(TRegistryMode Value) { FRegistryMode = static_cast<platform::TRegistryMode>(Value); }
  // Does the same as SetRegistryMode, under a second name.
  void SetNewRegistryMode(TRegistryMode AMode) { SetRegistryMode(AMode); }
  // Kept for callers that set it; no operation consults it.
  bool GetErrorMessage() const { return FErrorMessage; }
  void SetErrorMessage(bool Value) { FErrorMessage = Value; }

 private:
  // Overrides a virtual of the base, so it is called from there even though it is private here.
  void HandleFailure(platform::TRegistryError Error, unsigned long SystemError) override;

  bool FErrorMessage = true;
};

// One call, one private FXRegistry with its defaults.
class FXQuickReg {
 public:
  // These calls take no mode or hive; a caller that needs other than the defaults has to hold an
  // FXRegistry and set it up first.
  static bool CreateKey(const std::wstring& KeyLocation);
  static bool DeleteKey(const std::wstring& KeyLocation);
  static bool DeleteValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  static std::wstring GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  static bool GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName);
  static bool KeyExists(const std::wstring& KeyLocation);
  static bool RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName);
};

using lumo::ReadIntegerValue;

}  // namespace vela
