/*
 * Drives the registry wrapper against real keys under a test branch, then checks the outcome
 * through a second, lower-level registry class or the key helper, so that the wrapper is not
 * judged by its own reads alone. The helpers at the top build raw values and capture whole key
 * trees for comparison. Message boxes are captured where an error may be shown, and an empty
 * capture proves that an operation stayed silent. Each test works below its own key name, so
 * leftovers of one do not disturb another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "lumo/registry/Registry.hpp"
#include "platform/core/Errors.hpp"
#include "tests/support/RegistryTestSupport.hpp"

using lumo::TRegistryError;
using lumo::TRegistryErrorKind;
using lumo::TRegistryMode;
using lumo::TWinRegistry;
using platform::TRegDataType;
using platform::TRegValue;

namespace {

// Ends in a backslash, so a key name can be appended directly.
const std::wstring kUser = L"HKEY_CURRENT_USER\\Software\\UninstallerTests\\";

// Copies the bytes, so the source may be a local variable. A null pointer is fine with size 0, as
// the REG_NONE value below uses it.
TRegValue Raw(DWORD type, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return {type, std::vector<std::uint8_t>(bytes, bytes + size)};
}
// The size counts the terminating null, as the registry stores strings: "text" is (4 + 1) * 2 = 10
// bytes.
TRegValue Text(DWORD type, const std::wstring& text) {
  return Raw(type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}
TRegValue Dword(std::uint32_t number) { return Raw(REG_DWORD, &number, sizeof number); }

// Every value of a key tree with its type and bytes, by path.
using Tree = std::map<std::wstring, std::map<std::wstring, TRegValue>>;
// Recurses into subkeys and prefixes their paths, so "Sub" below the start appears as "\Sub" and
// the start itself as "". A key without values still gets an entry, while a missing key gives an
// empty tree; this lets a comparison notice a lost empty key.
Tree ReadTree(HKEY root, const std::wstring& path) {
  Tree tree;
  platform::TRegistry registry(KEY_READ);
  registry.SetRootKey(root);
  if (!registry.OpenKey(L"\\" + path, false)) return tree;
  auto& values = tree[L""];
  for (const auto& name : registry.GetValueNames()) registry.ReadRaw(name, values[name]);
  for (const auto& sub : registry.GetKeyNames())
    for (auto& [subPath, subValues] : ReadTree(root, path + L"\\" + sub)) tree[L"\\" + sub + subPath] = subValues;
  return tree;
}

}  // namespace

namespace platform {
// Placed in the namespace of TRegValue so that argument-dependent lookup finds it from inside the
// map comparison and the test macros; in the global namespace it would not be seen there.
bool operator==(const TRegValue& a, const TRegValue& b) { return a.Type == b.Type && a.Data == b.Data; }
}  // namespace platform

// The same path exists in several places, each with a Marker value telling where it is, so the
// text read back shows which root a location resolved to. A location without a known root name
// falls back to the default hive, marked "relative". HKEY_LM is no accepted name and counts as an
// ordinary key, which is why such a key is set up below the base.
TEST(TWinRegistry, LocationNamesRootByAnyAcceptedName) {
  test::LocationKeys keys(L"LumoLocations", {L"HKEY_LM"});
  const std::wstring& p = keys.Path;
  struct Case { std::wstring location; std::wstring marker; };
  const Case cases[] = {
      {L"HKLM\\" + p, L"HKLM"},
      {L"hklm\\" + p, L"HKLM"},
      {L"HKEY_LOCAL_MACHINE\\" + p, L"HKLM"},
      {L"HKEY_MACHINE\\" + p, L"HKLM"},
      {L"Computer\\HKLM\\" + p, L"HKLM"},
      {L"HKEY_LOCAL_MACHINE\\" + p + L"\\", L"HKLM"},
      {L"HKCU\\" + p, L"HKCU"},
      {L"hkey_user\\" + p, L"HKCU"},
      {L"Computer\\HKEY_CURRENT_USER\\" + p, L"HKCU"},
      {p, L"relative"},
      {L"Computer\\" + p, L"relative"},
      {L"HKEY_LM\\" + p, L"relative"},
  };
  TWinRegistry registry;
  registry.SetDefaultHive(keys.Base());
  for (const auto& c : cases) EXPECT_EQ(registry.GetStringValue(c.location, L"Marker"), c.marker) << platform::ToUtf8(c.location);

  // These roots hold no marker, so the check is that a key Windows itself provides can be found
  // through each name.
  for (const wchar_t* location : {L"HKCR\\exefile", L"HKEY_CLASSES\\exefile", L"HKU\\.Default", L"hkey_users\\.Default",
                                  L"HKCC\\System", L"HKEY_CONFIG\\System"})
    EXPECT_TRUE(registry.KeyExists(location)) << platform::ToUtf8(location);

  // A hive set by hand stops the first component from naming one.
  EXPECT_TRUE(registry.GetAutomaticHive());
  registry.SetManualHive(keys.Base());
  EXPECT_FALSE(registry.GetAutomaticHive());
  EXPECT_EQ(registry.GetStringValue(L"HKEY_LM\\" + p, L"Marker"), L"relative");
  // HKLM is now an ordinary key name below the base, where no such key exists, so the read finds
  // nothing.
  EXPECT_EQ(registry.GetStringValue(L"HKLM\\" + p, L"Marker"), L"");
}

// One failure, reading an integer as text, is sent through four settings: the default message box,
// disabled, a callback, and an operating system exception. Each block uses a new registry object,
// since the last error stays with the object.
TEST(TWinRegistry, FailureIsReportedAsErrorKindSays) {
  test::TestKey key(HKEY_CURRENT_USER, L"LumoErrors");
  key.Open().WriteInteger(L"Number", 7);
  const std::wstring location = kUser + L"LumoErrors";

  {
    test::MessageCapture messages;
    TWinRegistry registry;
    EXPECT_EQ(registry.GetLastError(), TRegistryError::None);
    EXPECT_EQ(registry.GetStringValue(location, L"Number"), L"");
    EXPECT_EQ(messages.Texts, std::vector<std::wstring>{test::kReadErrorText});
    EXPECT_EQ(registry.GetLastError(), TRegistryError::ReadError);
    // A missing value or key is no error.
    EXPECT_EQ(registry.GetIntValue(location, L"Missing"), 0);
    // The message count stays at 1 after both reads, which shows that absence is answered with a
    // default value and without a report.
    EXPECT_EQ(registry.GetStringValue(location + L"\\Missing", L"Number"), L"");
    EXPECT_EQ(messages.Texts.size(), 1u);
    // Writing into a key that does not exist is refused.
    registry.WriteIntValue(location + L"\\Missing", L"Number", 1);
    EXPECT_EQ(messages.Texts.back(), test::kAccessDeniedText);
    EXPECT_EQ(registry.GetLastError(), TRegistryError::AccessDenied);
    EXPECT_FALSE(key.Exists(L"Missing"));
  }
  {
    test::MessageCapture messages;
    TWinRegistry registry;
    registry.SetErrorKind(TRegistryErrorKind::Disabled);
    EXPECT_EQ(registry.GetStringValue(location, L"Number"), L"");
    EXPECT_TRUE(messages.Texts.empty());
    // Disabling the report silences the message only; the error is still recorded.
    EXPECT_EQ(registry.GetLastError(), TRegistryError::ReadError);
  }
  {
    test::MessageCapture messages;
    TWinRegistry registry;
    std::vector<TRegistryError> received;
    // With a callback set, the error goes there and no message box appears.
    registry.OnRaiseError = [&](TRegistryError error) { received.push_back(error); };
    // The text form accepts an integer and raises nothing, so the single error received comes from
    // the float read after it.
    EXPECT_EQ(registry.GetValueAsString(location, L"Number"), L"7");
    EXPECT_EQ(registry.GetFloatValue(location, L"Number"), 0.0);
    EXPECT_EQ(received, std::vector<TRegistryError>{TRegistryError::ReadError});
    EXPECT_TRUE(messages.Texts.empty());
  }
  {
    TWinRegistry registry;
    registry.SetErrorKind(TRegistryErrorKind::OperatingSystem);
    // Here the failure leaves as an exception, and the last error is not set.
    EXPECT_THROW(registry.GetStringValue(location, L"Number"), platform::EOSError);
    EXPECT_EQ(registry.GetLastError(), TRegistryError::None);
  }
}

TEST(TWinRegistry, ErrorMessages) {
  const std::pair<TRegistryError, std::vector<std::wstring>> cases[] = {
      {TRegistryError::AccessDenied, {test::kAccessDeniedText}},
      {TRegistryError::KeyNoExist, {L"Windows Registry Error: The specified key does not exist"}},
      {TRegistryError::ReadError, {test::kReadErrorText}},
      {TRegistryError::None, {}},
  };
  for (const auto& [error, texts] : cases) {
    test::MessageCapture messages;
    // Calls the reporting step directly, because not every error kind is easy to provoke through a
    // real key. None has to stay silent.
    TWinRegistry().RegistryReceiveError(error);
    EXPECT_EQ(messages.Texts, texts);
  }
}

TEST(TWinRegistry, KeyOperations) {
  test::TestKey key(HKEY_CURRENT_USER, L"LumoKeys");
  const std::wstring location = kUser + L"LumoKeys\\";
  test::MessageCapture messages;
  TWinRegistry registry;

  EXPECT_TRUE(registry.CreateKey(location + L"Made"));
  EXPECT_TRUE(key.Exists(L"Made"));
  EXPECT_TRUE(registry.KeyExists(location + L"Made"));
  // Only the last component may be new. Callers that need a deeper path have to create its levels
  // one by one, from the top.
  EXPECT_FALSE(registry.CreateKey(location + L"No\\Parent"));  // the parent is never created
  EXPECT_FALSE(key.Exists(L"No"));

  key.Open(L"Parent\\Child");
  // A key with subkeys is refused, so a tree has to be deleted from the bottom up, as the next
  // lines do: Child first, then Parent.
  EXPECT_FALSE(registry.DeleteKey(location + L"Parent"));
  EXPECT_TRUE(key.Exists(L"Parent\\Child"));
  EXPECT_TRUE(registry.DeleteKey(location + L"Parent\\Child"));
  EXPECT_TRUE(registry.DeleteKey(location + L"Parent"));
  EXPECT_FALSE(key.Exists(L"Parent"));
  // Deleting a key that is already gone reports false.
  EXPECT_FALSE(registry.DeleteKey(location + L"Parent"));

  key.Open(L"Item").WriteString(L"Name", L"first");
  // Occupies the first free copy name, so the clone has to go on to the next number, "Item(3)".
  key.Open(L"Item(2)");
  EXPECT_EQ(registry.CloneKey(location + L"Item"), L"Item(3)");
  EXPECT_EQ(ReadTree(HKEY_CURRENT_USER, key.Path() + L"\\Item(3)"), ReadTree(HKEY_CURRENT_USER, key.Path() + L"\\Item"));
  // An empty name signals that nothing was cloned, and no key may be left behind under the name
  // the copy would have had.
  EXPECT_EQ(registry.CloneKey(location + L"Missing"), L"");
  EXPECT_FALSE(key.Exists(L"Missing(2)"));

  EXPECT_TRUE(registry.RenameKey(location + L"Item(3)", L"Renamed"));
  EXPECT_FALSE(key.Exists(L"Item(3)"));
  EXPECT_EQ(registry.GetStringValue(location + L"Renamed", L"Name"), L"first");
  // Never merged into an existing key, never moved out of its parent.
  EXPECT_TRUE(registry.RenameKey(location + L"Item(2)", L"Item"));
  // The true result above does not mean that the key was renamed: Item(2) is still there because
  // Item was already taken. A caller that must know has to look at the keys.
  EXPECT_TRUE(key.Exists(L"Item(2)"));
  EXPECT_FALSE(registry.RenameKey(location + L"Item(2)", L"Made\\Item"));
  EXPECT_FALSE(key.Exists(L"Made\\Item"));
  // The refusals above are told through return values alone; none of them opened a message box.
  EXPECT_TRUE(messages.Texts.empty());

  EXPECT_EQ(registry.GetKeyNames(location).size(), 4u);  // Made, Item, Item(2), Renamed
  EXPECT_TRUE(registry.GetValueExists(location + L"Item", L"Name"));
  EXPECT_TRUE(registry.DeleteValue(location + L"Item", L"Name"));
  EXPECT_FALSE(registry.GetValueExists(location + L"Item", L"Name"));
  EXPECT_TRUE(registry.GetValueNames(location + L"Item").empty());
}

// The source mixes value types, an unnamed value without data, a nested key and an empty key, so
// that a copy which converts values or skips a level shows up as a difference between trees.
TEST(TWinRegistry, MoveKeyCopiesTheTreeExactly) {
  test::TestKey key(HKEY_CURRENT_USER, L"LumoMove");
  const std::wstring location = kUser + L"LumoMove\\";
  const std::uint64_t quad = 0x1122334455667788ull;
  const std::uint8_t bytes[] = {0, 1, 0xFE, 0xFF};
  auto& source = key.Open(L"Source");
  source.WriteRaw(L"Text", Text(REG_SZ, L"text"));
  source.WriteRaw(L"Expand", Text(REG_EXPAND_SZ, L"%TEMP%\\x"));
  // The 10 bytes are five wide characters: a, null, b, null and the literal's own terminator,
  // which closes the list.
  source.WriteRaw(L"List", Raw(REG_MULTI_SZ, L"a\0b\0", 10));
  source.WriteRaw(L"Number", Dword(0xFFFFFFFF));
  source.WriteRaw(L"Quad", Raw(REG_QWORD, &quad, sizeof quad));
  source.WriteRaw(L"Bytes", Raw(REG_BINARY, bytes, sizeof bytes));
  source.WriteRaw(L"", Raw(REG_NONE, nullptr, 0));
  key.Open(L"Source\\Sub\\Deeper").WriteRaw(L"Deep", Dword(3));
  key.Open(L"Source\\Empty");
  const Tree original = ReadTree(HKEY_CURRENT_USER, key.Path() + L"\\Source");
  // Four keys: the source itself, Sub, Sub\Deeper and Empty. This guards against comparing two
  // trees that were both read incompletely.
  ASSERT_EQ(original.size(), 4u);

  test::MessageCapture messages;
  TWinRegistry registry;
  // The target is given here without a root and in the move below with one; both forms have to
  // work.
  EXPECT_TRUE(registry.CopyKey(location + L"Source", key.Path() + L"\\Copy"));
  EXPECT_EQ(ReadTree(HKEY_CURRENT_USER, key.Path() + L"\\Copy"), original);
  EXPECT_TRUE(registry.MoveKey(location + L"Source", L"HKCU\\" + key.Path() + L"\\Moved", true));
  EXPECT_EQ(ReadTree(HKEY_CURRENT_USER, key.Path() + L"\\Moved"), original);
  EXPECT_FALSE(key.Exists(L"Source"));
  EXPECT_TRUE(messages.Texts.empty());

  // Into itself, below itself or into another root: refused, the source untouched.
  for (const std::wstring& target : {key.Path() + L"\\Moved", key.Path() + L"\\moved\\Inner",
                                     L"HKLM\\" + key.Path() + L"\\Moved"}) {
    // The second target spells the key "moved", so the test for being below itself has to ignore
    // case. Letting it through would mean copying a tree into itself and then deleting it.
    EXPECT_FALSE(registry.MoveKey(location + L"Moved", target, true)) << platform::ToUtf8(target);
    EXPECT_EQ(ReadTree(HKEY_CURRENT_USER, key.Path() + L"\\Moved"), original);
  }
  // One message for each of the three refusals, and none from the successful copy and move before
  // them.
  EXPECT_EQ(messages.Texts, std::vector<std::wstring>(3, test::kAccessDeniedText));
}

TEST(TWinRegistry, ValuesAsText) {
  test::TestKey key(HKEY_CURRENT_USER, L"LumoText");
  const std::wstring location = kUser + L"LumoText";
  const std::uint8_t bytes[] = {0x0A, 0xFF};
  // The fields text and readError belong to GetValueAsString, textEx to the Ex variant. They
  // differ for binary and list values, which the plain form rejects with a read error and the Ex
  // form writes as hex pairs or as lines.
  struct Case { std::wstring name; TRegValue value; TRegDataType type; std::wstring text; bool readError; std::wstring textEx; };
  const Case cases[] = {
      {L"Text", Text(REG_SZ, L"plain"), TRegDataType::rdString, L"plain", false, L"plain"},
      {L"Expand", Text(REG_EXPAND_SZ, L"%TEMP%"), TRegDataType::rdExpandString, L"%TEMP%", false, L"%TEMP%"},
      {L"Number", Dword(42), TRegDataType::rdInteger, L"42", false, L"42"},
      {L"Negative", Dword(0xFFFFFFFE), TRegDataType::rdInteger, L"-2", false, L"-2"},
      {L"Bytes", Raw(REG_BINARY, bytes, sizeof bytes), TRegDataType::rdBinary, L"", true, L"0A FF"},
      {L"List", Raw(REG_MULTI_SZ, L"a\0b\0", 10), TRegDataType::rdUnknown, L"", true, L"a\nb"},
  };
  for (const auto& c : cases) key.Open().WriteRaw(c.name, c.value);
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.name));
    // A new object per case, so that a read error from one case cannot be mistaken for that of the
    // next.
    TWinRegistry registry;
    registry.SetErrorKind(TRegistryErrorKind::Disabled);
    EXPECT_EQ(registry.GetValueType(location, c.name), c.type);
    EXPECT_EQ(registry.GetValueAsString(location, c.name), c.text);
    // Checked before the Ex call, so the recorded error can only come from the plain read. The
    // stored 0xFFFFFFFE counts as signed, hence the text "-2".
    EXPECT_EQ(registry.GetLastError(), c.readError ? TRegistryError::ReadError : TRegistryError::None);
    EXPECT_EQ(registry.GetValueAsStringEx(location, c.name), c.textEx);
  }
  TWinRegistry fresh;
  fresh.SetErrorKind(TRegistryErrorKind::Disabled);
  // A missing value gives the same empty text as an unreadable one; only the last error tells the
  // two apart.
  EXPECT_EQ(fresh.GetValueAsString(location, L"Missing"), L"");
  EXPECT_EQ(fresh.GetValueType(location, L"Missing"), TRegDataType::rdUnknown);
  EXPECT_EQ(fresh.GetLastError(), TRegistryError::None);
}

// Values are written and read back through the wrapper, then the stored bytes are compared,
// because a matching pair of wrong conversions would pass the first check. The stored layout
// matters to other programs that read these values.
TEST(TWinRegistry, TypedValuesRoundTrip) {
  test::TestKey key(HKEY_CURRENT_USER, L"LumoTyped");
  const std::wstring location = kUser + L"LumoTyped";
  test::MessageCapture messages;
  TWinRegistry registry;
  registry.WriteValue(location, L"Bool", true);
  registry.WriteValue(location, L"Int", -5);
  registry.WriteValue(location, L"Text", L"words");
  registry.WriteValue(location, L"Float", 2.5);
  // 0.75, 46000.25 and 2.5 have exact binary forms, so plain equality is a fair test for them.
  registry.WriteValue(location, L"Time", platform::TTime{0.75});
  registry.WriteValue(location, L"Date", platform::TDate{46000});
  registry.WriteValue(location, L"DateTime", platform::TDateTime{46000.25});
  registry.WriteCurrency(location, L"Money", 12.3456);

  EXPECT_TRUE(registry.GetBooleanValue(location, L"Bool"));
  EXPECT_EQ(registry.GetIntValue(location, L"Int"), -5);
  EXPECT_EQ(registry.GetStringValue(location, L"Text"), L"words");
  EXPECT_EQ(registry.GetFloatValue(location, L"Float"), 2.5);
  EXPECT_EQ(registry.GetTimeValue(location, L"Time"), platform::TTime{0.75});
  EXPECT_EQ(registry.GetDateValue(location, L"Date"), platform::TDate{46000});
  EXPECT_EQ(registry.GetDateTimeValue(location, L"DateTime"), platform::TDateTime{46000.25});
  EXPECT_EQ(registry.GetCurrencyValue(location, L"Money"), 12.3456);
  EXPECT_TRUE(messages.Texts.empty());

  // Booleans and integers as 32-bit integers, text as plain text, the rest as 8 binary bytes.
  const std::int64_t money = 123456;
  // Currency is kept as an integer scaled by 10000, so 12.3456 becomes 123456. The float bytes are
  // the double 2.5, lowest byte first.
  const std::map<std::wstring, TRegValue> stored = {
      {L"Bool", Dword(1)}, {L"Int", Dword(static_cast<std::uint32_t>(-5))}, {L"Text", Text(REG_SZ, L"words")},
      {L"Float", Raw(REG_BINARY, "\0\0\0\0\0\0\x04\x40", 8)}, {L"Money", Raw(REG_BINARY, &money, 8)},
  };
  for (const auto& [name, value] : stored) {
    TRegValue raw;
    ASSERT_TRUE(key.Open().ReadRaw(name, raw));
    EXPECT_EQ(raw, value) << platform::ToUtf8(name);
  }
  for (const wchar_t* name : {L"Time", L"Date", L"DateTime"}) EXPECT_EQ(registry.GetValueType(location, name), TRegDataType::rdBinary);

  EXPECT_EQ(lumo::ReadIntegerValue(key.Open(), L"Int"), -5);
  // The free function does not convert: a text value throws where an integer is expected.
  EXPECT_THROW(lumo::ReadIntegerValue(key.Open(), L"Text"), platform::ERegistryException);
}

// Writes different text to the same location through a 32-bit and a 64-bit view and checks that
// neither overwrites the other. It needs 64-bit Windows and the right to write below
// HKEY_LOCAL_MACHINE.
TEST(TWinRegistry, RegistryModeChoosesTheView) {
  test::TestKey native(HKEY_LOCAL_MACHINE, L"LumoView");
  const std::wstring location = L"HKLM\\" + native.Path();
  test::MessageCapture messages;

  TWinRegistry view32;
  // The mode is not determined on construction, so it can still be chosen by hand before first
  // use.
  EXPECT_EQ(view32.GetRegistryMode(), TRegistryMode::Unloaded);
  view32.SetNewRegistryMode(TRegistryMode::Windows32);
  const std::wstring parent32 = L"HKLM\\Software\\UninstallerTests";
  // The 32-bit branch has its own parent key, which must exist first because CreateKey makes only
  // the last level. The result is ignored; the creation of the key below is what gets asserted.
  view32.CreateKey(parent32);
  // Runs even when the assertion below ends the test. The child goes first, since a key that still
  // has subkeys is not deleted.
  platform::ScopeExit cleanup([&] {
    view32.DeleteKey(location);
    view32.DeleteKey(parent32);  // only when no other test keeps a key there
  });
  ASSERT_TRUE(view32.CreateKey(location));
  view32.WriteStringValue(location, L"View", L"32");

  TWinRegistry view64;
  // Asking whether the mode is loaded also determines it, so the next line sees Windows64 and no
  // longer Unloaded.
  EXPECT_TRUE(view64.WinModeLoaded());
  EXPECT_EQ(view64.GetRegistryMode(), TRegistryMode::Windows64);
  view64.WriteStringValue(location, L"View", L"64");

  EXPECT_EQ(view32.GetStringValue(location, L"View"), L"32");
  EXPECT_EQ(view64.GetStringValue(location, L"View"), L"64");
  // The 64-bit view shows the 32-bit branch under WOW6432Node, which confirms where the first
  // object really wrote.
  EXPECT_EQ(view64.GetStringValue(L"HKLM\\Software\\WOW6432Node\\UninstallerTests\\LumoView", L"View"), L"32");
  EXPECT_TRUE(messages.Texts.empty());
}
