#pragma once
// A form description as data: objects with their class, name, stored properties (by dotted
// path) and nested objects. The text form (FormDescriptionText) and the binary component stream
// (FormDescriptionBinary) both read into and write from it; Streaming turns it into components.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TFormValue {
  enum class TKind { Integer, Float, String, Ident, Boolean, Set, Binary, Nil };
  TKind Kind = TKind::Nil;
  std::int64_t Int = 0;
  bool Hex = false;  // an Integer shown in hexadecimal (colours)
  double Float = 0;
  bool Bool = false;
  std::wstring Text;               // String, Ident
  std::vector<std::wstring> Items;  // Set
  std::string Data;                 // Binary

  friend bool operator==(const TFormValue&, const TFormValue&) = default;
};

struct TFormProperty {
  std::wstring Name;
  TFormValue Value;
  int Line = 0;  // in a text form; 0 otherwise
};

struct TFormObject {
  std::wstring ClassName;
  std::wstring Name;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
  int Line = 0;
};

// The text form: "object Name: Class", "Path = value" lines, nested objects, "end".
std::wstring FormToText(const TFormObject& Object);
// EReadError naming the line for a malformed text.
TFormObject TextToForm(std::wstring_view Text);

class TStream;
// The binary component stream: "TPF0", then the object's class and name, its properties as
// name and typed value, a zero byte, its nested objects and a zero byte.
void WriteFormBinary(TStream& Stream, const TFormObject& Object);
// Reads one record and leaves the stream right after it.
TFormObject ReadFormBinary(TStream& Stream);

}  // namespace platform
