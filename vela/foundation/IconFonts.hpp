#pragma once
// The icon font faces the controls draw their glyphs with. A face counts as installed only
// when its font really has the icon glyphs: a system that lacks the Segoe icon fonts (or maps
// their names onto a text font) would otherwise draw empty boxes. For that case the program
// carries its own small icon font as the RCDATA resource "VELAICONS", which is loaded
// privately for GDI and for GDI+.
#include <memory>
#include <string>

#include "platform/graphics/GdiPlus.hpp"

namespace vela {

// The family name of the program's own icon font.
inline const wchar_t* const FallbackIconFont = L"Vela Icons";

// Whether GDI draws Face with the icon glyphs (it has the check box and the star glyphs).
bool IsIconFontInstalled(const std::wstring& Face);

// Loads the program's own icon font once, for GDI and GDI+; false when the program carries
// none. It stays loaded until the process ends.
bool LoadFallbackIconFont();

// A GDI+ family for an icon face: the program's own font from its private collection, or an
// installed family; null when GDI+ knows neither.
std::unique_ptr<Gdiplus::FontFamily> CreateIconFontFamily(const std::wstring& Face);

}  // namespace vela
