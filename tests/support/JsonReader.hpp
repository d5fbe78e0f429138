#pragma once
// A small strict JSON reader for the tests: the whole text must be one JSON document (no other
// text before or after it, whitespace aside). Strings come back as UTF-8.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class JsonValue {
 public:
  enum class Kind { Null, Boolean, Number, String, Array, Object };

  Kind Type() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool Boolean() const { return boolean_; }
  double Number() const { return number_; }
  std::int64_t Integer() const { return static_cast<std::int64_t>(number_); }
  const std::string& String() const { return string_; }
  const std::vector<JsonValue>& Items() const { return items_; }
  // The member Key of an object; a null value when there is none (Has tells them apart).
  const JsonValue& operator[](const std::string& Key) const;
  bool Has(const std::string& Key) const { return members_.count(Key) != 0; }
  std::vector<std::string> Keys() const { return keys_; }  // in the document's order

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool boolean_ = false;
  double number_ = 0;
  std::string string_;
  std::vector<JsonValue> items_;
  std::map<std::string, JsonValue> members_;
  std::vector<std::string> keys_;
};

// The document Text holds, or none when Text is not exactly one valid JSON document; Error
// then says where it went wrong.
std::optional<JsonValue> ParseJson(const std::string& Text, std::string* Error = nullptr);

}  // namespace testing_support
