/*
 * Converts between wide strings and UTF-8 one code point at a time. ToUtf8 joins surrogate pairs
 * before encoding, while FromUtf8 lets DecodeUtf8 advance the position and AppendWide split what
 * exceeds 16 bits. Malformed input never stops a conversion, since U+FFFD takes its place.
 */
#include "platform/core/TextEncoding.hpp"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
char32_t JoinSurrogates(char32_t high, char32_t low) { return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00); }

// Expects a valid code point, which ToUtf8 ensures beforehand. U+00E9 takes the two-byte branch
// and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendWide(std::wstring& out, char32_t c) {
  if (kWideIsUtf16 && c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<wchar_t>(c);
  }
}

// The code point of a UTF-8 sequence starting at i, which moves past it; an ill-formed
// sequence gives U+FFFD and moves past its longest well-formed beginning (at least one byte).
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int length;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  // C0 and C1 could begin only overlong forms, so two-byte leads start at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;  // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    if (i >= text.size()) return kReplacement;
    const unsigned char b = byte(i);
    // The offending byte is not consumed, so the next call reads it as a lead: E2 82 41 gives
    // U+FFFD and then "A".
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return kReplacement;
    c = c << 6 | (b & 0x3F);
    ++i;
  }
  return c;
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
      // Moves past the low half too, so the pair yields one character.
      c = JoinSurrogates(c, static_cast<char32_t>(text[++i]));
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
      // Reached by a surrogate without its partner, or by a 32-bit wchar_t beyond Unicode.
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::wstring FromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  // No step in the loop header: DecodeUtf8 moves i on by at least one byte.
  for (std::size_t i = 0; i < text.size();) AppendWide(out, DecodeUtf8(text, i));
  return out;
}

void AppendUtf16Unit(std::wstring& text, char16_t unit) {
  // With a 16-bit wchar_t the pair simply stays as two units.
  if (!kWideIsUtf16 && IsLowSurrogate(unit) && !text.empty() && IsHighSurrogate(static_cast<char32_t>(text.back()))) {
    text.back() = static_cast<wchar_t>(JoinSurrogates(static_cast<char32_t>(text.back()), unit));
    return;
  }
  text += static_cast<wchar_t>(unit);
}

}  // namespace platform
