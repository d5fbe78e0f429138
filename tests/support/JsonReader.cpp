/*
 * Parses a JSON text by recursive descent into a tree of JsonValue. ParseJson makes one parser per
 * text; Value looks at the next character and hands over to the matching reader, calling itself
 * for members and items. All readers share one cursor and return false on failure, which passes
 * straight up to Document. Document then discards the partly built tree and reports the cursor's
 * position.
 */
#include "tests/support/JsonReader.hpp"

#include <cctype>
#include <cstdlib>

namespace testing_support {

// The shared null value makes chained lookups work: v["a"]["b"] is null when "a" is missing or is
// not an object. The reference to a found member lives only as long as this value.
const JsonValue& JsonValue::operator[](const std::string& Key) const {
  static const JsonValue none;
  const auto found = members_.find(Key);
  return found == members_.end() ? none : found->second;
}

// Has to stay directly in testing_support, because JsonValue's friend declaration names it there;
// in an unnamed namespace it would lose access to the private fields.
class JsonParser {
 public:
  explicit JsonParser(const std::string& text) : text_(text) {}

  std::optional<JsonValue> Document(std::string* error) {
    JsonValue value;
    // The comma expression skips trailing space first, so only other text after the value makes
    // the document invalid.
    const bool ok = Value(value, 0) && (SkipSpace(), at_ == text_.size());
    if (ok) return value;
    if (error) *error = "invalid JSON at byte " + std::to_string(at_) + ": " + why_;
    return std::nullopt;
  }

 private:
  bool Fail(const char* why) {
    if (why_.empty()) why_ = why;
    return false;
  }
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
      ++at_;
  }
  bool Literal(const char* word) {
    const std::string w = word;
    // The comparison stops at the end of the text, so a cut-off "tru" simply differs. Letters
    // after the word are left for the caller, which finds neither a separator nor the end there.
    if (text_.compare(at_, w.size(), w) != 0) return Fail("unknown literal");
    at_ += w.size();
    return true;
  }
  // Writes code as one to four bytes, the lead byte showing the length and each later byte
  // carrying six bits. For example 0x20AC becomes E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  // Reads exactly four hex digits, the highest first: "00e9" builds 0, 0, 0xE and then 0xE9.
  bool Hex4(unsigned& code) {
    if (at_ + 4 > text_.size()) return Fail("short \\u escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= c - '0';
      else if (c >= 'a' && c <= 'f') code |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') code |= c - 'A' + 10;
      else return Fail("bad \\u escape");
    }
    return true;
  }
  bool String(std::string& out) {
    if (at_ >= text_.size() || text_[at_] != '"') return Fail("a string expected");
    ++at_;
    while (at_ < text_.size()) {
      // Read as unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters
      // where char is signed; they are copied unchanged.
      const unsigned char c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return Fail("a control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      // A backslash as the last byte leaves the loop and ends as an unterminated string.
      if (at_ >= text_.size()) break;
      switch (text_[at_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code)) return false;
          // A high surrogate needs a second escape holding the low one. D83D and DE00 give 0x10000
          // + (0x3D << 10) + 0x200 = 0x1F600, written as one four-byte sequence.
          if (code >= 0xD800 && code < 0xDC00) {
            unsigned low = 0;
            if (text_.compare(at_, 2, "\\u") != 0) return Fail("a lone surrogate");
            at_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low >= 0xE000) return Fail("a lone surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, code);
          break;
        }
        default: return Fail("an unknown escape");
      }
    }
    return Fail("an unterminated string");
  }
  // The JSON grammar is checked by hand because strtod alone would also accept forms such as
  // "0x10", "inf" or "+1".
  bool Number(double& out) {
    const size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return Fail("a number expected");
    // Nothing may follow a leading zero but a fraction or an exponent: for "01" only the 0 is
    // taken, and the 1 then fails in the caller.
    if (text_[at_] == '0') ++at_;
    else
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return Fail("a fraction expected");
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return Fail("an exponent expected");
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    out = std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }
  bool Value(JsonValue& value, int depth) {
    // Bounds the recursion and so the stack used: the outermost value has depth 0, and one at
    // depth 65 is refused.
    if (depth > 64) return Fail("nested too deeply");
    SkipSpace();
    if (at_ >= text_.size()) return Fail("a value expected");
    const char c = text_[at_];
    if (c == '{') {
      value.kind_ = JsonValue::Kind::Object;
      ++at_;
      SkipSpace();
      if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
      for (;;) {
        SkipSpace();
        std::string key;
        if (!String(key)) return false;
        // Checked before the value is read; otherwise keys_ would list the key twice while the map
        // kept only the first value.
        if (value.members_.count(key)) return Fail("a key given twice");
        SkipSpace();
        if (at_ >= text_.size() || text_[at_++] != ':') return Fail("':' expected");
        JsonValue member;
        if (!Value(member, depth + 1)) return false;
        // The map sorts its keys, so the document's order is kept separately.
        value.keys_.push_back(key);
        value.members_.emplace(key, std::move(member));
        SkipSpace();
        // After a comma another key must follow, so {"a":1,} fails in String. In an array, [1,]
        // fails likewise in Number.
        if (at_ < text_.size() && text_[at_] == ',') { ++at_; continue; }
        if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
        return Fail("',' or '}' expected");
      }
    }
    if (c == '[') {
      value.kind_ = JsonValue::Kind::Array;
      ++at_;
      SkipSpace();
      if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
      for (;;) {
        JsonValue item;
        if (!Value(item, depth + 1)) return false;
        value.items_.push_back(std::move(item));
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == ',') { ++at_; continue; }
        if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
        return Fail("',' or ']' expected");
      }
    }
    if (c == '"') {
      value.kind_ = JsonValue::Kind::String;
      return String(value.string_);
    }
    if (c == 't' || c == 'f') {
      value.kind_ = JsonValue::Kind::Boolean;
      value.boolean_ = c == 't';
      return Literal(c == 't' ? "true" : "false");
    }
    // The kind needs no setting, since every value passed in is newly made and starts as Null.
    if (c == 'n') return Literal("null");
    // Whatever matched nothing above is tried as a number, so a stray character is reported as "a
    // number expected".
    value.kind_ = JsonValue::Kind::Number;
    return Number(value.number_);
  }

  // Held by reference, so the text must outlive the parser, as it does within ParseJson.
  const std::string& text_;
  // Never moves past the text's size; the compare calls rely on this, as they throw for a start
  // beyond the end.
  size_t at_ = 0;
  std::string why_;
};

std::optional<JsonValue> ParseJson(const std::string& Text, std::string* Error) {
  return JsonParser(Text).Document(Error);
}

}  // namespace testing_support
