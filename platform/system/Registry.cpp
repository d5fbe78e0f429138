#include "platform/system/Registry.hpp"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

[[noreturn]] void RaiseInvalidType(const std::wstring& name) {
  throw ERegistryException(L"Invalid data type for '" + name + L"'");
}

// Copies the values of one key and then, by recursion, its subkeys. Values already in the target
// are overwritten when the names match and otherwise stay. An error throws at once and leaves in
// place what has been copied so far.
void CopyTree(HKEY from, HKEY to) {
  DWORD index = 0;
  // Value names have at most 16383 characters, so each name fits with its closing null and only
  // the data needs measuring.
  std::vector<wchar_t> name(16384);
  std::vector<std::uint8_t> data;
  for (;; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size()), type = 0, size = 0;
    // The first call asks only for the data size, so that the buffer can be made large enough
    // before the second call fetches the value.
    LSTATUS rc = RegEnumValueW(from, index, name.data(), &nameLength, nullptr, &type, nullptr, &size);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) throw ERegistryException(L"Failed to read a value: " + SystemErrorMessage(rc));
    data.resize(size);
    // The first call replaced the buffer size with the length of the name; without the reset the
    // second call would have no room for the closing null.
    nameLength = static_cast<DWORD>(name.size());
    rc = RegEnumValueW(from, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
    if (rc != ERROR_SUCCESS) throw ERegistryException(L"Failed to read a value: " + SystemErrorMessage(rc));
    rc = RegSetValueExW(to, name.data(), 0, type, data.data(), size);
    if (rc != ERROR_SUCCESS) throw ERegistryException(L"Failed to write a value: " + SystemErrorMessage(rc));
  }
  for (index = 0;; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    LSTATUS rc = RegEnumKeyExW(from, index, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) throw ERegistryException(L"Failed to list keys: " + SystemErrorMessage(rc));
    UniqueKey sub, target;
    if (RegOpenKeyExW(from, name.data(), 0, KEY_READ, sub.put()) != ERROR_SUCCESS ||
        RegCreateKeyExW(to, name.data(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, target.put(), nullptr) != ERROR_SUCCESS)
      throw ERegistryException(L"Failed to copy key '" + std::wstring(name.data()) + L"'");
    // Both handles stay open during the recursion, so every level of nesting holds two more of
    // them.
    CopyTree(sub.get(), target.get());
  }
}

// Lists value names or subkey names. A null key gives an empty list, and any error ends the list
// quietly with the names found so far.
std::vector<std::wstring> EnumNames(HKEY key, bool values) {
  std::vector<std::wstring> names;
  if (!key) return names;
  std::vector<wchar_t> name(16384);
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    const LSTATUS rc = values ? RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr)
                              : RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (rc != ERROR_SUCCESS) break;
    // The reported length leaves out the closing null.
    names.emplace_back(name.data(), length);
  }
  return names;
}

// The text of a string value's bytes, up to its first null.
std::wstring TextOf(const std::uint8_t* data, std::size_t size) {
  // A stored string need not end in a null, so the length comes from the byte count; 5 bytes give
  // 2 characters and the odd byte is dropped.
  std::wstring text(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
  if (const auto nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
  return text;
}

}  // namespace

void TRegistry::SetRootKey(HKEY root) {
  // Setting the same root again keeps the current key open. A different root closes it, since its
  // handle and path belong to the old one.
  if (root == FRoot) return;
  CloseKey();
  FRoot = root;
}

std::wstring TRegistry::Resolve(const std::wstring& key) const {
  std::wstring path = key;
  // One leading backslash goes, because the registry calls take paths relative to a handle; Base
  // has to look at the original text to see it. "\Software\App\" becomes "Software\App".
  if (!path.empty() && path.front() == L'\\') path.erase(0, 1);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

HKEY TRegistry::Base(const std::wstring& key) const {
  // A leading backslash makes the name absolute, counted from the root even while another key is
  // open.
  return (!key.empty() && key.front() == L'\\') ? FRoot : Target();
}

bool TRegistry::OpenKey(const std::wstring& key, bool canCreate) {
  const std::wstring path = Resolve(key);
  // Opened into a local handle first, so that a failure leaves the current key and its path as
  // they were.
  UniqueKey opened;
  LSTATUS rc = canCreate
                   ? RegCreateKeyExW(Base(key), path.c_str(), 0, nullptr, 0, FAccess, nullptr, opened.put(), nullptr)
                   : RegOpenKeyExW(Base(key), path.c_str(), 0, FAccess, opened.put());
  if (rc != ERROR_SUCCESS) return false;
  // Worked out before FCurrent is replaced. With "Software\App" open, "Sub" extends the path to
  // "Software\App\Sub", while "\Other" replaces it with "Other".
  const bool relative = FCurrent && !(key.empty() || key.front() == L'\\');
  if (!relative) FCurrentPath = path;
  else if (!path.empty()) FCurrentPath += L"\\" + path;
  FCurrent = std::move(opened);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::wstring& key) {
  // OpenKey takes its rights from FAccess, so they are swapped for this one call and put back for
  // later calls. On success the key stays open as the current one.
  const REGSAM saved = FAccess;
  FAccess = KEY_READ | ViewFlags();
  const bool ok = OpenKey(key, false);
  FAccess = saved;
  return ok;
}

void TRegistry::CloseKey() {
  FCurrent.reset();
  FCurrentPath.clear();
}

bool TRegistry::KeyExists(const std::wstring& key) {
  UniqueKey probe;
  // Uses a handle of its own that closes on return, so the current key does not change.
  return RegOpenKeyExW(Base(key), Resolve(key).c_str(), 0, KEY_QUERY_VALUE | ViewFlags(), probe.put()) == ERROR_SUCCESS;
}

// Creates the key, or opens it if it exists, and closes it again; unlike OpenKey it leaves the
// current key alone. An existing key therefore counts as success.
bool TRegistry::CreateKey(const std::wstring& key) {
  UniqueKey created;
  return RegCreateKeyExW(Base(key), Resolve(key).c_str(), 0, nullptr, 0, FAccess, nullptr, created.put(), nullptr) ==
         ERROR_SUCCESS;
}

bool TRegistry::DeleteKey(const std::wstring& key) {
  const std::wstring path = Resolve(key);
  if (path.empty()) return false;
  const HKEY base = Base(key);
  // The registry answers with its status, not the thread's last error: a refusal is passed on
  // as the last error, for the caller's message.
  const auto failed = [](LSTATUS status) {
    SetLastError(static_cast<DWORD>(status));
    return status != ERROR_SUCCESS;
  };
  {
    UniqueKey doomed;
    if (failed(RegOpenKeyExW(base, path.c_str(), 0, KEY_ALL_ACCESS | ViewFlags(), doomed.put()))) return false;
    if (failed(RegDeleteTreeW(doomed.get(), nullptr))) return false;
  }
  return !failed(RegDeleteKeyExW(base, path.c_str(), ViewFlags(), 0));
}

// Copies the key with everything below it and then deletes the source if asked. A source that
// cannot be opened ends the call without an error. CopyTree throws on failure, so the deletion is
// reached only after a complete copy.
void TRegistry::MoveKey(const std::wstring& oldName, const std::wstring& newName, bool deleteSource) {
  UniqueKey from, to;
  if (RegOpenKeyExW(Base(oldName), Resolve(oldName).c_str(), 0, KEY_READ | ViewFlags(), from.put()) != ERROR_SUCCESS)
    return;
  if (RegCreateKeyExW(Base(newName), Resolve(newName).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | ViewFlags(), nullptr,
                      to.put(), nullptr) != ERROR_SUCCESS)
    throw ERegistryException(L"Failed to create key '" + newName + L"'");
  CopyTree(from.get(), to.get());
  // Closed before the deletion, because an open handle would keep the old key from going away.
  from.reset();
  if (deleteSource) DeleteKey(oldName);
}

bool TRegistry::ValueExists(const std::wstring& name) const {
  return RegQueryValueExW(Target(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const std::wstring& name) {
  return RegDeleteValueW(Target(), name.c_str()) == ERROR_SUCCESS;
}

TRegDataType TRegistry::GetDataType(const std::wstring& name) const {
  DWORD type = REG_NONE;
  if (RegQueryValueExW(Target(), name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
    return TRegDataType::rdUnknown;
  switch (type) {
    case REG_SZ: return TRegDataType::rdString;
    case REG_EXPAND_SZ: return TRegDataType::rdExpandString;
    case REG_DWORD: return TRegDataType::rdInteger;
    case REG_BINARY: return TRegDataType::rdBinary;
    // Types outside this list, such as REG_MULTI_SZ and REG_QWORD, give the same answer as a
    // missing value, so rdUnknown does not prove that the value is absent.
    default: return TRegDataType::rdUnknown;
  }
}

bool TRegistry::HasSubKeys() const {
  DWORD count = 0;
  // A failed query counts as having no subkeys.
  return RegQueryInfoKeyW(Target(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr) == ERROR_SUCCESS &&
         count > 0;
}

std::vector<std::wstring> TRegistry::GetKeyNames() const { return EnumNames(Target(), false); }
std::vector<std::wstring> TRegistry::GetValueNames() const { return EnumNames(Target(), true); }

// Fetches names and texts in one pass instead of a query per name. Values of other types are
// skipped, and REG_EXPAND_SZ texts come back with their variables unexpanded.
std::vector<std::pair<std::wstring, std::wstring>> TRegistry::ReadStringValues() const {
  std::vector<std::pair<std::wstring, std::wstring>> values;
  const HKEY key = Target();
  if (!key) return values;
  std::vector<wchar_t> name(16384);
  std::vector<std::uint8_t> data(1024);
  for (DWORD index = 0;;) {
    // The call overwrites both sizes, so they are set to the full buffers on every turn.
    DWORD length = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size()), type = REG_NONE;
    const LSTATUS rc = RegEnumValueW(key, index, name.data(), &length, nullptr, &type, data.data(), &size);
    // A value larger than the buffer is asked for again with room for it.
    if (rc == ERROR_MORE_DATA) {
      // At least doubling keeps the number of repeats small: from 1024 bytes, a value of 1500
      // gives 2048 and one of 5000 gives 5000. The larger buffer serves the later values too.
      data.resize(std::max<std::size_t>(size, data.size() * 2));
      continue;
    }
    if (rc != ERROR_SUCCESS) break;
    if (type == REG_SZ || type == REG_EXPAND_SZ)
      values.emplace_back(std::wstring(name.data(), length), TextOf(data.data(), size));
    // Advanced only here, so the repeat after ERROR_MORE_DATA asks for the same value again.
    ++index;
  }
  return values;
}

bool TRegistry::ReadRaw(const std::wstring& name, TRegValue& value) const {
  DWORD size = 0;
  // Asks for the size alone; a missing value already ends here with false.
  if (RegQueryValueExW(Target(), name.c_str(), nullptr, &value.Type, nullptr, &size) != ERROR_SUCCESS) return false;
  value.Data.resize(size);
  // The value may grow between the two calls; ask again with the larger size.
  for (;;) {
    size = static_cast<DWORD>(value.Data.size());
    const LSTATUS rc = RegQueryValueExW(Target(), name.c_str(), nullptr, &value.Type, value.Data.data(), &size);
    if (rc == ERROR_MORE_DATA) { value.Data.resize(size); continue; }
    if (rc != ERROR_SUCCESS) return false;
    // The value may also have shrunk, so only the bytes really delivered are kept.
    value.Data.resize(size);
    return true;
  }
}

std::wstring TRegistry::ReadString(const std::wstring& name) const {
  TRegValue value;
  // A missing value reads as an empty text, while one of the wrong type raises; ValueExists tells
  // missing and empty apart.
  if (!ReadRaw(name, value)) return {};
  if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ) RaiseInvalidType(name);
  return TextOf(value.Data.data(), value.Data.size());
}

int TRegistry::ReadInteger(const std::wstring& name) const {
  TRegValue value;
  // A missing value raises here too, since every integer is a possible stored value and none could
  // stand for "not there".
  if (!ReadRaw(name, value) || value.Type != REG_DWORD || value.Data.size() != sizeof(DWORD)) RaiseInvalidType(name);
  DWORD number;
  // Copied because the byte buffer holds no DWORD object to read through a pointer. The cast then
  // turns a stored 0xFFFFFFFF into -1.
  std::memcpy(&number, value.Data.data(), sizeof number);
  return static_cast<int>(number);
}

std::vector<std::uint8_t> TRegistry::ReadBinaryData(const std::wstring& name) const {
  TRegValue value;
  // As in ReadString, a missing value gives an empty result and only a wrong type raises.
  if (!ReadRaw(name, value)) return {};
  if (value.Type != REG_BINARY) RaiseInvalidType(name);
  return value.Data;
}

void TRegistry::WriteRaw(const std::wstring& name, const TRegValue& value) {
  // An existing value of the name is replaced together with its type.
  const LSTATUS rc = RegSetValueExW(Target(), name.c_str(), 0, value.Type, value.Data.data(),
                                    static_cast<DWORD>(value.Data.size()));
  if (rc != ERROR_SUCCESS) throw ERegistryException(L"Failed to set data for '" + name + L"'");
}

namespace {
TRegValue TextValue(DWORD type, const std::wstring& text) {
  TRegValue value{type, {}};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.c_str());
  // The registry expects the closing null in the size, so "ab" is stored as (2 + 1) * 2 = 6 bytes.
  value.Data.assign(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
  return value;
}
}  // namespace

void TRegistry::WriteString(const std::wstring& name, const std::wstring& value) { WriteRaw(name, TextValue(REG_SZ, value)); }
void TRegistry::WriteExpandString(const std::wstring& name, const std::wstring& value) {
  WriteRaw(name, TextValue(REG_EXPAND_SZ, value));
}
void TRegistry::WriteInteger(const std::wstring& name, int value) {
  TRegValue raw{REG_DWORD, std::vector<std::uint8_t>(sizeof(DWORD))};
  // Stores the bit pattern unchanged, so a negative number comes back the same from ReadInteger.
  std::memcpy(raw.Data.data(), &value, sizeof(DWORD));
  WriteRaw(name, raw);
}
void TRegistry::WriteBinaryData(const std::wstring& name, const std::vector<std::uint8_t>& value) {
  WriteRaw(name, TRegValue{REG_BINARY, value});
}

}  // namespace platform
