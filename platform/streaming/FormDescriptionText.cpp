#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "platform/streaming/FormDescription.hpp"
#include "platform/streaming/Stream.hpp"
#include "platform/core/TextEncoding.hpp"
#include "platform/core/TypeInfo.hpp"

namespace platform {

namespace {

// ---- writing

std::wstring QuoteString(const std::wstring& s) {
  // The loop would give nothing for an empty string, and ReadValue needs a quote or # to recognise
  // a string at all.
  if (s.empty()) return L"''";
  std::wstring out;
  bool quoted = false;
  for (wchar_t c : s) {
    // A line break inside quotes makes ReadString fail, so control characters go outside them as
    // decimal codes: a, CR, LF, b becomes 'a'#13#10'b'.
    if (c < 32) {
      if (quoted) out += L'\'';
      quoted = false;
      out += L'#' + std::to_wstring(static_cast<int>(c));
    } else {
      if (!quoted) out += L'\'';
      quoted = true;
      if (c == L'\'') out += L'\'';
      out += c;
    }
  }
  if (quoted) out += L'\'';
  return out;
}

// Reads [First, Last) whole as a decimal number; false when any of it is not one. Through the C
// library (the program keeps the "C" locale): std::from_chars for doubles brings about 33 KB of
// tables into the executable.
bool ReadDouble(const char* First, const char* Last, double& Value) {
  if (First == Last || *First == ' ' || *First == '+') return false;
  const std::string text(First, Last);
  char* end = nullptr;
  Value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(Value);
}

// The shortest text that reads back as the same number: the fewest significant digits that
// round-trip, in fixed or scientific notation, whichever is shorter (std::to_chars's choice,
// without its tables, which weigh more than the rest of the form reader).
std::string ShortestFloatText(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  char scientific[40];
  int digits = 1;
  for (;; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, d);
    if (digits == 17) break;  // seventeen significant digits always read back
    double back = 0;
    ReadDouble(scientific, scientific + std::char_traits<char>::length(scientific), back);
    if (back == d) break;
  }
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  char fixed[400];
  std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), d);
  return std::char_traits<char>::length(fixed) <= std::char_traits<char>::length(scientific) ? fixed : scientific;
}

std::wstring FormatFloat(double d) {
  const std::string text = ShortestFloatText(d);
  std::wstring s(text.begin(), text.end());
  // 3.0 arrives here as 3 and becomes 3.0, while 1e+22 already shows its kind by the e. The n in
  // the set keeps nan and inf as they are.
  if (s.find_first_of(L".eEn") == std::wstring::npos) s += L".0";  // stays a float when read back
  return s;
}

void WriteValue(std::wstring& out, const TFormValue& v, const std::wstring& indent) {
  using K = TFormValue::TKind;
  switch (v.Kind) {
    case K::Integer:
      // Hex is padded to eight digits, so 255 gives $000000FF. A negative value is written in
      // decimal, as the cast to unsigned would spell it with sixteen digits.
      if (v.Hex && v.Int >= 0) {
        wchar_t buffer[24];
        swprintf(buffer, 24, L"$%08llX", static_cast<unsigned long long>(v.Int));
        out += buffer;
      } else {
        out += std::to_wstring(v.Int);
      }
      break;
    case K::Float: out += FormatFloat(v.Float); break;
    case K::String: out += QuoteString(v.Text); break;
    case K::Ident: out += v.Text; break;
    case K::Boolean: out += v.Bool ? L"True" : L"False"; break;
    case K::Nil: out += L"nil"; break;
    case K::Set:
      out += L'[';
      for (size_t i = 0; i < v.Items.size(); ++i) out += (i ? L", " : L"") + v.Items[i];
      out += L']';
      break;
    case K::Binary: {
      static const wchar_t digits[] = L"0123456789ABCDEF";
      out += L'{';
      for (size_t i = 0; i < v.Data.size(); ++i) {
        // Starts a new line before bytes 0, 32, 64 and so on, so 33 bytes take two lines. ReadHex
        // skips these blanks again.
        if (i % 32 == 0) out += L"\r\n" + indent + L"  ";
        const auto b = static_cast<unsigned char>(v.Data[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
      }
      out += L'}';
      break;
    }
  }
}

// An object without a name is written as its class name alone; ReadObject tells the two forms
// apart by the colon.
void WriteObject(std::wstring& out, const TFormObject& o, const std::wstring& indent) {
  out += indent + L"object " + (o.Name.empty() ? o.ClassName : o.Name + L": " + o.ClassName) + L"\r\n";
  const std::wstring inner = indent + L"  ";
  for (const TFormProperty& p : o.Properties) {
    out += inner + p.Name + L" = ";
    WriteValue(out, p.Value, inner);
    out += L"\r\n";
  }
  for (const TFormObject& child : o.Children) WriteObject(out, child, inner);
  out += indent + L"end\r\n";
}

// ---- reading

bool IdentStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; }
// The dot counts as part of a word, so a path such as Font.Size comes back from ReadIdent in one
// piece.
bool IdentPart(wchar_t c) { return IdentStart(c) || (c >= L'0' && c <= L'9') || c == L'.'; }

class TParser {
 public:
  explicit TParser(std::wstring_view text) : FText(text) {}

  // Reads the header, then properties and child objects in any order until 'end'. Children
  // recurse, so the call depth follows the nesting depth.
  TFormObject ReadObject() {
    SkipBlanks();
    TFormObject o;
    o.Line = FLine;
    const std::wstring keyword = ReadIdent(L"'object'");
    if (!SameName(keyword, L"object") && !SameName(keyword, L"inherited") && !SameName(keyword, L"inline"))
      Fail(L"'object' expected but '" + keyword + L"' found");
    // Only the next character tells what this word is: 'object A: B' gives name A and class B,
    // while 'object A' gives class A and no name.
    std::wstring first = ReadIdent(L"a class name");
    SkipBlanks();
    if (Peek() == L':') {
      ++FPos;
      o.Name = first;
      o.ClassName = ReadIdent(L"a class name");
    } else {
      o.ClassName = first;
    }
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail(L"'end' expected");
      // A child's keyword is read here only to look ahead, so the position is kept for ReadObject
      // to find that keyword again.
      const size_t mark = FPos;
      const int line = FLine;
      const std::wstring word = ReadIdent(L"a property name");
      if (SameName(word, L"end")) return o;
      if (SameName(word, L"object") || SameName(word, L"inherited") || SameName(word, L"inline")) {
        FPos = mark;
        FLine = line;
        o.Children.push_back(ReadObject());
        continue;
      }
      Expect(L'=');
      TFormProperty p;
      p.Name = word;
      p.Line = line;
      p.Value = ReadValue();
      o.Properties.push_back(std::move(p));
    }
  }

  void ExpectEnd() {
    SkipBlanks();
    if (!AtEnd()) Fail(L"Text after the final 'end'");
  }

 private:
  [[noreturn]] void Fail(const std::wstring& message) { throw EReadError(message, FLine); }
  bool AtEnd() const { return FPos >= FText.size(); }
  wchar_t Peek() const { return AtEnd() ? L'\0' : FText[FPos]; }

  // The only place that advances FLine. It counts LF alone, so CR LF is one line, and a byte order
  // mark passes as a blank.
  void SkipBlanks() {
    while (!AtEnd()) {
      const wchar_t c = FText[FPos];
      if (c == L'\n') ++FLine;
      if (c == L'\n' || c == L'\r' || c == L' ' || c == L'\t' || c == 0xFEFF)
        ++FPos;
      else
        break;
    }
  }

  void Expect(wchar_t c) {
    SkipBlanks();
    if (Peek() != c) Fail(std::wstring(L"'") + c + L"' expected");
    ++FPos;
  }

  std::wstring ReadIdent(const wchar_t* what) {
    SkipBlanks();
    if (!IdentStart(Peek())) Fail(std::wstring(what) + L" expected");
    const size_t start = FPos;
    while (!AtEnd() && IdentPart(FText[FPos])) ++FPos;
    return std::wstring(FText.substr(start, FPos - start));
  }

  TFormValue ReadValue() {
    SkipBlanks();
    TFormValue v;
    using K = TFormValue::TKind;
    const wchar_t c = Peek();
    if (c == L'\'' || c == L'#') {
      v.Kind = K::String;
      v.Text = ReadString();
    } else if (c == L'[') {
      ++FPos;
      v.Kind = K::Set;
      SkipBlanks();
      // An empty set is allowed, but after a comma another member must follow. At the end of the
      // text Peek gives zero, so Expect fails and the loop ends.
      if (Peek() != L']') {
        for (;;) {
          v.Items.push_back(ReadIdent(L"a set member"));
          SkipBlanks();
          if (Peek() == L']') break;
          Expect(L',');
        }
      }
      ++FPos;
    } else if (c == L'{') {
      ++FPos;
      v.Kind = K::Binary;
      v.Data = ReadHex();
    } else if (c == L'-' || c == L'$' || (c >= L'0' && c <= L'9')) {
      ReadNumber(v);
    } else if (IdentStart(c)) {
      const std::wstring word = ReadIdent(L"a value");
      if (SameName(word, L"True") || SameName(word, L"False")) {
        v.Kind = K::Boolean;
        v.Bool = SameName(word, L"True");
      } else if (SameName(word, L"nil")) {
        v.Kind = K::Nil;
      } else {
        v.Kind = K::Ident;
        v.Text = word;
      }
    } else {
      Fail(L"Invalid property value");
    }
    return v;
  }

  // 'quoted' parts, #code characters and + across lines, in any sequence.
  std::wstring ReadString() {
    std::wstring s;
    for (;;) {
      const wchar_t c = Peek();
      if (c == L'\'') {
        ++FPos;
        for (;;) {
          if (AtEnd() || FText[FPos] == L'\n' || FText[FPos] == L'\r') Fail(L"Unterminated string");
          if (FText[FPos] == L'\'') {
            if (FPos + 1 < FText.size() && FText[FPos + 1] == L'\'') {
              s += L'\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          s += FText[FPos++];
        }
      } else if (c == L'#') {
        ++FPos;
        TFormValue code;
        ReadNumber(code);
        // #13 and #$0D both work, as ReadNumber takes either spelling. The code must fit one
        // UTF-16 unit.
        if (code.Kind != TFormValue::TKind::Integer || code.Int < 0 || code.Int > 0xFFFF) Fail(L"Invalid character code");
        AppendUtf16Unit(s, static_cast<char16_t>(code.Int));
      } else {
        // Looks past blanks and line breaks for a +, which joins 'ab' + 'cd' into abcd. Without
        // one, position and line go back to the end of the string.
        const size_t mark = FPos;
        const int line = FLine;
        SkipBlanks();
        if (Peek() == L'+') {
          ++FPos;
          SkipBlanks();
          if (Peek() != L'\'' && Peek() != L'#') Fail(L"String expected after '+'");
          continue;
        }
        FPos = mark;
        FLine = line;
        return s;
      }
    }
  }

  void ReadNumber(TFormValue& v) {
    const size_t start = FPos;
    bool negative = false;
    if (Peek() == L'-') {
      negative = true;
      ++FPos;
    }
    if (Peek() == L'$') {
      ++FPos;
      const size_t digits = FPos;
      while (!AtEnd() && std::iswxdigit(FText[FPos])) ++FPos;
      if (FPos == digits) Fail(L"Invalid number");
      const std::string narrow(FText.begin() + static_cast<long>(digits), FText.begin() + static_cast<long>(FPos));
      std::uint64_t value = 0;
      auto [p, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value, 16);
      if (ec != std::errc()) Fail(L"Invalid number");
      v.Kind = TFormValue::TKind::Integer;
      v.Hex = true;
      v.Int = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
      return;
    }
    bool isFloat = false;
    while (!AtEnd()) {
      const wchar_t c = FText[FPos];
      if (c >= L'0' && c <= L'9') {
        ++FPos;
      } else if (c == L'.' || c == L'e' || c == L'E' || ((c == L'-' || c == L'+') && isFloat &&
                                                          (FText[FPos - 1] == L'e' || FText[FPos - 1] == L'E'))) {
        isFloat = true;
        ++FPos;
      } else {
        break;
      }
    }
    const std::string narrow(FText.begin() + static_cast<long>(start), FText.begin() + static_cast<long>(FPos));
    const char* first = narrow.data();
    const char* last = narrow.data() + narrow.size();
    if (isFloat) {
      v.Kind = TFormValue::TKind::Float;
      if (!ReadDouble(first, last, v.Float)) Fail(L"Invalid number");
    } else {
      v.Kind = TFormValue::TKind::Integer;
      auto [p, ec] = std::from_chars(first, last, v.Int);
      if (ec != std::errc() || p != last) Fail(L"Invalid number");
    }
  }

  std::string ReadHex() {
    std::string data;
    // Holds the first digit of a pair, or -1 between pairs. For 4A it becomes 4, then 4 << 4 | 10
    // gives the byte 74. Blanks may fall anywhere, even inside a pair.
    int high = -1;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail(L"'}' expected");
      const wchar_t c = FText[FPos++];
      if (c == L'}') break;
      int nibble;
      if (c >= L'0' && c <= L'9') nibble = c - L'0';
      else if (c >= L'A' && c <= L'F') nibble = c - L'A' + 10;
      else if (c >= L'a' && c <= L'f') nibble = c - L'a' + 10;
      else Fail(L"Invalid binary data");
      if (high < 0) {
        high = nibble;
      } else {
        data += static_cast<char>(high << 4 | nibble);
        high = -1;
      }
    }
    if (high >= 0) Fail(L"Odd number of hexadecimal digits");
    return data;
  }

  // A view, so the text must outlive the parser. The tree gets its own copies of the words.
  std::wstring_view FText;
  size_t FPos = 0;
  int FLine = 1;
};

}  // namespace

std::wstring FormToText(const TFormObject& Object) {
  std::wstring out;
  WriteObject(out, Object, L"");
  return out;
}

TFormObject TextToForm(std::wstring_view Text) {
  TParser parser(Text);
  TFormObject o = parser.ReadObject();
  parser.ExpectEnd();
  return o;
}

}  // namespace platform
