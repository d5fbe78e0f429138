#pragma once
// The framework's registry class: a root key, an access mask (which may carry the
// KEY_WOW64_64KEY / KEY_WOW64_32KEY view flags, used for every open and delete) and at
// most one open key. Typed reads raise ERegistryException when the stored type differs.
//
//   platform::TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
//   reg.SetRootKey(HKEY_LOCAL_MACHINE);
//   if (reg.OpenKeyReadOnly(L"SOFTWARE\\Vendor")) name = reg.ReadString(L"Name");
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/DateTime.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"

namespace platform {

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// A value as stored: its registry type and raw bytes (for copies that keep both).
struct TRegValue {
  DWORD Type = REG_NONE;
  std::vector<std::uint8_t> Data;
};

class TRegistry {
 public:
  explicit TRegistry(REGSAM access = KEY_ALL_ACCESS) : FAccess(access) {}
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY GetRootKey() const { return FRoot; }
  void SetRootKey(HKEY root);
  REGSAM GetAccess() const { return FAccess; }
  void SetAccess(REGSAM access) { FAccess = access; }
  HKEY GetCurrentKey() const { return FCurrent.get(); }
  const std::wstring& GetCurrentPath() const { return FCurrentPath; }

  // A key starting with "\" is taken from the root, any other from the open key (or the root).
  bool OpenKey(const std::wstring& key, bool canCreate);
  // Opens with KEY_READ plus the view flags of the access mask.
  bool OpenKeyReadOnly(const std::wstring& key);
  void CloseKey();
  bool KeyExists(const std::wstring& key);
  bool CreateKey(const std::wstring& key);
  // Deletes the key with all its subkeys, in the view of the access mask. False, with the
  // system's reason as the last error, when it cannot.
  bool DeleteKey(const std::wstring& key);
  // Copies the tree at oldName to newName, keeping value types and bytes; deletes the source when asked.
  void MoveKey(const std::wstring& oldName, const std::wstring& newName, bool deleteSource);

  // Values of the open key.
  bool ValueExists(const std::wstring& name) const;
  bool DeleteValue(const std::wstring& name);
  TRegDataType GetDataType(const std::wstring& name) const;
  bool HasSubKeys() const;
  std::vector<std::wstring> GetKeyNames() const;
  std::vector<std::wstring> GetValueNames() const;
  // Every text value (REG_SZ, REG_EXPAND_SZ) of the open key with its name, in the key's
  // order, read as ReadString reads it; values of other types are passed over. One pass
  // over the key: each value costs one call to the system instead of three.
  std::vector<std::pair<std::wstring, std::wstring>> ReadStringValues() const;

  // A missing value reads as an empty text; a value of another type raises.
  std::wstring ReadString(const std::wstring& name) const;
  // A missing value or one of another type raises.
  int ReadInteger(const std::wstring& name) const;
  std::vector<std::uint8_t> ReadBinaryData(const std::wstring& name) const;
  // Binary forms of 8 bytes: a double for floats and date-times, a 64-bit count of
  // ten-thousandths for currency. A missing value or one of another type or size raises.
  double ReadFloat(const std::wstring& name) const;
  double ReadCurrency(const std::wstring& name) const;
  TDateTime ReadDateTime(const std::wstring& name) const;
  // Any value as text: strings as stored, integers in decimal, lists one entry a line,
  // anything else as hexadecimal bytes ("0A FF"). A missing value gives an empty text.
  std::wstring GetDataAsString(const std::wstring& name) const;
  bool ReadRaw(const std::wstring& name, TRegValue& value) const;

  void WriteString(const std::wstring& name, const std::wstring& value);
  void WriteExpandString(const std::wstring& name, const std::wstring& value);
  void WriteInteger(const std::wstring& name, int value);
  void WriteBinaryData(const std::wstring& name, const std::vector<std::uint8_t>& value);
  void WriteRaw(const std::wstring& name, const TRegValue& value);
  void WriteFloat(const std::wstring& name, double value);
  // Raises when the value does not fit the 64-bit count.
  void WriteCurrency(const std::wstring& name, double value);
  void WriteDateTime(const std::wstring& name, TDateTime value);

 private:
  REGSAM ViewFlags() const { return FAccess & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }
  std::wstring Resolve(const std::wstring& key) const;
  HKEY Base(const std::wstring& key) const;
  HKEY Target() const { return FCurrent ? FCurrent.get() : FRoot; }

  HKEY FRoot = HKEY_CURRENT_USER;
  REGSAM FAccess;
  UniqueKey FCurrent;
  std::wstring FCurrentPath;
};

}  // namespace platform
