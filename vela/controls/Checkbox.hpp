#pragma once
// The Fluent check box: a glyph box drawn with the icon font, then its text. Three states
// (checked, unchecked, grayed; grayed reachable by clicking only with AllowGrayed), and a
// check mark that draws itself stroke by stroke when the box becomes checked.
#include <memory>
#include <string>

#include "platform/runtime/Timer.hpp"
#include "vela/foundation/Colors.hpp"
#include "vela/controls/Controls.hpp"

namespace vela {

class FXCheckBox : public FXWindowsControl, public FXControl {
  PLATFORM_CLASS(FXCheckBox, FXWindowsControl)

 public:
  explicit FXCheckBox(platform::TComponent* AOwner);
  ~FXCheckBox() override;

  bool IsContainer() override { return false; }
  void UpdateTheme(bool UpdateChildren) override;
  TColor Background() override { return FDrawColors->GetBackGround(); }

  // Checked -> Grayed -> Unchecked -> Checked with AllowGrayed; otherwise between
  // Unchecked and Checked, a grayed box becoming unchecked.
  void Toggle();

  FXCheckBoxState GetState() const { return FState; }
  void SetState(FXCheckBoxState Value);
  // True for every state but Unchecked.
  bool GetChecked() const { return FState != FXCheckBoxState::Unchecked; }
  void SetChecked(bool Value) { SetState(Value ? FXCheckBoxState::Checked : FXCheckBoxState::Unchecked); }
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value);
  int GetTextSpacing() const { return FTextSpacing; }
  void SetTextSpacing(int Value);
  const std::wstring& GetText() const { return FText; }
  void SetText(const std::wstring& Value);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool GetAutomaticCursorPointer() const { return FAutomaticMouseCursor; }
  void SetAutomaticCursorPointer(bool Value) { FAutomaticMouseCursor = Value; }
  bool GetAnimationEnabled() const { return FAnimationEnabled; }
  void SetAnimationEnabled(bool Value) { FAnimationEnabled = Value; }
  // The text font and the glyph font (the box's own; assigning copies).
  platform::TFont* GetFont() const { return FTextFont.get(); }
  void SetFont(platform::TFont* Value) { FTextFont->Assign(Value); }
  platform::TFont* GetIconFont() const { return FIconFont.get(); }
  void SetIconFont(platform::TFont* Value) { FIconFont->Assign(Value); }
  FXColorSets* GetCustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(FXColorSets* Value) { FCustomColors->Assign(Value); }

  const TRect& GetIconRect() const { return IconRect; }
  const TRect& GetTextRect() const { return TextRect; }
  const FXCompleteColorSet& GetDrawColors() const { return *FDrawColors; }
  const FXSingleColorStateSet& GetIconAccentColors() const { return *FIconAccentColors; }
  // 0..100 while the check mark draws itself; 100 otherwise.
  int GetAnimationStatus() const { return FAnimationStatus; }

  // A check button named by its text; its default action toggles it.
  void DescribeAccessible(platform::TAccessibleNode& Node) override;
  bool DialogChar(wchar_t Key) override;
  void MouseMove(platform::TShiftState Shift, int X, int Y) override;
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) override;
  void ScaleBy(int M, int D) override;
  void WndProc(platform::TMessage& Message) override;
  void SetParent(platform::TWinControl* Value) override;

  platform::TNotifyEvent OnChange;

 protected:
  void PaintBuffer() override;
  void InteractionStateChanged(FXControlState AState) override;
  void KeyPress(wchar_t& Key) override;
  void Resize() override;
  void EnabledChanged() override;
  void UpdateFocusRect() override;

 private:
  void UpdateColors();
  void UpdateRects();
  void AnimationTick(platform::TObject* Sender);
  void DrawGlyph(const wchar_t* Glyph, TColor Color, int ExtraPoints = 0);
  void DrawCheckMark(TColor Color);

  TRect IconRect;
  TRect TextRect;
  std::unique_ptr<platform::TFont> FTextFont;
  std::unique_ptr<platform::TFont> FIconFont;
  bool FAllowGrayed = false;
  FXCheckBoxState FState = FXCheckBoxState::Unchecked;
  int FTextSpacing = 6;
  std::unique_ptr<FXColorSets> FCustomColors;
  std::unique_ptr<FXSingleColorStateSet> FIconAccentColors;
  std::wstring FText = L"Fluent Checkbox";
  bool FAutomaticMouseCursor = false;
  std::unique_ptr<FXCompleteColorSet> FDrawColors;
  bool FWordWrap = true;
  bool FAnimationEnabled = true;
  int FAnimationStatus = 100;
  std::unique_ptr<platform::TTimer> FAnimateTimer;
};

}  // namespace vela
