#include "platform/system/KeyLocationRegistry.hpp"

#include "platform/core/Errors.hpp"

namespace platform {
namespace {

constexpr wchar_t kDelimiter = L'\\';
const std::wstring kComputer = L"Computer\\";

bool SameText(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// Path equals Key or lies below it (registry names ignore case).
bool IsSameOrBelow(const std::wstring& Path, const std::wstring& Key) {
  if (Path.size() < Key.size() || !SameText(Path.substr(0, Key.size()), Key)) return false;
  return Path.size() == Key.size() || Path[Key.size()] == kDelimiter;
}

std::wstring UpperCase(const std::wstring& text) {
  if (text.empty()) return text;
  std::wstring upper(text.size(), L'\0');
  const int length = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE, text.c_str(),
                                   static_cast<int>(text.size()), upper.data(), static_cast<int>(upper.size()),
                                   nullptr, nullptr, 0);
  return length == static_cast<int>(text.size()) ? upper : text;
}

}  // namespace

std::wstring RegistryErrorText(TRegistryError Error) {
  switch (Error) {
    case TRegistryError::AccessDenied: return L"Windows Registry Error: Access Denied";
    case TRegistryError::KeyNoExist: return L"Windows Registry Error: The specified key does not exist";
    case TRegistryError::ReadError: return L"Windows Registry Error: Cannot read from the Windows Registry";
    case TRegistryError::None: break;
  }
  return {};
}

TKeyLocationRegistry::~TKeyLocationRegistry() = default;

std::wstring TKeyLocationRegistry::TKey::Path() const { return Parent.empty() ? Name : Parent + kDelimiter + Name; }

TKeyLocationRegistry::TLocation TKeyLocationRegistry::Resolve(const std::wstring& KeyLocation) const {
  std::wstring path = KeyLocation + kDelimiter;
  if (path.starts_with(kComputer)) path.erase(0, kComputer.size());
  TLocation location{FDefaultHive, {}, false};
  if (FAutoHive) {
    const std::wstring first = path.substr(0, path.find(kDelimiter));
    const std::wstring wanted = FRules.UpperCaseRootName ? UpperCase(first) : first;
    for (const auto& root : FRules.RootNames) {
      if (wanted == root.Name) {
        location.Root = root.Root;
        location.RootNamed = true;
        path.erase(0, first.size() + 1);
        break;
      }
    }
  }
  while (!path.empty() && path.back() == kDelimiter) path.pop_back();
  while (!path.empty() && path.front() == kDelimiter) path.erase(0, 1);
  location.Path = std::move(path);
  return location;
}

TKeyLocationRegistry::TKey TKeyLocationRegistry::ResolveKey(const std::wstring& KeyLocation) {
  TLocation location = Resolve(KeyLocation);
  FHive = location.Root;
  const auto last = location.Path.find_last_of(kDelimiter);
  if (last == std::wstring::npos) return {{}, location.Path};
  return {location.Path.substr(0, last), location.Path.substr(last + 1)};
}

REGSAM TKeyLocationRegistry::ViewFlag() const {
  switch (FRegistryMode) {
    case TRegistryMode::Windows32: return KEY_WOW64_32KEY;
    case TRegistryMode::Windows64: return KEY_WOW64_64KEY;
    default: return 0;
  }
}

bool TKeyLocationRegistry::Open(REGSAM Access, const std::wstring& Path) {
  FRegistry = std::make_unique<TRegistry>(Access | ViewFlag());
  FRegistry->SetRootKey(FHive);
  // Left unopened, the platform object acts on the root itself.
  if (Path.empty() && !FRules.OpenEmptyLocation) return true;
  return FRegistry->OpenKey(Path, false);
}

bool TKeyLocationRegistry::OpenLocation(const std::wstring& KeyLocation, REGSAM Access) {
  TLocation location = Resolve(KeyLocation);
  FHive = location.Root;
  return Open(Access, location.Path);
}

bool TKeyLocationRegistry::WinModeLoaded() {
  if (FRegistryMode == TRegistryMode::Unloaded) ResetRegistryMode();
  return true;
}

template <typename R, typename Body>
R TKeyLocationRegistry::Guarded(TRegistryError Error, R Empty, Body&& body) {
  try {
    return body();
  } catch (const std::exception&) {
    HandleFailure(Error, ::GetLastError());
    return Empty;
  }
}

template <typename R, typename Read>
R TKeyLocationRegistry::ReadValue(const std::wstring& KeyLocation, R Empty, Read&& read) {
  return Guarded(TRegistryError::ReadError, Empty, [&]() -> R {
    if (!OpenLocation(KeyLocation, kReadAccess)) return Empty;
    return read(*FRegistry);
  });
}

template <typename Write>
void TKeyLocationRegistry::WriteWith(const std::wstring& KeyLocation, Write&& write) {
  Guarded(TRegistryError::AccessDenied, false, [&] {
    if (!OpenLocation(KeyLocation, kWriteAccess))
      throw ERegistryException(L"Cannot open the key " + KeyLocation);
    write(*FRegistry);
    return true;
  });
}

bool TKeyLocationRegistry::CreateKey(const std::wstring& KeyLocation) {
  return Guarded(TRegistryError::AccessDenied, false, [&] {
    const TKey key = ResolveKey(KeyLocation);
    return Open(kWriteAccess, key.Parent) && FRegistry->CreateKey(key.Name);
  });
}

bool TKeyLocationRegistry::DeleteKey(const std::wstring& KeyLocation) {
  return Guarded(TRegistryError::AccessDenied, false, [&] {
    const TKey key = ResolveKey(KeyLocation);
    if (key.Name.empty() || !Open(kWriteAccess, key.Parent)) return false;
    // The platform deletes whole trees; this operation never deletes a key with subkeys.
    TRegistry probe(kReadAccess | ViewFlag());
    probe.SetRootKey(FHive);
    if (!probe.OpenKey(key.Path(), false) || probe.HasSubKeys()) return false;
    probe.CloseKey();
    return FRegistry->DeleteKey(key.Name);
  });
}

bool TKeyLocationRegistry::KeyExists(const std::wstring& KeyLocation) {
  return Guarded(TRegistryError::ReadError, false, [&] {
    const TKey key = ResolveKey(KeyLocation);
    return Open(kReadAccess, key.Parent) && FRegistry->KeyExists(key.Name);
  });
}

std::wstring TKeyLocationRegistry::CloneKey(const std::wstring& KeyLocation) {
  return Guarded(TRegistryError::AccessDenied, std::wstring(), [&]() -> std::wstring {
    const TKey key = ResolveKey(KeyLocation);
    if (key.Name.empty() || !Open(kFullAccess, key.Parent) || !FRegistry->KeyExists(key.Name)) return {};
    std::wstring copy;
    for (int number = 2;; ++number) {
      copy = key.Name + L"(" + std::to_wstring(number) + L")";
      if (!FRegistry->KeyExists(copy)) break;
    }
    FRegistry->MoveKey(key.Name, copy, false);
    return copy;
  });
}

bool TKeyLocationRegistry::RenameKey(const std::wstring& KeyLocation, const std::wstring& NewName) {
  return Guarded(TRegistryError::KeyNoExist, false, [&] {
    const TKey key = ResolveKey(KeyLocation);
    // A new name is one component: it never moves the key elsewhere.
    if (key.Name.empty() || NewName.empty() || NewName.find(kDelimiter) != std::wstring::npos ||
        !Open(kFullAccess, key.Parent))
      return false;
    // Never merged into an existing key, which would then lose the source.
    if (FRegistry->KeyExists(key.Name) && !FRegistry->KeyExists(NewName)) FRegistry->MoveKey(key.Name, NewName, true);
    return FRegistry->KeyExists(NewName);
  });
}

bool TKeyLocationRegistry::MoveKey(const std::wstring& KeyLocation, const std::wstring& NewLocation, bool AlsoDelete) {
  return Guarded(TRegistryError::AccessDenied, false, [&] {
    const TKey key = ResolveKey(KeyLocation);
    if (key.Name.empty() || !Open(kFullAccess, key.Parent)) return false;
    const TLocation target = Resolve(NewLocation);
    if (target.RootNamed && target.Root != FHive)
      throw ERegistryException(L"A key is copied within its own root only");
    // A copy into the key itself would never end, and deleting the source would delete it.
    const std::wstring source = key.Path();
    if (target.Path.empty() || IsSameOrBelow(target.Path, source))
      throw ERegistryException(L"A key cannot be copied into itself");
    FRegistry->MoveKey(kDelimiter + source, kDelimiter + target.Path, AlsoDelete);
    return true;
  });
}

bool TKeyLocationRegistry::CopyKey(const std::wstring& KeyLocation, const std::wstring& NewLocation) {
  return MoveKey(KeyLocation, NewLocation, false);
}

std::vector<std::wstring> TKeyLocationRegistry::GetKeyNames(const std::wstring& KeyLocation) {
  return ReadValue(KeyLocation, std::vector<std::wstring>{}, [](TRegistry& r) { return r.GetKeyNames(); });
}

std::vector<std::wstring> TKeyLocationRegistry::GetValueNames(const std::wstring& KeyLocation) {
  return ReadValue(KeyLocation, std::vector<std::wstring>{}, [](TRegistry& r) { return r.GetValueNames(); });
}

bool TKeyLocationRegistry::GetValueExists(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, false, [&](TRegistry& r) { return r.ValueExists(ValueName); });
}

bool TKeyLocationRegistry::DeleteValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return Guarded(TRegistryError::AccessDenied, false, [&] {
    return OpenLocation(KeyLocation, kWriteAccess) && FRegistry->DeleteValue(ValueName);
  });
}

std::wstring TKeyLocationRegistry::GetStringValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, std::wstring(), [&](TRegistry& r) { return r.ReadString(ValueName); });
}

// A missing value reads as the empty result without an error; one of another type raises.
int TKeyLocationRegistry::GetIntValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, 0,
                   [&](TRegistry& r) { return r.ValueExists(ValueName) ? r.ReadInteger(ValueName) : 0; });
}

bool TKeyLocationRegistry::GetBooleanValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, false,
                   [&](TRegistry& r) { return r.ValueExists(ValueName) && r.ReadInteger(ValueName) != 0; });
}

double TKeyLocationRegistry::GetFloatValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, 0.0,
                   [&](TRegistry& r) { return r.ValueExists(ValueName) ? r.ReadFloat(ValueName) : 0.0; });
}

double TKeyLocationRegistry::GetCurrencyValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, 0.0,
                   [&](TRegistry& r) { return r.ValueExists(ValueName) ? r.ReadCurrency(ValueName) : 0.0; });
}

TDateTime TKeyLocationRegistry::GetDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, TDateTime{}, [&](TRegistry& r) {
    return r.ValueExists(ValueName) ? r.ReadDateTime(ValueName) : TDateTime{};
  });
}

TDate TKeyLocationRegistry::GetDateValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return {GetDateTimeValue(KeyLocation, ValueName).Value};
}

TTime TKeyLocationRegistry::GetTimeValue(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return {GetDateTimeValue(KeyLocation, ValueName).Value};
}

TRegDataType TKeyLocationRegistry::GetValueType(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, TRegDataType::rdUnknown,
                   [&](TRegistry& r) { return r.GetDataType(ValueName); });
}

std::wstring TKeyLocationRegistry::GetValueAsString(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, std::wstring(), [&](TRegistry& r) -> std::wstring {
    switch (r.GetDataType(ValueName)) {
      case TRegDataType::rdString:
      case TRegDataType::rdExpandString:
        return r.ReadString(ValueName);
      case TRegDataType::rdInteger:
        return std::to_wstring(r.ReadInteger(ValueName));
      default:
        if (!r.ValueExists(ValueName)) return {};
        throw ERegistryException(L"No text form for '" + ValueName + L"'");
    }
  });
}

std::wstring TKeyLocationRegistry::GetValueAsStringEx(const std::wstring& KeyLocation, const std::wstring& ValueName) {
  return ReadValue(KeyLocation, std::wstring(), [&](TRegistry& r) { return r.GetDataAsString(ValueName); });
}

void TKeyLocationRegistry::WriteStringValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                                     const std::wstring& Value) {
  WriteWith(KeyLocation, [&](TRegistry& r) { r.WriteString(ItemName, Value); });
}

void TKeyLocationRegistry::WriteIntValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int Value) {
  WriteWith(KeyLocation, [&](TRegistry& r) { r.WriteInteger(ItemName, Value); });
}

void TKeyLocationRegistry::WriteBooleanValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value) {
  WriteWith(KeyLocation, [&](TRegistry& r) { r.WriteInteger(ItemName, Value ? 1 : 0); });
}

void TKeyLocationRegistry::WriteFloatValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
  WriteWith(KeyLocation, [&](TRegistry& r) { r.WriteFloat(ItemName, Value); });
}

void TKeyLocationRegistry::WriteCurrency(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
  WriteWith(KeyLocation, [&](TRegistry& r) { r.WriteCurrency(ItemName, Value); });
}

void TKeyLocationRegistry::WriteDate(const std::wstring& KeyLocation, const std::wstring& ItemName, TDate Value) {
  WriteDateTimeValue(KeyLocation, ItemName, {Value.Value});
}

void TKeyLocationRegistry::WriteTime(const std::wstring& KeyLocation, const std::wstring& ItemName, TTime Value) {
  WriteDateTimeValue(KeyLocation, ItemName, {Value.Value});
}

void TKeyLocationRegistry::WriteDateTimeValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                                       TDateTime Value) {
  WriteWith(KeyLocation, [&](TRegistry& r) { r.WriteDateTime(ItemName, Value); });
}

void TKeyLocationRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, bool Value) {
  WriteBooleanValue(KeyLocation, ItemName, Value);
}
void TKeyLocationRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, int Value) {
  WriteIntValue(KeyLocation, ItemName, Value);
}
void TKeyLocationRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                               const std::wstring& Value) {
  WriteStringValue(KeyLocation, ItemName, Value);
}
void TKeyLocationRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, const wchar_t* Value) {
  WriteStringValue(KeyLocation, ItemName, Value ? Value : L"");
}
void TKeyLocationRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, double Value) {
  WriteFloatValue(KeyLocation, ItemName, Value);
}
void TKeyLocationRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TTime Value) {
  WriteTime(KeyLocation, ItemName, Value);
}
void TKeyLocationRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName, TDate Value) {
  WriteDate(KeyLocation, ItemName, Value);
}
void TKeyLocationRegistry::WriteValue(const std::wstring& KeyLocation, const std::wstring& ItemName,
                               TDateTime Value) {
  WriteDateTimeValue(KeyLocation, ItemName, Value);
}

}  // namespace platform
