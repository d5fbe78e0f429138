#pragma once
// The Fluent window: a theme-coloured background that fades on theme changes, a custom
// title bar in the theme's colours, slight translucency (mica), a dimming overlay (smoke),
// full screen, and the FXControl interface through which the theme manager reaches it and
// it reaches every themed component it owns.
#include <memory>

#include "platform/ui/Form.hpp"
#include "lumo/foundation/AliveGuard.hpp"
#include "platform/ui/TitleBarPanel.hpp"
#include "vela/foundation/Colors.hpp"
#include "vela/foundation/ThemedControl.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXPopupMenu;

using FXFormProcedure = platform::TNotifyEvent;

class FXForm : public platform::TForm, public FXControl {
  PLATFORM_CLASS(FXForm, TForm)

 public:
  explicit FXForm(platform::TComponent* aOwner);
  FXForm(platform::TComponent* aOwner, [[maybe_unused]] int Dummy) : FXForm(aOwner) {}
  ~FXForm() override;

  bool IsContainer() override { return true; }
  void UpdateTheme(bool UpdateChildren) override;
  TColor Background() override { return FDrawColors->GetBackGround(); }

  bool GetMicaEffect() const { return FMicaEffect; }
  void SetMicaEffect(bool Value);
  bool GetSmokeEffect() const { return FSmokeEffect; }
  void SetSmokeEffect(bool Value);
  FXColorSets* GetCustomColors() const { return FCustomColors.get(); }
  bool GetAllowThemeChangeAnimation() const { return FAllowThemeChangeAnim; }
  void SetAllowThemeChangeAnimation(bool Value) { FAllowThemeChangeAnim = Value; }
  bool GetFullScreen() const { return FFullScreen; }
  void SetFullScreen(bool Value);
  const FXColorSet& GetDrawColors() const { return *FDrawColors; }
  platform::TForm* GetSmoke() const { return Smoke.get(); }
  platform::TCustomTitleBarPanel* GetTitleBarPanel() const { return TTlCtrl; }

  void SetBoundsRect(const TRect& Bounds) { SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height()); }
  bool IsResizable() const;
  // Height of the last title-bar panel among the direct children; 0 without one.
  int GetTitlebarHeight() const;

  // Not owned; a right click on the form itself opens it at the cursor.
  FXPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(FXPopupMenu* Value) { FPopupMenu = Value; }

  void WndProc(platform::TMessage& Message) override;
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) override;

  FXFormProcedure OnMove;
  FXThemeChange OnThemeChange;

 protected:
  void DoShow() override;
  void Loaded() override;

 private:
  void InitForm();
  // The first title-bar panel among the direct children other than Except, or null.
  platform::TCustomTitleBarPanel* FirstTitleBarPanel(const platform::TControl* Except) const;
  // Makes TTlCtrl the custom title bar's hosted control, at its own height.
  void HostTitleBarPanel();
  void CreateSmokeForm();
  void ApplyColor(TColor Color);

  std::unique_ptr<FXColorSets> FCustomColors;
  std::unique_ptr<FXColorSet> FDrawColors;
  bool FFullScreen = false;
  TRect FRestoredPosition;
  platform::TFormBorderStyle FRestoredBorder = platform::TFormBorderStyle::bsSizeable;
  bool FMicaEffect = false;
  bool FSmokeEffect = false;
  bool FAllowThemeChangeAnim = true;
  bool FTitlebarInitialized = false;
  bool FEnableTitlebar = false;
  platform::TCustomTitleBarPanel* TTlCtrl = nullptr;
  // The panel InitForm made when the form had none (owned by the form), until one is designed.
  platform::TCustomTitleBarPanel* FMadeTitleBarPanel = nullptr;
  std::unique_ptr<platform::TForm> Smoke;
  // Fades watch this, so a step that arrives after the form is gone does nothing.
  lumo::TAliveGuard<FXForm> FAlive{this};
  FXPopupMenu* FPopupMenu = nullptr;
};

}  // namespace vela
