#pragma once
// Registry operations on full key locations ("HKEY_CURRENT_USER\Software\Vendor"), one call
// each: the location's rules pick the root, each operation opens a fresh registry object with
// the access rights it needs and the chosen view, and a failure gives the operation's empty
// result and its error value. What a failure does besides is the caller's (HandleFailure): the
// registry objects of both libraries are this class with their own rules and failure.
#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/DateTime.hpp"
#include "platform/core/Object.hpp"
#include "platform/system/Registry.hpp"

namespace platform {

enum class TRegistryMode { Unloaded, Windows32, Windows64, Automatic };
enum class TRegistryError { None, AccessDenied, KeyNoExist, ReadError };

struct TRegistryRootName {
  const wchar_t* Name;
  HKEY Root;
};

struct TRegistryRules {
  std::span<const TRegistryRootName> RootNames;
  bool UpperCaseRootName;  // compare the first component upper-cased in the user's locale
  bool OpenEmptyLocation;  // open the root itself when the location names no key below it
};

// The message of an error value; empty for None.
std::wstring RegistryErrorText(TRegistryError Error);

class TKeyLocationRegistry : public TObject {
 public:
  static constexpr REGSAM kReadAccess = 0x20019;
  static constexpr REGSAM kWriteAccess = 0x20006;
  static constexpr REGSAM kFullAccess = 0xF003F;

  ~TKeyLocationRegistry() override;

  // Key operations act on the last component of the location inside its parent.
  bool CreateKey(const std::wstring& KeyLocation);
  // Only a key without subkeys is deleted: write access cannot list them.
  bool DeleteKey(const std::wstring& KeyLocation);
  bool KeyExists(const std::wstring& KeyLocation);
  // Copies the key to "Name(2)", "Name(3)", ... (the first that is free); returns that name.
  std::wstring CloneKey(const std::wstring& KeyLocation);
  // True when a key named NewName exists in the same parent afterwards.
  bool RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName);
  // Copies the key tree (value types and bytes kept) to NewLocation in the same root.
  bool MoveKey(const std::wstring& KeyLocation, const std::wstring& NewLocation, bool AlsoDelete);
  bool CopyKey(const std::wstring& KeyLocation, const std::wstring& NewLocation);

  // Value operations act inside the key the location names.
  std::vector<std::wstring> GetKeyNames(const std::wstring& KeyLocation);
  std::vector<std::wstring> GetValueNames(const std::wstring& KeyLocation);
  bool GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName);
  bool DeleteValue(const std::wstring& KeyLocation, const std::wstring& ValueName);

  std::wstring GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  int GetIntValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  bool GetBooleanValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  double GetFloatValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  double GetCurrencyValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  TDate GetDateValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  TTime GetTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  TDateTime GetDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName);
  TRegDataType GetValueType(const std::wstring& KeyLocation, const std::wstring& ValueName);
  // Text and expandable text unchanged, an integer in decimal; any other type is a read error.
  std::wstring GetValueAsString(const std::wstring& KeyLocation, const std::wstring& ValueName);
  // The registry class's own text form of any value.
  std::wstring GetValueAsStringEx(const std::wstring& KeyLocation, const std::wstring& ValueName);

  void WriteStringValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const std::wstring& Value);
  void WriteIntValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int Value);
  void WriteBooleanValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value);
  void WriteFloatValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value);
  void WriteCurrency(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value);
  void WriteDate(const std::wstring& KeyLocation, const std::wstring& ItemName, TDate Value);
  void WriteTime(const std::wstring& KeyLocation, const std::wstring& ItemName, TTime Value);
  void WriteDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDateTime Value);

  void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value);
  void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int Value);
  void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const std::wstring& Value);
  // A literal would otherwise pick the boolean overload.
  void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const wchar_t* Value);
  void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value);
  void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TTime Value);
  void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDate Value);
  void WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDateTime Value);

  HKEY GetDefaultHive() const { return FDefaultHive; }
  void SetDefaultHive(HKEY Value) { FDefaultHive = Value; }
  HKEY GetManualHive() const { return FDefaultHive; }
  // A hive set by hand is meant to be used: the location's first component no longer picks one.
  void SetManualHive(HKEY Value) {
    FDefaultHive = Value;
    FAutoHive = false;
  }
  bool GetAutomaticHive() const { return FAutoHive; }
  void SetAutomaticHive(bool Value) { FAutoHive = Value; }

  void ResetRegistryMode() { FRegistryMode = TRegistryMode::Windows64; }
  bool WinModeLoaded();

 protected:
  explicit TKeyLocationRegistry(const TRegistryRules& Rules) : FRules(Rules) {}

  // Called while a raised error is being handled, with the operation's error value and the
  // system's last error at that moment. May raise in turn.
  virtual void HandleFailure(TRegistryError Error, unsigned long SystemError) = 0;

  TRegistryError FLastError = TRegistryError::None;
  std::unique_ptr<TRegistry> FRegistry;
  TRegistryMode FRegistryMode = TRegistryMode::Unloaded;
  HKEY FHive = HKEY_CURRENT_USER;
  HKEY FDefaultHive = HKEY_CURRENT_USER;
  bool FAutoHive = true;

 private:
  struct TLocation {
    HKEY Root;
    std::wstring Path;  // below the root, without delimiters around it
    bool RootNamed;     // the first component named the root
  };
  struct TKey {
    std::wstring Parent;
    std::wstring Name;
    std::wstring Path() const;
  };

  TLocation Resolve(const std::wstring& KeyLocation) const;
  // Resolves, sets the operation's root and splits off the key name.
  TKey ResolveKey(const std::wstring& KeyLocation);
  // A fresh platform object with the access and the view flag, opened at Path below FHive.
  bool Open(REGSAM Access, const std::wstring& Path);
  bool OpenLocation(const std::wstring& KeyLocation, REGSAM Access);
  REGSAM ViewFlag() const;

  template <typename R, typename Body>
  R Guarded(TRegistryError Error, R Empty, Body&& body);
  template <typename R, typename Read>
  R ReadValue(const std::wstring& KeyLocation, R Empty, Read&& read);
  template <typename Write>
  void WriteWith(const std::wstring& KeyLocation, Write&& write);

  TRegistryRules FRules;
};

}  // namespace platform
