/*
 * Declares a container that holds its bevel and caption settings and overrides client area,
 * painting and resizing to apply them. TPanel adds a class identity and a constructor; its
 * behaviour comes from TCustomPanel.
 */
#pragma once
// The panel: a container with bevels, a centred caption (ShowCaption), its colour or its
// parent's background (ParentBackground), repainted whole on resize when FullRepaint.
#include "platform/ui/CustomControl.hpp"
#include "platform/ui/Label.hpp"

namespace platform {

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
// The strings stand in the order of the enumerators, so a new value needs its name at the same
// position.
PLATFORM_ENUM(TPanelBevel, L"bvNone", L"bvLowered", L"bvRaised", L"bvSpace")
enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
PLATFORM_ENUM(TBevelKind, L"bkNone", L"bkTile", L"bkSoft", L"bkFlat")

class TCustomPanel : public TCustomControl {
  PLATFORM_CLASS(TCustomPanel, TCustomControl)

 public:
  explicit TCustomPanel(TComponent* AOwner);

  TPanelBevel GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel Value);
  TPanelBevel GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel Value);
  int GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  TBevelKind GetBevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind Value);
  bool GetShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool GetFullRepaint() const { return FFullRepaint; }
  // Needs no layout or repaint of its own: Resize reads the flag, so a change takes effect at the
  // next resize.
  void SetFullRepaint(bool Value) { FFullRepaint = Value; }
  TRect GetClientRect() const override;

 protected:
  void Paint() override;
  void Resize() override;

 private:
  // These starting values match the defaults given to the property registration in Panel.cpp;
  // change both places together.
  TPanelBevel FBevelInner = TPanelBevel::bvNone;
  TPanelBevel FBevelOuter = TPanelBevel::bvRaised;
  int FBevelWidth = 1;
  TBevelKind FBevelKind = TBevelKind::bkNone;
  bool FShowCaption = true;
  TAlignment FAlignment = TAlignment::taCenter;
  bool FFullRepaint = true;
};

class TPanel : public TCustomPanel {
  PLATFORM_CLASS(TPanel, TCustomPanel)

 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

}  // namespace platform
