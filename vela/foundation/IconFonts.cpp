/*
 * Tests whether a face really has the icon glyphs and makes the program's embedded icon font
 * available. GDI and GDI+ keep separate sets of private fonts, so the same resource bytes are
 * registered with both, once, on first need. Answers about faces are kept in a map, which a load
 * of the resource empties because a name may resolve differently afterwards.
 */
#include "vela/foundation/IconFonts.hpp"

#include <windows.h>

#include <map>
#include <optional>
#include <string_view>

#include "platform/core/Handle.hpp"
#include "platform/core/Resource.hpp"

namespace vela {

namespace {

const wchar_t* const kFontResource = L"VELAICONS";
// The glyphs that tell an icon font from a text font standing in under its name.
const wchar_t kProbe[] = L"\uE003\uE734";

inline void DeleteMemoryDC(HDC dc) { ::DeleteDC(dc); }
inline void RemoveMemoryFont(HANDLE font) { ::RemoveFontMemResourceEx(font); }
using UniqueMemoryDC = platform::UniqueHandle<HDC, DeleteMemoryDC>;
using UniqueFont = platform::UniqueHandle<HFONT, platform::DeleteGdiObject>;
using UniqueMemoryFont = platform::UniqueHandle<HANDLE, RemoveMemoryFont>;

// GDI substitutes another font for an unknown name, so creating the font proves nothing; the glyph
// lookup decides.
bool HasProbeGlyphs(const std::wstring& Face) {
  LOGFONTW lf{};
  lf.lfHeight = -32;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Copies at most 31 characters; the zeroed structure supplies the terminator.
  Face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  const UniqueFont font(::CreateFontIndirectW(&lf));
  const UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
  if (!font || !dc) return false;
  const HGDIOBJ old = ::SelectObject(dc.get(), font.get());
  WORD glyphs[2] = {};
  const DWORD found = ::GetGlyphIndicesW(dc.get(), kProbe, 2, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
  ::SelectObject(dc.get(), old);
  // A missing glyph is marked 0xFFFF, and a failed call returns something other than 2.
  return found == 2 && glyphs[0] != 0xFFFF && glyphs[1] != 0xFFFF;
}

std::map<std::wstring, bool>& InstalledFaces() {
  static std::map<std::wstring, bool> faces;
  return faces;
}

struct TLoadedFont {
  UniqueMemoryFont Gdi;
  std::unique_ptr<Gdiplus::PrivateFontCollection> Collection;
};

// Built on first use; the resource's memory lives as long as the program, as both loads need.
TLoadedFont& LoadedFont() {
  // Runs once whatever the outcome: a missing resource leaves both members empty and is not looked
  // up again.
  static TLoadedFont loaded = [] {
    TLoadedFont font;
    const std::optional<std::string_view> data = platform::FindResourceData(nullptr, kFontResource, RT_RCDATA);
    if (!data || data->empty()) return font;
    // Both loads take the memory as it is (they only read it).
    void* bytes = const_cast<char*>(data->data());
    const DWORD size = static_cast<DWORD>(data->size());
    DWORD count = 0;
    font.Gdi.reset(::AddFontMemResourceEx(bytes, size, nullptr, &count));
    platform::EnsureGdiPlus();
    font.Collection = std::make_unique<Gdiplus::PrivateFontCollection>();
    if (font.Collection->AddMemoryFont(bytes, static_cast<INT>(size)) != Gdiplus::Ok) font.Collection.reset();
    InstalledFaces().clear();
    return font;
  }();
  return loaded;
}

}  // namespace

bool IsIconFontInstalled(const std::wstring& Face) {
  if (Face.empty()) return false;
  auto& faces = InstalledFaces();
  const auto known = faces.find(Face);
  if (known != faces.end()) return known->second;
  return faces[Face] = HasProbeGlyphs(Face);
}

bool LoadFallbackIconFont() { return static_cast<bool>(LoadedFont().Gdi); }

std::unique_ptr<Gdiplus::FontFamily> CreateIconFontFamily(const std::wstring& Face) {
  platform::EnsureGdiPlus();
  // The embedded family is private to its collection, so it must be looked up there; the static
  // TLoadedFont keeps that collection alive for the family.
  if (Face == FallbackIconFont) {
    const TLoadedFont& loaded = LoadedFont();
    if (!loaded.Collection) return nullptr;
    auto family = std::make_unique<Gdiplus::FontFamily>(Face.c_str(), loaded.Collection.get());
    // GDI+ constructors report failure through the status, so it is checked here and turned into
    // null.
    return family->GetLastStatus() == Gdiplus::Ok ? std::move(family) : nullptr;
  }
  auto family = std::make_unique<Gdiplus::FontFamily>(Face.c_str());
  return family->GetLastStatus() == Gdiplus::Ok ? std::move(family) : nullptr;
}

}  // namespace vela
