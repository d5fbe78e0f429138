/*
 * Builds a JSON document as a tree of values and writes it out as indented text. Literals are
 * stored as finished text and written unchanged, while strings and member names are escaped only
 * on writing, so callers pass raw text. Text calls itself one level deeper for each nested value.
 */
#include "app/output/JsonText.hpp"

namespace app {

TJson TJson::Boolean(bool Value) {
  TJson json(Kind::Literal);
  json.FText = Value ? L"true" : L"false";
  return json;
}

TJson TJson::Number(std::int64_t Value) {
  TJson json(Kind::Literal);
  json.FText = std::to_wstring(Value);
  return json;
}

// Separate from the signed overload so that values above the signed 64-bit maximum keep their
// size.
TJson TJson::Number(std::uint64_t Value) {
  TJson json(Kind::Literal);
  json.FText = std::to_wstring(Value);
  return json;
}

TJson TJson::String(const std::wstring& Value) {
  TJson json(Kind::String);
  json.FText = Value;
  return json;
}

// Members keep the order of the calls, and a repeated key is written twice.
TJson& TJson::Add(const std::wstring& Key, TJson Value) {
  FMembers.emplace_back(Key, std::move(Value));
  return *this;
}

TJson& TJson::Push(TJson Value) {
  FItems.push_back(std::move(Value));
  return *this;
}

std::wstring JsonQuoted(const std::wstring& Value) {
  static const wchar_t kHex[] = L"0123456789abcdef";
  std::wstring text = L"\"";
  for (const wchar_t c : Value) {
    switch (c) {
      case L'"': text += L"\\\""; break;
      case L'\\': text += L"\\\\"; break;
      case L'\n': text += L"\\n"; break;
      case L'\r': text += L"\\r"; break;
      case L'\t': text += L"\\t"; break;
      default:
        if (c < 0x20) {
          text += L"\\u00";
          text += kHex[(c >> 4) & 0xF];
          text += kHex[c & 0xF];
        } else {
          text += c;  // UTF-16 as it is: the console channel writes it as UTF-8
        }
    }
  }
  return text + L"\"";
}

std::wstring TJson::Text(int Level) const {
  // Items stand at inner, the closing bracket at outer: two spaces and none at level 0.
  const std::wstring inner(static_cast<size_t>(Level + 1) * 2, L' '), outer(static_cast<size_t>(Level) * 2, L' ');
  switch (FKind) {
    case Kind::Null: return L"null";
    case Kind::Literal: return FText;
    case Kind::String: return JsonQuoted(FText);
    case Kind::Array: {
      if (FItems.empty()) return L"[]";
      std::wstring text = L"[";
      // The separator goes before each item, so no comma follows the last.
      for (size_t i = 0; i < FItems.size(); ++i)
        text += (i ? L",\r\n" : L"\r\n") + inner + FItems[i].Text(Level + 1);
      return text + L"\r\n" + outer + L"]";
    }
    case Kind::Object: {
      if (FMembers.empty()) return L"{}";
      std::wstring text = L"{";
      for (size_t i = 0; i < FMembers.size(); ++i)
        text += (i ? L",\r\n" : L"\r\n") + inner + JsonQuoted(FMembers[i].first) + L": " +
                FMembers[i].second.Text(Level + 1);
      return text + L"\r\n" + outer + L"}";
    }
  }
  return L"null";
}

}  // namespace app
