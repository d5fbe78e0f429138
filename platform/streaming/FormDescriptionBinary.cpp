/*
 * Converts a TFormObject tree to the binary component stream and back. The two public functions
 * deal with the signature once, at the front; the writer and reader classes then recurse through
 * Object, where zero bytes instead of counts end the property and child lists. Both classes must
 * agree on the layout, though the reader accepts more value tags than the writer produces. Hex and
 * Line are not stored and come back with their defaults.
 */
#include <cstring>
#include <limits>

#include "platform/streaming/FormDescription.hpp"
#include "platform/streaming/Stream.hpp"
#include "platform/core/TextEncoding.hpp"

namespace platform {

namespace {

// Value tags of the binary component format.
enum : std::uint8_t {
  vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6, vaIdent = 7,
  vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13, vaCollection = 14,
  vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19, vaUTF8String = 20, vaDouble = 21
};
const char kSignature[4] = {'T', 'P', 'F', '0'};

class TBinaryWriter {
 public:
  explicit TBinaryWriter(TStream& s) : FStream(s) {}

  // An object of class TA named B without properties or children becomes 02 54 41 01 42 00 00: two
  // counted strings, the end of the properties, the end of the children.
  void Object(const TFormObject& o) {
    Short(o.ClassName);
    Short(o.Name);
    for (const TFormProperty& p : o.Properties) {
      Short(p.Name);
      Value(p.Value);
    }
    Byte(vaNull);
    for (const TFormObject& child : o.Children) Object(child);
    Byte(vaNull);
  }

 private:
  void Byte(std::uint8_t b) { FStream.WriteBuffer(&b, 1); }
  template <typename T>
  void Raw(T value) {
    FStream.WriteBuffer(&value, sizeof value);  // little-endian, as the format is
  }
  void Short(const std::wstring& s) {
    const std::string bytes = ToUtf8(s);
    // The limit counts UTF-8 bytes, since the length takes one byte: 128 letters of two bytes each
    // make 256 and are refused.
    if (bytes.size() > 255) throw EStreamError(L"Name too long for the binary form: " + s);
    Byte(static_cast<std::uint8_t>(bytes.size()));
    FStream.WriteBuffer(bytes.data(), bytes.size());
  }
  void Long(const std::string& bytes) {
    Raw(static_cast<std::int32_t>(bytes.size()));
    FStream.WriteBuffer(bytes.data(), bytes.size());
  }

  void Value(const TFormValue& v) {
    using K = TFormValue::TKind;
    switch (v.Kind) {
      case K::Integer:
        // The narrowest type that holds the value is used: 127 is 02 7F, 128 no longer fits and
        // becomes 03 80 00, 40000 takes vaInt32. The reader widens them back to 64 bits with their
        // sign.
        if (v.Int >= -128 && v.Int <= 127) {
          Byte(vaInt8);
          Raw(static_cast<std::int8_t>(v.Int));
        } else if (v.Int >= -32768 && v.Int <= 32767) {
          Byte(vaInt16);
          Raw(static_cast<std::int16_t>(v.Int));
        } else if (v.Int >= std::numeric_limits<std::int32_t>::min() && v.Int <= std::numeric_limits<std::int32_t>::max()) {
          Byte(vaInt32);
          Raw(static_cast<std::int32_t>(v.Int));
        } else {
          Byte(vaInt64);
          Raw(v.Int);
        }
        break;
      case K::Float:
        Byte(vaDouble);
        Raw(v.Float);
        break;
      case K::String: {
        // Up to 255 ASCII characters get a one-byte length, longer ASCII text a four-byte one. A
        // single character from 128 up makes the whole text vaUTF8String, however short: U+00E9 is
        // 14 02 00 00 00 C3 A9.
        bool ascii = true;
        for (wchar_t c : v.Text) ascii = ascii && c < 128;
        if (ascii && v.Text.size() <= 255) {
          Byte(vaString);
          Short(v.Text);
        } else {
          Byte(ascii ? vaLString : vaUTF8String);
          Long(ToUtf8(v.Text));
        }
        break;
      }
      case K::Ident:
        Byte(vaIdent);
        Short(v.Text);
        break;
      case K::Boolean: Byte(v.Bool ? vaTrue : vaFalse); break;
      case K::Nil: Byte(vaNil); break;
      case K::Set:
        Byte(vaSet);
        for (const std::wstring& m : v.Items) Short(m);
        // An empty string ends the set, so an empty set is just the tag and a zero byte.
        Short(L"");
        break;
      case K::Binary:
        Byte(vaBinary);
        Long(v.Data);
        break;
    }
  }

  TStream& FStream;
};

class TBinaryReader {
 public:
  explicit TBinaryReader(TStream& s) : FStream(s) {}

  TFormObject Object() {
    TFormObject o;
    std::uint8_t first = Byte();
    if ((first & 0xF0) == 0xF0) {  // filer flags of an inherited or positioned child
      // Bit 0x02 announces a value, read here only to get past it: after F2 02 05 the next byte is
      // the class name's length.
      if (first & 0x02) Value();
      first = Byte();
    }
    o.ClassName = ShortRest(first);
    o.Name = Short();
    while (std::uint8_t n = Byte()) {
      TFormProperty p;
      p.Name = ShortRest(n);
      p.Value = Value();
      o.Properties.push_back(std::move(p));
    }
    // A nonzero byte starts a child and a zero ends the list. Peeking leaves the byte in place,
    // because the nested Object call has to read it as its own first byte.
    while (std::uint8_t n = Peek()) {
      (void)n;
      o.Children.push_back(Object());
    }
    Byte();
    return o;
  }

 private:
  std::uint8_t Byte() {
    std::uint8_t b;
    FStream.ReadBuffer(&b, 1);
    return b;
  }
  std::uint8_t Peek() {
    const std::uint8_t b = Byte();
    FStream.SetPosition(FStream.GetPosition() - 1);
    return b;
  }
  template <typename T>
  T Raw() {
    T value;
    FStream.ReadBuffer(&value, sizeof value);
    return value;
  }
  std::string Bytes(std::size_t n) {
    // Checked before the string is allocated, so that a damaged length cannot ask for gigabytes.
    if (n > FStream.GetSize() - FStream.GetPosition()) throw EReadError(L"Stream read error", 0);
    std::string s(n, '\0');
    if (n) FStream.ReadBuffer(s.data(), n);
    return s;
  }
  std::wstring ShortRest(std::uint8_t length) { return FromUtf8(Bytes(length)); }
  std::wstring Short() { return ShortRest(Byte()); }
  std::size_t Length() {
    const auto n = Raw<std::int32_t>();
    if (n < 0) throw EReadError(L"Invalid length in the binary form", 0);
    return static_cast<std::size_t>(n);
  }

  TFormValue Value() {
    TFormValue v;
    using K = TFormValue::TKind;
    const std::uint8_t tag = Byte();
    switch (tag) {
      case vaInt8: v.Kind = K::Integer; v.Int = Raw<std::int8_t>(); break;
      case vaInt16: v.Kind = K::Integer; v.Int = Raw<std::int16_t>(); break;
      case vaInt32: v.Kind = K::Integer; v.Int = Raw<std::int32_t>(); break;
      case vaInt64: v.Kind = K::Integer; v.Int = Raw<std::int64_t>(); break;
      case vaDouble: v.Kind = K::Float; v.Float = Raw<double>(); break;
      case vaSingle: v.Kind = K::Float; v.Float = Raw<float>(); break;
      case vaString: v.Kind = K::String; v.Text = Short(); break;
      case vaLString:
      case vaUTF8String: v.Kind = K::String; v.Text = FromUtf8(Bytes(Length())); break;
      case vaWString: {
        v.Kind = K::String;
        // The length counts UTF-16 units of two bytes, low byte first: E9 00 gives 0x00E9. The
        // unsigned casts keep a byte such as E9 from being sign-extended.
        const std::string raw = Bytes(Length() * 2);
        for (size_t i = 0; i + 1 < raw.size(); i += 2)
          AppendUtf16Unit(v.Text, static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                                        static_cast<unsigned char>(raw[i + 1]) << 8));
        break;
      }
      case vaIdent: v.Kind = K::Ident; v.Text = Short(); break;
      case vaFalse:
      case vaTrue: v.Kind = K::Boolean; v.Bool = tag == vaTrue; break;
      case vaNil:
      case vaNull: v.Kind = K::Nil; break;
      case vaSet:
        v.Kind = K::Set;
        for (std::wstring m = Short(); !m.empty(); m = Short()) v.Items.push_back(m);
        break;
      case vaBinary: v.Kind = K::Binary; v.Data = Bytes(Length()); break;
      // The size of an unsupported value is unknown, so it cannot be skipped to reach the next
      // property. vaList, vaExtended and vaCollection end here too.
      default: throw EReadError(L"Unsupported value type " + std::to_wstring(tag) + L" in the binary form", 0);
    }
    return v;
  }

  TStream& FStream;
};

}  // namespace

void WriteFormBinary(TStream& Stream, const TFormObject& Object) {
  Stream.WriteBuffer(kSignature, sizeof kSignature);
  TBinaryWriter(Stream).Object(Object);
}

TFormObject ReadFormBinary(TStream& Stream) {
  char signature[4];
  Stream.ReadBuffer(signature, sizeof signature);
  if (std::memcmp(signature, kSignature, sizeof signature) != 0) throw EReadError(L"Invalid stream format", 0);
  return TBinaryReader(Stream).Object();
}

}  // namespace platform
