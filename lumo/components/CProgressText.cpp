/*
 * Registers the text overlay's settings as properties and repaints the bar when one changes. The
 * setters all go through Change, which writes the field and then repaints the owner. The object
 * draws nothing itself: it holds the values and CProgress, a friend, can read them directly.
 */
#include "lumo/components/CProgressText.hpp"

#include "lumo/components/CProgress.hpp"
#include "platform/core/ClassBuilder.hpp"

namespace lumo {

// Each last argument equals the field's initial value in the header, so a new default has to be
// entered in both places.
PLATFORM_CLASS_INFO(CProgressText) {
  c.Property(L"CaptionText", &CProgressText::GetCaptionText, &CProgressText::SetCaptionText, std::wstring(L"Loading"));
  c.Property(L"Enabled", &CProgressText::GetEnabled, &CProgressText::SetEnabled, false);
  c.Property(L"IncludePercent", &CProgressText::GetIncludePercent, &CProgressText::SetIncludePercent, true);
  c.Property(L"FitToText", &CProgressText::GetFitToText, &CProgressText::SetFitToText, false);
  c.Color(L"FontColor", &CProgressText::GetFontColor, &CProgressText::SetFontColor, 0x000000u);
  c.Property(L"FontSize", &CProgressText::GetFontSize, &CProgressText::SetFontSize, 8);
  c.Property(L"TextWidthLimit", &CProgressText::GetTextWidthLimit, &CProgressText::SetTextWidthLimit, -2);
  c.Property(L"FontName", &CProgressText::GetFontName, &CProgressText::SetFontName, std::wstring(L"Tahoma"));
}

// Nothing compares the old value with the new one, so each assignment costs a repaint. The
// template is defined here because only the setters below use it.
template <typename T>
void CProgressText::Change(T& Field, const T& Value) {
  Field = Value;
  RepaintProgress(Owner);
}

void CProgressText::SetCaptionText(const std::wstring& Value) { Change(SText, Value); }
void CProgressText::SetEnabled(bool Value) { Change(FSEnable, Value); }
void CProgressText::SetIncludePercent(bool Value) { Change(FIncludePerc, Value); }
void CProgressText::SetFitToText(bool Value) { Change(FFitToTx, Value); }
void CProgressText::SetFontColor(platform::TColor Value) { Change(FTextCol, Value); }
void CProgressText::SetFontSize(int Value) { Change(FTextSz, Value); }
void CProgressText::SetTextWidthLimit(int Value) { Change(FWidLimit, Value); }
void CProgressText::SetFontName(const std::wstring& Value) { Change(FTextNm, Value); }

}  // namespace lumo
