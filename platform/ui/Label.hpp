#pragma once
// The label: a caption painted on its parent, sized to its text (AutoSize), wrapped to its
// width (WordWrap), placed by Alignment and Layout, on its Color unless Transparent; an "&"
// underlines the next letter (ShowAccelChar), "&&" shows one ampersand; that letter's key
// gives the focus to FocusControl.
#include "platform/ui/GraphicControl.hpp"

namespace platform {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
PLATFORM_ENUM(TAlignment, L"taLeftJustify", L"taRightJustify", L"taCenter")
enum class TTextLayout { tlTop, tlCenter, tlBottom };
PLATFORM_ENUM(TTextLayout, L"tlTop", L"tlCenter", L"tlBottom")

class TCustomLabel : public TGraphicControl {
  PLATFORM_CLASS(TCustomLabel, TGraphicControl)

 public:
  explicit TCustomLabel(TComponent* AOwner);

  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout GetLayout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  bool DialogChar(wchar_t Key) override;
  void DescribeAccessible(TAccessibleNode& Node) override;
  // Sizes the label to its text (keeping the width when word-wrapping).
  void AdjustBounds();

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Draws the caption into Rect with the label's format (CalcRect only measures).
  void DoDrawText(TCanvas& Canvas, TRect& Rect, bool CalcRect);

 private:
  bool FAutoSize = true;
  bool FWordWrap = false;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TTextLayout FLayout = TTextLayout::tlTop;
  bool FTransparent = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  PLATFORM_CLASS(TLabel, TCustomLabel)

 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

}  // namespace platform
