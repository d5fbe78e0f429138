#pragma once
// The progress bar's text overlay: a caption centred on the bar, trimmed to a width and
// followed by the percentage, in its own font. Every setter repaints the bar.
#include <string>

#include "lumo/foundation/Components.hpp"
#include "platform/core/Types.hpp"

namespace lumo {

class CProgressText : public TMPersistent {
  PLATFORM_CLASS(CProgressText, TMPersistent)

 public:
  explicit CProgressText(platform::TPersistent* AOwner) : TMPersistent(AOwner) {}

  const std::wstring& GetCaptionText() const { return SText; }
  void SetCaptionText(const std::wstring& Value);
  bool GetEnabled() const { return FSEnable; }
  void SetEnabled(bool Value);
  bool GetIncludePercent() const { return FIncludePerc; }
  void SetIncludePercent(bool Value);
  // The bar takes the width of its text (in the bar's own font) plus 25.
  bool GetFitToText() const { return FFitToTx; }
  void SetFitToText(bool Value);
  platform::TColor GetFontColor() const { return FTextCol; }
  void SetFontColor(platform::TColor Value);
  // Points.
  int GetFontSize() const { return FTextSz; }
  void SetFontSize(int Value);
  // A positive pixel limit, -2 for the bar's width, anything else for no trimming.
  int GetTextWidthLimit() const { return FWidLimit; }
  void SetTextWidthLimit(int Value);
  const std::wstring& GetFontName() const { return FTextNm; }
  void SetFontName(const std::wstring& Value);

 private:
  friend class CProgress;
  template <typename T>
  void Change(T& Field, const T& Value);

  std::wstring SText = L"Loading";
  bool FSEnable = false;
  bool FIncludePerc = true;
  bool FFitToTx = false;
  platform::TColor FTextCol = 0x000000;
  int FTextSz = 8;
  int FWidLimit = -2;
  std::wstring FTextNm = L"Tahoma";
};

}  // namespace lumo
