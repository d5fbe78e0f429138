#pragma once
// The Fluent library's registry object: the older library's operations with the Fluent
// rules (only the five full root names, as written), every failure shown at once, and
// FXQuickReg for one-off calls.
//
//   std::wstring folder = vela::FXQuickReg::GetStringValue(L"HKEY_CURRENT_USER\\Software\\Vendor", L"Folder");
#include "lumo/registry/RegistryCore.hpp"

namespace vela {

enum class TRegistryMode { rmUnloaded, rmWindows32, rmWindows64, rmAutomatic };
enum class TRegistryError { reNone, reAccessDenied, reKeyNoExist, reReadError };

class FXRegistry : private lumo::TRegistryCore {
 public:
  FXRegistry();

  using TRegistryCore::CloneKey;
  using TRegistryCore::CopyKey;
  using TRegistryCore::CreateKey;
  using TRegistryCore::DeleteKey;
  using TRegistryCore::DeleteValue;
  using TRegistryCore::GetBooleanValue;
  using TRegistryCore::GetCurrencyValue;
  using TRegistryCore::GetDateTimeValue;
  using TRegistryCore::GetDateValue;
  using TRegistryCore::GetFloatValue;
  using TRegistryCore::GetIntValue;
  using TRegistryCore::GetKeyNames;
  using TRegistryCore::GetStringValue;
  using TRegistryCore::GetTimeValue;
  using TRegistryCore::GetValueAsString;
  using TRegistryCore::GetValueAsStringEx;
  using TRegistryCore::GetValueExists;
  using TRegistryCore::GetValueNames;
  using TRegistryCore::GetValueType;
  using TRegistryCore::KeyExists;
  using TRegistryCore::MoveKey;
  using TRegistryCore::RenameKey;
  using TRegistryCore::WriteBooleanValue;
  using TRegistryCore::WriteCurrency;
  using TRegistryCore::WriteDate;
  using TRegistryCore::WriteDateTimeValue;
  using TRegistryCore::WriteFloatValue;
  using TRegistryCore::WriteIntValue;
  using TRegistryCore::WriteStringValue;
  using TRegistryCore::WriteTime;
  using TRegistryCore::WriteValue;

  using TRegistryCore::GetAutomaticHive;
  using TRegistryCore::GetDefaultHive;
  using TRegistryCore::GetManualHive;
  using TRegistryCore::ResetRegistryMode;
  using TRegistryCore::SetAutomaticHive;
  using TRegistryCore::SetDefaultHive;
  using TRegistryCore::SetManualHive;
  using TRegistryCore::WinModeLoaded;

  // Failures are shown, not recorded: this stays reNone.
  TRegistryError GetLastError() const { return static_cast<TRegistryError>(FLastError); }
  TRegistryMode GetRegistryMode() const { return static_cast<TRegistryMode>(FRegistryMode); }
  void SetRegistryMode(TRegistryMode Value) { FRegistryMode = static_cast<lumo::TRegistryMode>(Value); }
  void SetNewRegistryMode(TRegistryMode AMode) { SetRegistryMode(AMode); }
  // Kept for callers that set it; no operation consults it.
  bool GetErrorMessage() const { return FErrorMessage; }
  void SetErrorMessage(bool Value) { FErrorMessage = Value; }

 private:
  void HandleFailure(lumo::TRegistryError Error, unsigned long SystemError) override;

  bool FErrorMessage = true;
};

// One call, one private FXRegistry with its defaults.
class FXQuickReg {
 public:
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
