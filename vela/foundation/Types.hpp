/*
 * Declares small value types that drawing and layout code pass around. The enumerations take one
 * byte each and are paired with a PLATFORM_ENUM list of names; FXTextFlag is also combined into
 * the set FXTextFlags. TLine and TGDIColor are plain aggregates, filled by MakeLine and
 * MakeGDIColor or by braces.
 */
#pragma once
// The Fluent library's shared vocabulary: enumerations, the text-flag set, event
// signatures and the small geometry and colour records.
#include <cstdint>
#include <functional>

#include "lumo/foundation/Types.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Set.hpp"
#include "platform/core/TypeInfo.hpp"
#include "platform/core/Types.hpp"

namespace vela {

using platform::TColor;
using platform::TPoint;
using platform::TRect;
using lumo::MakeRoundedRect;
using lumo::TRoundedRect;

// The numbering follows the order written here, and the PLATFORM_ENUM names below stand in the
// same order, so a value inserted or moved has to be changed in both lists.
enum class FXControlState : std::uint8_t { None, Hover, Press };
enum class FXThemeType : std::uint8_t { Redraw, Colorization, AppTheme };
enum class FXDarkSetting : std::uint8_t { Auto, ForceDark, ForceLight };
enum class FXColorType : std::uint8_t { Foreground, Accent, BackGround, Content };
enum class FXIconType : std::uint8_t { Image, BitMap, ImageList, SegoeIcon };
enum class FXDetailType : std::uint8_t { None, Underline, Outline };
enum class FXBackgroundColor : std::uint8_t { Background, Content };
enum class FXButtonKind : std::uint8_t { Normal, Accent, Toggle, Dropdown, Link, Flat };
enum class FXAnimateSelection : std::uint8_t { Instant, Opacity, Linear, Square };
// Checked is 0, so a zero-initialised state reads as checked, and a bool cast to this type comes
// out inverted.
enum class FXCheckBoxState : std::uint8_t { Checked, Unchecked, Grayed };
enum class FXGlassRefreshMode : std::uint8_t { Manual, Timer };
// None is the last value here, not 0 as in FXControlState and FXDetailType; zero-initialising
// gives WallpaperBlurred.
enum class FXBlurVersion : std::uint8_t { WallpaperBlurred, Wallpaper, Screenshot, None };
// Members of a set, not exclusive choices: VerticalCenter and Bottom place wrapped lines, and Auto
// lets ResolveTextFlags decide on WordWrap.
enum class FXTextFlag : std::uint8_t { WordWrap, Top, VerticalCenter, Bottom, Left, Center, Right, NoClip, Auto };
enum class FXDrawLayout : std::uint8_t { Left, Top, Right, Bottom };
enum class FXLayout : std::uint8_t { Beginning, Center, Ending };

// Member names, for published properties and form descriptions.
PLATFORM_ENUM(FXControlState, L"None", L"Hover", L"Press")
PLATFORM_ENUM(FXThemeType, L"Redraw", L"Colorization", L"AppTheme")
PLATFORM_ENUM(FXDarkSetting, L"Auto", L"ForceDark", L"ForceLight")
PLATFORM_ENUM(FXColorType, L"Foreground", L"Accent", L"BackGround", L"Content")
PLATFORM_ENUM(FXIconType, L"Image", L"BitMap", L"ImageList", L"SegoeIcon")
PLATFORM_ENUM(FXDetailType, L"None", L"Underline", L"Outline")
PLATFORM_ENUM(FXBackgroundColor, L"Background", L"Content")
PLATFORM_ENUM(FXButtonKind, L"Normal", L"Accent", L"Toggle", L"Dropdown", L"Link", L"Flat")
PLATFORM_ENUM(FXAnimateSelection, L"Instant", L"Opacity", L"Linear", L"Square")
PLATFORM_ENUM(FXCheckBoxState, L"Checked", L"Unchecked", L"Grayed")
PLATFORM_ENUM(FXGlassRefreshMode, L"Manual", L"Timer")
PLATFORM_ENUM(FXBlurVersion, L"WallpaperBlurred", L"Wallpaper", L"Screenshot", L"None")
PLATFORM_ENUM(FXTextFlag, L"WordWrap", L"Top", L"VerticalCenter", L"Bottom", L"Left", L"Center", L"Right", L"NoClip",
              L"Auto")
PLATFORM_ENUM(FXDrawLayout, L"Left", L"Top", L"Right", L"Bottom")
PLATFORM_ENUM(FXLayout, L"Beginning", L"Center", L"Ending")

using FXTextFlags = platform::Set<FXTextFlag>;

// Events: empty when unassigned, always called with the sender first.
using FXThemeChange =
    std::function<void(platform::TObject* Sender, FXThemeType ThemeChange, bool DarkTheme, TColor Accent)>;
using FXControlOnPaint = std::function<void(platform::TObject* Sender)>;

// A directed line: the end points are kept as given, and Left, Top, Width and Height work out the
// box without reordering them.
struct TLine {
  TPoint Point1;
  TPoint Point2;

  TRect Rect() const;
  std::int32_t Left() const;
  std::int32_t Top() const;
  std::int32_t Width() const;
  std::int32_t Height() const;
  void Offset(std::int32_t DX, std::int32_t DY);
  // Moves Point2 along the line: 100 keeps it, 0 puts it on Point1 (halves to even).
  void ScaleToPercent(double Percent);

  // Compares point by point, so the same line with its ends swapped is not equal.
  friend bool operator==(const TLine&, const TLine&) = default;
};

TLine MakeLine(TPoint P1, TPoint P2);

// The members stand in the order R, G, B, A for brace initialisation, while ToARGB puts A in the
// top byte. The defaults give a fully transparent black.
struct TGDIColor {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t A = 0;

  // 32-bit ARGB as GDI+ takes it.
  std::uint32_t ToARGB() const;
  friend bool operator==(const TGDIColor&, const TGDIColor&) = default;
};

// A system colour index is first replaced by its current RGB value.
TGDIColor MakeGDIColor(TColor Color, std::uint8_t Alpha);

}  // namespace vela
