#pragma once
// Profile (INI) file reader over the system's profile API: sections and keys match without
// regard to case, blanks around a value are dropped, values are at most 2047 characters.
// Reads the system's ANSI code page and UTF-16 LE with a byte-order mark.
#include <string>

#include "platform/system/IntegerText.hpp"

namespace platform {

class TIniFile {
 public:
  explicit TIniFile(std::wstring fileName);
  const std::wstring& GetFileName() const { return FFileName; }
  std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const;
  // A decimal or "0x" hexadecimal integer; anything else gives the fallback.
  int ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const;
  // An integer other than 0 is true; a value that is no integer gives the fallback.
  bool ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const;

 private:
  std::wstring FFileName;
  std::wstring FFullPath;
};

}  // namespace platform
