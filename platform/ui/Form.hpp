#pragma once
// The form: a top-level window (or one parented inside another form) with a border style,
// border icons, a position rule, alpha blending, a window state, size constraints, modal
// showing with a modal result, a close query, and a custom title bar that gives the caption
// area to a hosted title-bar panel, which paints it in the title bar's twelve colour slots.
#include "platform/runtime/MessageBox.hpp"
#include "platform/ui/TitleBarColors.hpp"
#include "platform/ui/WinControl.hpp"

namespace platform {

class TCustomTitleBarPanel;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
PLATFORM_ENUM(TFormBorderStyle, L"bsNone", L"bsSingle", L"bsSizeable", L"bsDialog", L"bsToolWindow", L"bsSizeToolWin")
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
PLATFORM_ENUM(TBorderIcon, L"biSystemMenu", L"biMinimize", L"biMaximize", L"biHelp")
using TBorderIcons = Set<TBorderIcon>;
enum class TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
PLATFORM_ENUM(TPosition, L"poDesigned", L"poDefault", L"poDefaultPosOnly", L"poDefaultSizeOnly", L"poScreenCenter",
              L"poDesktopCenter", L"poMainFormCenter", L"poOwnerFormCenter")
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
PLATFORM_ENUM(TWindowState, L"wsNormal", L"wsMinimized", L"wsMaximized")
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Limits of a form's outer size, whether the user drags it or the program sets it; 0 is no
// limit. The setters apply a new limit to the form at once.
class TSizeConstraints : public TPersistent {
  PLATFORM_CLASS(TSizeConstraints, TPersistent)

 public:
  explicit TSizeConstraints(class TCustomForm* Form = nullptr) : FForm(Form) {}
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
  int GetMinWidth() const { return MinWidth; }
  int GetMinHeight() const { return MinHeight; }
  int GetMaxWidth() const { return MaxWidth; }
  int GetMaxHeight() const { return MaxHeight; }
  void SetMinWidth(int V) { MinWidth = V; Changed(); }
  void SetMinHeight(int V) { MinHeight = V; Changed(); }
  void SetMaxWidth(int V) { MaxWidth = V; Changed(); }
  void SetMaxHeight(int V) { MaxHeight = V; Changed(); }
  // A width or height held within the limits.
  int ConstrainWidth(int Width) const;
  int ConstrainHeight(int Height) const;

 private:
  void Changed();
  TCustomForm* FForm;
};

// The custom title bar: while Enabled the caption area belongs to the form's client area and
// the hosted Control (a title-bar panel, aligned to the top) paints it in these colours.
class TTitleBar : public TPersistent, public TTitleBarColors {
  PLATFORM_CLASS(TTitleBar, TPersistent)

 public:
  explicit TTitleBar(class TCustomForm* Form) : FForm(Form) {}
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int GetHeight() const { return FHeight; }
  void SetHeight(int Value);
  TCustomTitleBarPanel* GetControl() const { return FControl; }
  void SetControl(TCustomTitleBarPanel* Value);
  bool SystemButtons = true;
  bool SystemColors = true;
  bool SystemHeight = true;
  bool ShowCaption = true;
  bool GetSystemButtons() const { return SystemButtons; }
  void SetSystemButtons(bool V) { SystemButtons = V; Changed(); }
  bool GetSystemColors() const { return SystemColors; }
  void SetSystemColors(bool V) { SystemColors = V; Changed(); }
  bool GetSystemHeight() const { return SystemHeight; }
  void SetSystemHeight(bool V) { SystemHeight = V; }
  bool GetShowCaption() const { return ShowCaption; }
  void SetShowCaption(bool V) { ShowCaption = V; Changed(); }

  // The twelve colour slots (inherited) apply when SystemColors is off. SetColors sets them
  // all and repaints; after setting single slots, Changed repaints.
  void SetColors(const TTitleBarColors& Value);
  void Changed();

 private:
  TCustomForm* FForm;
  bool FEnabled = false;
  int FHeight = 30;
  TCustomTitleBarPanel* FControl = nullptr;
};

class TCustomForm : public TWinControl {
  PLATFORM_CLASS(TCustomForm, TWinControl)

 public:
  // A form without a description; a derived form reads its own description in its constructor.
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  // Runs OnCreate once; the application's CreateForm calls it after the constructor.
  void AfterConstruction();

  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons GetBorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TPosition GetPosition() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  bool GetAlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  std::uint8_t GetAlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(std::uint8_t Value);
  TWindowState GetWindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
  TTitleBar* GetCustomTitleBar() const { return FTitleBar.get(); }

  // Holds the size within the Constraints.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TRect GetClientRect() const override;
  void SetClientWidth(int Value) override;
  void SetClientHeight(int Value) override;
  TPoint GetClientOrigin() const override;
  void SetVisible(bool Value) override;
  void SetParent(TWinControl* Value) override;

  // Shows the form and waits, handling messages, until ModalResult is set; returns it.
  TModalResult ShowModal();
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool IsModal() const { return FModal; }
  void Close();
  virtual bool CloseQuery();
  bool GetActive() const { return FActive; }
  TWinControl* GetActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Value);
  // Records the focused control without moving the focus (the control got it already).
  void SetActiveControlQuiet(TWinControl* Value) { FActiveControl = Value; }
  // Frees the form once the messages queued before it have been handled.
  void Release();

  void WndProc(TMessage& Message) override;
  void DescribeAccessible(TAccessibleNode& Node) override;
  // The DPI the form is laid out for: designed at 96, then that of its monitor
  // (FormScaling.cpp).
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  // Scales a top-level form from its DPI to that of the monitor it opens on; nothing
  // changes at the same DPI.
  void ScaleToMonitor();
  // Scales the form from its DPI to Dpi (the monitor's where the form opens, known before
  // the form is placed there).
  void ScaleToDpi(int Dpi);

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  virtual void DoCreate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  void GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) override;
  void Loaded() override;
  void ScaleControlBounds(int M, int D) override;

 private:
  // The system moved the form to a monitor of another DPI: it takes the suggested bounds.
  void DpiChanged(TMessage& Message);
  friend class TTitleBar;
  void ApplyPosition();
  void ApplyLayered();
  // Has the system measure the frame again (after the title bar or the style changed).
  void ApplyFrame();
  TRect FrameInsets() const;
  bool CustomCaption() const;

  TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
  TBorderIcons FBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  TPosition FPosition = TPosition::poDefaultPosOnly;
  bool FAlphaBlend = false;
  std::uint8_t FAlphaBlendValue = 255;
  TWindowState FWindowState = TWindowState::wsNormal;
  std::unique_ptr<TSizeConstraints> FConstraints;
  std::unique_ptr<TTitleBar> FTitleBar;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FActive = false;
  bool FCreated = false;
  bool FPositioned = false;
  TWinControl* FActiveControl = nullptr;
  int FPixelsPerInch = 96;
};

class TForm : public TCustomForm {
  PLATFORM_CLASS(TForm, TCustomForm)

 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

}  // namespace platform
