// The registry class's binary forms of numbers and dates, and its text form of any value.
#include <cmath>
#include <cstring>

#include "platform/system/Registry.hpp"

namespace platform {
namespace {

// The type and size are checked before the copy, so memcpy never reads past the stored bytes. A
// failed ReadRaw raises the same exception as a wrong type or size.
template <typename T>
T ReadEightBytes(const TRegistry& registry, const std::wstring& name) {
  static_assert(sizeof(T) == 8);
  TRegValue value;
  if (!registry.ReadRaw(name, value) || value.Type != REG_BINARY || value.Data.size() != sizeof(T))
    throw ERegistryException(L"Invalid data type for '" + name + L"'");
  T result;
  // Copied rather than cast, because a byte vector promises neither the alignment nor the object
  // type of T.
  std::memcpy(&result, value.Data.data(), sizeof result);
  return result;
}

template <typename T>
void WriteEightBytes(TRegistry& registry, const std::wstring& name, T number) {
  static_assert(sizeof(T) == 8);
  // The parentheses matter: they make eight zero bytes, where braces would make one byte with the
  // value 8.
  TRegValue value{REG_BINARY, std::vector<std::uint8_t>(sizeof number)};
  std::memcpy(value.Data.data(), &number, sizeof number);
  registry.WriteRaw(name, value);
}

// An amount of 12.5 is stored as the count 125000.
constexpr double kCurrencyScale = 10000.0;

// Stored text may or may not carry a terminator, so the length comes from the byte count (an odd
// last byte is dropped) and the text is then cut at the first null.
std::wstring Text(const std::vector<std::uint8_t>& data) {
  std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  if (const auto nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
  return text;
}

// The closing nulls go first, otherwise they would turn into empty lines: "a\0b\0\0" becomes "a"
// and "b" on two lines with no break after "b".
std::wstring Lines(const std::vector<std::uint8_t>& data) {
  std::wstring all(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  while (!all.empty() && all.back() == L'\0') all.pop_back();
  for (auto& c : all)
    if (c == L'\0') c = L'\n';
  return all;
}

std::wstring Hex(const std::vector<std::uint8_t>& data) {
  static const wchar_t digits[] = L"0123456789ABCDEF";
  std::wstring text;
  for (const std::uint8_t byte : data) {
    if (!text.empty()) text += L' ';
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text;
}

}  // namespace

double TRegistry::ReadFloat(const std::wstring& name) const { return ReadEightBytes<double>(*this, name); }

double TRegistry::ReadCurrency(const std::wstring& name) const {
  // Counts beyond 2^53 may lose their last digits in the conversion to double.
  return static_cast<double>(ReadEightBytes<std::int64_t>(*this, name)) / kCurrencyScale;
}

TDateTime TRegistry::ReadDateTime(const std::wstring& name) const { return {ReadEightBytes<double>(*this, name)}; }

void TRegistry::WriteFloat(const std::wstring& name, double value) { WriteEightBytes(*this, name, value); }

void TRegistry::WriteCurrency(const std::wstring& name, double value) {
  // Rounding keeps the nearest ten-thousandth: 1.00006 scales to about 10000.6 and is stored as
  // 10001, where a bare cast would give 10000. The range test is a negated less-than so that NaN,
  // which fails every such comparison, raises too.
  const double scaled = std::round(value * kCurrencyScale);
  // 2^63 itself is out of range; the bound is exact in a double.
  if (!(std::fabs(scaled) < 9223372036854775808.0))
    throw ERegistryException(L"Currency value out of range for '" + name + L"'");
  WriteEightBytes(*this, name, static_cast<std::int64_t>(scaled));
}

void TRegistry::WriteDateTime(const std::wstring& name, TDateTime value) { WriteEightBytes(*this, name, value.Value); }

std::wstring TRegistry::GetDataAsString(const std::wstring& name) const {
  TRegValue value;
  if (!ReadRaw(name, value)) return {};
  switch (value.Type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return Text(value.Data);
    case REG_MULTI_SZ:
      return Lines(value.Data);
    case REG_DWORD:
      // Read as signed, so FF FF FF FF gives "-1". Data of another size leaves the switch and is
      // shown as hexadecimal.
      if (value.Data.size() == sizeof(std::int32_t)) {
        std::int32_t number;
        std::memcpy(&number, value.Data.data(), sizeof number);
        return std::to_wstring(number);
      }
      break;
    case REG_QWORD:
      if (value.Data.size() == sizeof(std::int64_t)) {
        std::int64_t number;
        std::memcpy(&number, value.Data.data(), sizeof number);
        return std::to_wstring(number);
      }
      break;
  }
  // Reached by the remaining types and by integers of the wrong size; empty data gives an empty
  // text.
  return Hex(value.Data);
}

}  // namespace platform
