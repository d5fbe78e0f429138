// The framework's registry class: reading a key's text values in one pass.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/Registry.hpp"
#include "tests/support/RegistryTestSupport.hpp"

using platform::TRegistry;
using platform::TRegValue;

namespace {

TRegValue Raw(DWORD type, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return {type, std::vector<std::uint8_t>(bytes, bytes + size)};
}

}  // namespace

// The same names and texts, in the same order, as listing the names and reading each text
// value (with ReadString) gives, the values of other types passed over; texts longer than the
// first buffer and texts stored without their terminating null included.
TEST(TRegistry, ReadStringValuesAsEachValueReadByName) {
  test::TestKey key(HKEY_CURRENT_USER, L"PlatformStringValues");
  TRegistry& registry = key.Open();
  registry.WriteString(L"Plain", L"C:\\Plain");
  registry.WriteExpandString(L"Expand", L"%USERPROFILE%\\Expand");
  registry.WriteInteger(L"Number", 7);
  registry.WriteString(L"Empty", L"");
  registry.WriteString(L"Long", std::wstring(3000, L'x'));
  const wchar_t list[] = L"one\0two\0";
  registry.WriteRaw(L"List", Raw(REG_MULTI_SZ, list, sizeof list));
  const wchar_t unterminated[] = {L'a', L'b', L'c'};
  registry.WriteRaw(L"Unterminated", Raw(REG_SZ, unterminated, sizeof unterminated));
  registry.WriteBinaryData(L"Bytes", {1, 2, 3});

  std::vector<std::pair<std::wstring, std::wstring>> byName;
  for (const std::wstring& name : registry.GetValueNames()) {
    try {
      byName.emplace_back(name, registry.ReadString(name));
    } catch (const platform::ERegistryException&) {
    }
  }
  const auto values = registry.ReadStringValues();
  EXPECT_EQ(values, byName);
  const std::map<std::wstring, std::wstring> texts(values.begin(), values.end());
  EXPECT_EQ(texts, (std::map<std::wstring, std::wstring>{{L"Plain", L"C:\\Plain"},
                                                          {L"Expand", L"%USERPROFILE%\\Expand"},
                                                          {L"Empty", L""},
                                                          {L"Long", std::wstring(3000, L'x')},
                                                          {L"Unterminated", L"abc"}}));
}

TEST(TRegistry, ReadStringValuesOfAnEmptyKeyIsEmpty) {
  test::TestKey key(HKEY_CURRENT_USER, L"PlatformNoValues");
  EXPECT_TRUE(key.Open().ReadStringValues().empty());
}
