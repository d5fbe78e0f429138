#pragma once
// The windowed control: a window of its own, made when first needed (or when its parent's
// is made), holding child controls in order. It lays them out by Align (with margins) and
// Anchors, paints itself and its non-windowed children off-screen and copies the result (no
// flicker), routes mouse input to the non-windowed child under the mouse, keeps the Tab
// order and the focus, and turns window messages into virtual handlers.
#include <windows.h>

#include <vector>

#include "platform/ui/Control.hpp"
#include "platform/core/Handle.hpp"
#include "platform/runtime/UtilityWindow.hpp"

namespace platform {

class TCanvas;

struct TCreateParams {
  std::wstring Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  UINT ClassStyle = CS_DBLCLKS;
  std::wstring ClassName = L"PlatformControl";
};

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;

class TWinControl : public TControl {
  PLATFORM_CLASS(TWinControl, TControl)

 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  HWND GetHandle();
  bool HandleAllocated() const { return static_cast<bool>(FHandle); }
  void HandleNeeded() { GetHandle(); }
  // The control of a window made by the framework, or null.
  static TWinControl* FromHandle(HWND Window);

  int GetControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* GetControl(int Index) const { return FControls.at(Index); }
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  // The topmost visible child at a client point (non-windowed children only when !AllowWindowed).
  TControl* ControlAtPos(TPoint P, bool AllowDisabled = false, bool AllowWindowed = false) const;
  bool ContainsControl(const TControl* Control) const;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetVisible(bool Value) override;
  void SetEnabled(bool Value) override;
  void Invalidate() override;
  void Repaint() override;
  void Update() override;
  void ScaleBy(int M, int D) override;
  // Lays the children out by Align and Anchors; while disabled (nested), nothing moves.
  void Realign();
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();

  int GetTabOrder() const;
  void SetTabOrder(int Value);
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  // A control disabled while it held the focus (a button busy with its click) lost it to
  // none; enabled again in the active window, it takes it back.
  void RegainFocus();
  // The children in Tab order, windowed ones only.
  std::vector<TWinControl*> GetTabOrderList() const;
  // The next control after Current in the Tab order of this control's tree; null when none.
  TWinControl* FindNextControl(TWinControl* Current, bool GoForward, bool CheckTabStop, bool CheckParent) const;
  void SelectNext(TWinControl* Current, bool GoForward, bool CheckTabStop);
  // Whether the window shows the keyboard cue (UISF_HIDEFOCUS: focus lines, UISF_HIDEACCEL:
  // accelerator underlines): hidden in a new window until the keyboard is used there.
  bool KeyboardCuesShown(WORD Cue);
  // Offers a mnemonic key to the visible, enabled children.
  bool DialogChar(wchar_t Key) override;
  // Offers a dialog key (Enter) to the visible, enabled children.
  bool DialogKey(WORD Key) override;

  bool GetDoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  bool GetParentBackground() const { return GetControlStyle().Contains(TControlStyleFlag::csParentBackground); }
  void SetParentBackground(bool Value);
  // Draws this control (background, own painting, non-windowed children) onto a device
  // context whose origin is this control's client origin.
  void PaintTo(HDC DC);
  // Draws what this control shows behind Child (itself and the non-windowed children before it).
  void PaintBackgroundFor(TControl* Child, HDC DC);

  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void RecreateWnd();
  // The window exists; the children's windows come next.
  virtual void CreateHandle();
  // Fills the background (unless opaque) and paints the control itself; the base only fills.
  virtual void PaintWindow(HDC DC);
  virtual void PaintBackground(HDC DC);
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(wchar_t& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // Whether the control takes this key itself instead of the Tab navigation (Tab) or the
  // form's default button (Enter).
  virtual bool WantsKey(WORD Key) const;
  // Whether typed characters are the control's input (an edit), so that plain letters are
  // no mnemonics while it has the focus; Alt+letter always is one.
  virtual bool WantsChars() const;
  void TextChanged() override;
  void VisibleChanged() override;
  void ColorChanged() override;
  void FontChanged() override;
  void Loaded() override;
  void GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) override;

 private:
  friend class TControl;
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
  void WMPaint(TMessage& Message);
  void MouseMessage(TMessage& Message);
  void KeyMessage(TMessage& Message);
  void UIStateMessage(TMessage& Message);
  void UpdateShowing();
  void UpdateBounds();
  void TrackMouseControl(TControl* Control);
  TWinControl* DialogRoot();

  UniqueWindow FHandle;
  std::vector<TControl*> FControls;
  int FAlignLevel = 0;
  bool FRealignPending = false;
  bool FAligning = false;
  bool FTabStop = false;
  int FTabOrderValue = -1;
  bool FDoubleBuffered = true;
  bool FDestroyingHandle = false;
  TControl* FCaptureControl = nullptr;
  TSize FClientSizeAtAlign;
  // UISF_HIDEFOCUS and UISF_HIDEACCEL while the keyboard has not been used in the window.
  WORD FUIState = UISF_HIDEFOCUS | UISF_HIDEACCEL;
};

// The control under the mouse, for enter and leave; null when the mouse is elsewhere.
TControl* MouseControl();
void ForgetMouseControl(TControl* Control);

}  // namespace platform
