#pragma once
// The control: a component with bounds inside its parent's client area, alignment with
// margins, anchors, visibility, enabling, colour and font (each optionally the parent's),
// hint, cursor and mouse events. Windowed controls (TWinControl) have a window of their
// own; other controls paint on their parent's surface. Messages reach a control through
// WndProc, windowed or not (Perform), and become the virtual handlers below.
//
//   auto* panel = new TPanel(form);   // the form owns it
//   panel->SetParent(form);           // and shows it
//   panel->SetAlign(TAlign::alClient);
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Accessible.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/core/Geometry.hpp"

namespace platform {

class TWinControl;
class TCustomForm;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
PLATFORM_ENUM(TAlign, L"alNone", L"alTop", L"alBottom", L"alLeft", L"alRight", L"alClient", L"alCustom")
enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
PLATFORM_ENUM(TAnchorKind, L"akLeft", L"akTop", L"akRight", L"akBottom")
using TAnchors = Set<TAnchorKind>;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateFlag>;
enum class TControlStyleFlag {
  csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csParentBackground, csReplicatable, csPannable,
  csDoubleClicks, csSetCaption
};
using TControlStyle = Set<TControlStyleFlag>;
// Cursors: the system's, by the framework's numbers.
using TCursor = int;
constexpr TCursor crDefault = 0, crArrow = -2, crIBeam = -4, crCross = -3, crSizeAll = -22, crHandPoint = -21,
                  crHourGlass = -11, crNo = -18;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// A message as a control sees it; Result is what the window procedure returns.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};
// Framework messages between controls. They lie inside the WM_APP range (0x8000 to 0xBFFF),
// from CM_BASE up: a program's own WM_APP messages stay below CM_BASE.
constexpr UINT CM_BASE = 0xB000;
// Posted by TCustomForm::Release: the form frees itself once the handler that asked returned.
constexpr UINT CM_RELEASE = CM_BASE + 1;
constexpr UINT CM_STYLECHANGED = CM_BASE + 0x51;

// Space kept around an aligned control when AlignWithMargins is on (3 on every side).
class TMargins : public TPersistent {
  PLATFORM_CLASS(TMargins, TPersistent)

 public:
  explicit TMargins(class TControl* Control) : FControl(Control) {}
  void Assign(TPersistent* Source) override;
  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetRight() const { return FRight; }
  int GetBottom() const { return FBottom; }
  void SetLeft(int Value) { Change(FLeft, Value); }
  void SetTop(int Value) { Change(FTop, Value); }
  void SetRight(int Value) { Change(FRight, Value); }
  void SetBottom(int Value) { Change(FBottom, Value); }
  void SetMargins(int Left, int Top, int Right, int Bottom);

 private:
  void Change(int& field, int value);
  TControl* FControl;
  int FLeft = 3, FTop = 3, FRight = 3, FBottom = 3;
};

class TControl : public TComponent {
  PLATFORM_CLASS(TControl, TComponent)

 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* GetParent() const { return FParent; }
  virtual void SetParent(TWinControl* Value);
  // The form this control lies on (the innermost one), or null.
  TCustomForm* GetParentForm() const;

  int GetLeft() const { return FLeft; }
  int GetTop() const { return FTop; }
  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // The area children are laid out in, in this control's coordinates.
  virtual TRect GetClientRect() const { return TRect{0, 0, FWidth, FHeight}; }
  int GetClientWidth() const { return GetClientRect().Width(); }
  int GetClientHeight() const { return GetClientRect().Height(); }
  virtual void SetClientWidth(int Value) { SetWidth(FWidth - GetClientWidth() + Value); }
  virtual void SetClientHeight(int Value) { SetHeight(FHeight - GetClientHeight() + Value); }
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  // Where this control's client origin lies in its parent's client area.
  virtual TPoint GetClientOrigin() const;

  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign Value);
  bool GetAlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool Value);
  TMargins* GetMargins() const { return FMargins.get(); }
  TAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);

  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent (and, for windowed parents, on the screen).
  bool IsShowing() const;
  bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  bool GetParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool GetParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  const std::wstring& GetCaption() const { return FText; }
  void SetCaption(const std::wstring& Value) { SetText(Value); }
  const std::wstring& GetText() const { return FText; }
  void SetText(const std::wstring& Value);
  const std::wstring& GetHint() const { return FHint; }
  void SetHint(const std::wstring& Value) { FHint = Value; }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool GetParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  // The name screen readers give the control in place of the one it describes (a picture's).
  const std::wstring& GetAccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const std::wstring& Value);
  // What screen readers read of the control (Accessible.hpp): its role, name, value, own
  // states and default action, and the parts it draws itself. The framework adds bounds,
  // the states every control has and the child controls. The base is a plain pane.
  virtual void DescribeAccessible(TAccessibleNode& Node);
  // Runs after the control's own description: its user amends it (a page's name and text,
  // a step that is the current one) without a class of its own.
  std::function<void(TControl* Sender, TAccessibleNode& Node)> OnAccessibleDescribe;
  // The control's accessible object, with a reference for the caller.
  IAccessible* AccessibleObject() { return FAccessible.Object(this); }

  TControlStyle GetControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

  virtual void Invalidate();
  // Invalidate and paint at once.
  virtual void Repaint();
  // Paints what is invalid now.
  virtual void Update();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  // Multiplies position, size and font by M / D.
  virtual void ScaleBy(int M, int D);

  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // A mnemonic key reached the form (Alt+Key, or Key alone where nothing takes characters);
  // true when this control acted on it. A control that acts on its own accelerator
  // (a button clicking itself) overrides this; the base takes none.
  virtual bool DialogChar(wchar_t Key);
  // A dialog key (Enter) reached the form from a control that does not take it itself; true
  // when this control acted on it (the default button pressing itself). The base takes none.
  virtual bool DialogKey(WORD Key);
  virtual void WndProc(TMessage& Message);

  // For the window system and parents: the cursor, the hint and the mouse.
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void Click();
  virtual void DblClick();

  // Paints a non-windowed control onto its parent's device context, whose origin is this
  // control's top-left corner and whose clipping is this control's bounds.
  virtual void PaintOn(HDC DC);

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

 protected:
  void Loaded() override;
  virtual void Resize();
  // ScaleBy's part for the control's own bounds; a top-level form scales its client area.
  virtual void ScaleControlBounds(int M, int D);
  virtual void TextChanged() { Invalidate(); }
  virtual void FontChanged();
  virtual void ColorChanged() { Invalidate(); }
  virtual void EnabledChanged() { Invalidate(); }
  virtual void VisibleChanged();
  // A parent's colour, font or hint setting reached this control.
  void ParentColorChanged();
  void ParentFontChanged();
  // Takes the parent's ShowHint when ParentShowHint is on, passing it on to the children.
  void ParentShowHintChanged();
  // Tells the parent to lay its children out again.
  void RequestAlign();
  // Remembers where the anchors hold this control, from its bounds and the parent's size.
  void UpdateAnchorRules();
  // Moves the control after the parent's client area changed size (anchor layout).
  void AnchorTo(int ParentWidth, int ParentHeight);
  bool MouseCapture = false;

 private:
  friend class TWinControl;
  friend class TMargins;
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = TAlign::alNone;
  bool FAlignWithMargins = false;
  std::unique_ptr<TMargins> FMargins;
  TAnchors FAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};
  TRect FAnchorBounds;
  TSize FAnchorParentSize;
  bool FAnchorSet = false;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FAssigningParentFont = false;
  std::wstring FText;
  std::wstring FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  std::wstring FAccessibleName;
  TControlStyle FControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csClickEvents,
                              TControlStyleFlag::csSetCaption, TControlStyleFlag::csDoubleClicks};
  bool FPressed = false;
  // Last, so it is let go first: the object stops answering before anything else goes.
  TAccessibleAnchor FAccessible;
};

// The system's shift state of a mouse message's key flags, with the Alt key.
TShiftState KeysToShiftState(WPARAM Keys);
// The system's cursor for a framework cursor number.
HCURSOR CursorHandle(TCursor Cursor);

}  // namespace platform
