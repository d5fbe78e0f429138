#pragma once
// The Fluent push button: a rounded body whose colours follow the interaction state with a
// short cross-fade, a text laid out with an optional icon, and six kinds of behaviour
// (plain, accent, toggle, drop-down menu, hyperlink, flat). A temporary state text and icon
// can stand in for the normal ones, a held button can repeat its click, and a click hands
// the button's modal result to its form.
//
//   auto* ok = new FXButton(form);
//   ok->SetParent(form);
//   ok->SetText(L"OK");
//   ok->SetButtonKind(FXButtonKind::Accent);
//   ok->SetModalResult(platform::mrOk);   // a click ends form->ShowModal() with 1
#include <functional>
#include <memory>
#include <string>

#include "lumo/foundation/AliveGuard.hpp"
#include "platform/runtime/MessageBox.hpp"
#include "platform/runtime/Timer.hpp"
#include "vela/controls/Classes.hpp"
#include "vela/foundation/Colors.hpp"
#include "vela/controls/Controls.hpp"

namespace vela {

// SendModal false keeps the click's modal result from the form.
using FXBeforeModalResult = std::function<void(platform::TObject* Sender, bool& SendModal)>;

class FXButton : public FXWindowsControl, public FXControl {
  PLATFORM_CLASS(FXButton, FXWindowsControl)

 public:
  explicit FXButton(platform::TComponent* AOwner);
  ~FXButton() override;

  bool IsContainer() override { return false; }
  void UpdateTheme(bool UpdateChildren) override;
  TColor Background() override { return FDrawColors->GetBackGround(); }

  // The Tag of the first checked button on the parent, in the parent's control order;
  // the button's own Tag when there is none or no parent.
  std::intptr_t GetCheckedTag() const;

  // The text font (the button's own; assigning copies the given font into it).
  platform::TFont* GetFont() const { return FTextFont.get(); }
  void SetFont(platform::TFont* Value) { FTextFont->Assign(Value); }
  FXCompleteColorSets* GetCustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(FXCompleteColorSets* Value) { FCustomColors->Assign(Value); }
  FXColorStateSets* GetCustomButtonColors() const { return FCustomButtonColors.get(); }
  void SetCustomButtonColors(FXColorStateSets* Value) { FCustomButtonColors->Assign(Value); }
  FXIconSelect* GetImage() const { return FImage.get(); }
  void SetImage(FXIconSelect* Value);
  FXIconSelect* GetStateImage() const { return FStateImage.get(); }
  void SetStateImage(FXIconSelect* Value);
  const FXCompleteColorSet& GetDrawColors() const { return *FDrawColors; }
  const FXColorStateSet& GetButtonColors() const { return *FButtonColors; }

  const std::wstring& GetText() const { return FText; }
  void SetText(const std::wstring& Value);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value);
  bool GetShowText() const { return FShowText; }
  void SetShowText(bool Value);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  double GetImageScale() const { return FImageScale; }
  void SetImageScale(double Value);
  FXDrawLayout GetImageLayout() const { return FImageLayout; }
  void SetImageLayout(FXDrawLayout Value);
  FXLayout GetLayoutHorizontal() const { return FHorizLayout; }
  void SetLayoutHorizontal(FXLayout Value);
  FXLayout GetLayoutVertical() const { return FVertLayout; }
  void SetLayoutVertical(FXLayout Value);
  FXButtonKind GetButtonKind() const { return FButtonKind; }
  void SetButtonKind(FXButtonKind Value);
  bool GetAutomaticCursorPointer() const { return FAutomaticMouseCursor; }
  void SetAutomaticCursorPointer(bool Value) { FAutomaticMouseCursor = Value; }
  int GetRoundness() const { return FRoundNess; }
  void SetRoundness(int Value);
  const std::wstring& GetHyperLinkURL() const { return FHyperLinkURL; }
  void SetHyperLinkURL(const std::wstring& Value) { FHyperLinkURL = Value; }
  // Not owned; forgotten when the menu is freed. A drop-down click opens it below the button.
  FXPopupMenu* GetDropDown() const { return FDropDown; }
  void SetDropDown(FXPopupMenu* Value);
  int GetMargin() const { return FMargin; }
  void SetMargin(int Value);
  bool GetRepeatWhenPressed() const { return FRepeatWhenPressed; }
  void SetRepeatWhenPressed(bool Value) { FRepeatWhenPressed = Value; }
  bool GetAnimation() const { return FAnimation; }
  void SetAnimation(bool Value) { FAnimation = Value; }
  FXDetailType GetDetail() const { return FDetail; }
  void SetDetail(FXDetailType Value);
  double GetLineWidth() const { return FLineWidth; }
  void SetLineWidth(double Value);
  const std::wstring& GetStateText() const { return FStateText; }
  void SetStateText(const std::wstring& Value);
  bool GetStateEnabled() const { return FStateEnabled; }
  void SetStateEnabled(bool Value);
  int GetStateDuration() const { return FStateDuration; }
  void SetStateDuration(int Value);
  bool GetAutoStateToggle() const { return FAutoStateToggle; }
  void SetAutoStateToggle(bool Value) { FAutoStateToggle = Value; }
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  bool GetCancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  platform::TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(platform::TModalResult Value) { FModalResult = Value; }

  // Layout results, in client coordinates.
  const TRect& GetDrawRect() const { return DrawRect; }
  const TRect& GetCaptionRect() const { return CaptionRect; }
  const TRect& GetIndicatorRect() const { return IndicatorRect; }
  const TRect& GetImageRect() const { return ImageRect; }
  const TRect& GetTextRect() const { return TheTextRect; }
  FXTextFlags GetTextDrawFlags() const { return FTextDrawFlags; }
  bool GetAnimationRunning() const { return FAnimationRunning; }
  std::uint8_t GetAnimPos() const { return static_cast<std::uint8_t>(FAnimPos); }

  // Its own accelerator ("&Ok": Alt+O) clicks the button.
  bool DialogChar(wchar_t Key) override;
  // A Default button is pressed by Enter from a control that does not take Enter itself.
  bool DialogKey(WORD Key) override;
  void Click() override;
  // A push button (a link, a menu button) named by its text; its default action clicks it.
  void DescribeAccessible(platform::TAccessibleNode& Node) override;
  void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) override;
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) override;
  void ScaleBy(int M, int D) override;
  void WndProc(platform::TMessage& Message) override;
  void SetParent(platform::TWinControl* Value) override;

  platform::TNotifyEvent OnCheck;
  platform::TNotifyEvent OnOpenLink;
  platform::TNotifyEvent OnDropDown;
  FXBeforeModalResult OnBeforeModalResult;

 protected:
  void Notification(platform::TComponent* AComponent, platform::TOperation Operation) override;
  void CreateParams(platform::TCreateParams& Params) override;
  void PaintBuffer() override;
  void InteractionStateChanged(FXControlState AState) override;
  void KeyPress(wchar_t& Key) override;
  // Enter presses the focused button itself, not the default one.
  bool WantsKey(WORD Key) const override;
  void Resize() override;
  void EnabledChanged() override;
  void UpdateFocusRect() override;

 private:
  void UpdateColors();
  void UpdateRects();
  platform::TTimer& StateTimer();
  platform::TTimer& RepeatTimer();
  void StateTimerTick(platform::TObject* Sender);
  void RepeatTimerTick(platform::TObject* Sender);
  const std::wstring& GetDisplayText() const;
  FXIconSelect* GetDisplayImage() const;
  int MeasureTextHeight();
  int MeasureTextWidth();
  void Relayout();
  void StartCrossFade();

  TRect DrawRect;
  TRect CaptionRect;
  TRect IndicatorRect;
  TRect ImageRect;
  TRect TheTextRect;
  std::unique_ptr<platform::TFont> FTextFont;
  std::unique_ptr<FXCompleteColorSets> FCustomColors;
  std::unique_ptr<FXColorStateSets> FCustomButtonColors;
  std::unique_ptr<FXCompleteColorSet> FDrawColors;
  std::unique_ptr<FXColorStateSet> FButtonColors;
  std::wstring FText = L"Button";
  bool FChecked = false;
  bool FWordWrap = true;
  std::unique_ptr<FXIconSelect> FImage;
  double FImageScale = 1.25;
  FXDrawLayout FImageLayout = FXDrawLayout::Left;
  FXLayout FVertLayout = FXLayout::Center;
  FXLayout FHorizLayout = FXLayout::Center;
  bool FAutomaticMouseCursor = true;
  bool FCancel = false;
  bool FDefault = false;
  FXButtonKind FButtonKind = FXButtonKind::Normal;
  FXTextFlags FTextDrawFlags;
  int FRoundNess = 10;
  double FBorderWidth = 1.0;
  // The outline's colour: a standard button's control stroke, else the interior colour.
  TColor FStrokeColor = 0;
  std::wstring FHyperLinkURL;
  FXPopupMenu* FDropDown = nullptr;
  int FMargin = 0;
  std::wstring FStateText = L"Success";
  std::unique_ptr<FXIconSelect> FStateImage;
  bool FStateEnabled = false;
  int FStateDuration = 1000;
  std::unique_ptr<platform::TTimer> FAutoStopState;
  bool FAutoStateToggle = false;
  bool FAnimationRunning = false;
  int FAnimPos = 0;
  std::unique_ptr<platform::TTimer> FAutoRepeat;
  bool FRepeatWhenPressed = false;
  platform::TModalResult FModalResult = platform::mrNone;
  bool FAnimation = true;
  double FLineWidth = 3.0;
  FXDetailType FDetail = FXDetailType::None;
  bool FShowText = true;
  // Cross-fade steps watch this: a button freed mid-fade is not reached again.
  lumo::TAliveGuard<FXButton> FAlive{this};
};

}  // namespace vela
