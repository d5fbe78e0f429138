#include "platform/system/IniFile.hpp"

#include <windows.h>

#include <cwctype>

#include "platform/core/Handle.hpp"
#include "platform/core/TextEncoding.hpp"
#include "platform/system/Files.hpp"

namespace platform {
namespace {

// The profile API's longest value: its callers' 2048-character buffers.
constexpr std::size_t kMaxValue = 2047;

// Ctrl+Z, the old end-of-file mark, counts as a blank as well.
bool IsBlank(wchar_t c) { return std::iswspace(c) || c == 0x1a; }

std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Ordinal comparison does not depend on the user's locale, so a key matches the same way on every
// system.
bool SameName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::string ReadBytes(const std::wstring& fileName) {
  // Sharing read, write and delete lets other programs keep using the file while it is read here.
  UniqueFileHandle file(CreateFileW(ToLongPath(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // ReadFile takes a 32-bit count, so a file too large for one call is treated like one that
  // cannot be opened.
  if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > MAXDWORD) return {};
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() && !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) return {};
  // Fewer bytes may arrive than the size promised, for example when the file was shortened in
  // between.
  bytes.resize(read);
  return bytes;
}

std::wstring Decoded(const std::string& bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool big = starts("\xFE\xFF");
    std::wstring text;
    text.reserve(bytes.size() / 2);
    // Starts behind the two-byte mark and stops before an odd last byte, which cannot form a
    // character.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(bytes[i + (big ? 1 : 0)]);
      const auto hi = static_cast<unsigned char>(bytes[i + (big ? 0 : 1)]);
      // The bytes 00 41 in big-endian order give lo 0x41 and hi 0x00, the letter A; little-endian
      // files store the same letter as 41 00.
      text.push_back(static_cast<wchar_t>(lo | hi << 8));
    }
    return text;
  }
  if (starts("\xEF\xBB\xBF")) return FromUtf8(std::string_view(bytes).substr(3));
  // The first call only measures. An empty input gives length 0 and so an empty text.
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(length, L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
  return text;
}

}  // namespace

TIniFile::TIniFile(std::wstring fileName) : FFileName(std::move(fileName)) {
  // Keys before the first section header belong to a section without a name.
  FSections.push_back({});
  FBytes = ReadBytes(FFileName);
  const std::wstring text = Decoded(FBytes);
  const std::wstring_view all(text);
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = std::min(all.find(L'\n', start), all.size());
    const std::wstring_view line = Trimmed(all.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    if (line.front() == L'[') {
      // A header without its "]" names no section: the keys after it stay where they were.
      if (const std::size_t close = line.rfind(L']'); close != std::wstring_view::npos)
        FSections.push_back({std::wstring(Trimmed(line.substr(1, close - 1))), {}});
      continue;
    }
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos) {
      FSections.back().Keys.emplace_back(std::wstring(line), std::nullopt);
      continue;
    }
    FSections.back().Keys.emplace_back(std::wstring(Trimmed(line.substr(0, equals))),
                                       std::wstring(Trimmed(line.substr(equals + 1))));
  }
}

std::wstring TIniFile::ReadString(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& fallback) const {
  const std::wstring_view sectionName = Trimmed(section), keyName = Trimmed(key);
  const std::optional<std::wstring>* found = nullptr;
  // Only the first section of a name is looked in.
  for (const TSection& candidate : FSections) {
    if (!SameName(candidate.Name, sectionName)) continue;
    for (const auto& [name, value] : candidate.Keys)
      if (SameName(name, keyName)) {
        found = &value;
        break;
      }
    break;
  }
  // Reached for a missing section, a missing key and a key without "=". The fallback loses
  // trailing spaces but keeps leading ones and its quotes.
  if (!found || !*found) {
    std::wstring value = fallback;
    while (!value.empty() && value.back() == L' ') value.pop_back();
    return value.substr(0, kMaxValue);
  }
  std::wstring_view value = **found;
  // Takes off one pair only, and the size check keeps a lone quote as it is. The cut to kMaxValue
  // comes afterwards, so the quotes do not count towards it.
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::wstring(value.substr(0, kMaxValue));
}

int TIniFile::ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const {
  int value;
  // The empty fallback never parses as a number, so a missing key and a malformed value both lead
  // to the caller's fallback.
  return TryStrToInt(ReadString(section, key, L""), value) ? value : fallback;
}

bool TIniFile::ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const {
  // The fallback travels as 1 or 0 through the integer reader, so no separate check for a missing
  // key is needed.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

}  // namespace platform
