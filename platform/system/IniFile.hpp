#pragma once
// Profile (INI) file reader that reads the file once and answers as the system's profile API
// does: sections and keys match without regard to case, blanks around names and values are
// dropped, a value in matching quotes loses them, the first section and key of a name win,
// values are at most 2047 characters. Reads UTF-16 and UTF-8 with a byte-order mark and the
// system's ANSI code page without one, also behind a path longer than MAX_PATH. A file that
// cannot be read has no keys.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/IntegerText.hpp"

namespace platform {

class TIniFile {
 public:
  explicit TIniFile(std::wstring fileName);
  const std::wstring& GetFileName() const { return FFileName; }
  // The file's bytes as they were read, the ones every value comes from.
  const std::string& GetBytes() const { return FBytes; }
  std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const;
  // A decimal or "0x" hexadecimal integer; anything else gives the fallback.
  int ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const;
  // An integer other than 0 is true; a value that is no integer gives the fallback.
  bool ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const;

 private:
  struct TSection {
    std::wstring Name;
    // A line without "=" is a key without a value, which reads as missing.
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> Keys;
  };
  std::wstring FFileName;
  std::string FBytes;
  std::vector<TSection> FSections;
};

}  // namespace platform
