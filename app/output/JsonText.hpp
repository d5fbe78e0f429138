#pragma once
// A JSON value built in memory and written as text: what "-list -json" prints.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace app {

class TJson {
 public:
  static TJson Null() { return TJson(Kind::Null); }
  static TJson Boolean(bool Value);
  static TJson Number(std::int64_t Value);
  static TJson Number(std::uint64_t Value);
  static TJson String(const std::wstring& Value);
  static TJson Object() { return TJson(Kind::Object); }
  static TJson Array() { return TJson(Kind::Array); }

  // Adds a member to an object, or an item to an array; returns this value.
  TJson& Add(const std::wstring& Key, TJson Value);
  TJson& Push(TJson Value);

  // Indented by two spaces a level, lines ended by "\r\n", no line end after the last.
  std::wstring Text(int Level = 0) const;

 private:
  enum class Kind { Null, Literal, String, Array, Object };
  explicit TJson(Kind K) : FKind(K) {}

  Kind FKind;
  std::wstring FText;  // a literal's text, or a string's value
  std::vector<std::pair<std::wstring, TJson>> FMembers;
  std::vector<TJson> FItems;
};

// Value as a JSON string, with its quotes.
std::wstring JsonQuoted(const std::wstring& Value);

}  // namespace app
