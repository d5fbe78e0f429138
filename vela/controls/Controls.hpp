#pragma once
// The buffered bases of the Fluent controls. A control renders its whole appearance,
// background included, into its own bitmap whenever it is invalidated; a screen paint only
// copies that bitmap. The background is the parent's theme colour plus the buffers of the
// Fluent siblings created before it that lie underneath, so controls look transparent, and
// after painting a control has the transparent controls created after it over it re-render.
#include <cstdint>
#include <memory>

#include "platform/graphics/Bitmap.hpp"
#include "platform/ui/CustomControl.hpp"
#include "platform/ui/GraphicControl.hpp"
#include "vela/foundation/ThemedControl.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

enum class FXMnemonics : std::uint8_t;

class FXPopupMenu;
class FXFocusRing;

class FXCustomControl : public platform::TCustomControl {
  PLATFORM_CLASS(FXCustomControl, TCustomControl)

 public:
  explicit FXCustomControl(platform::TComponent* AOwner) : TCustomControl(AOwner) {}
};

class FXWindowsControl : public FXCustomControl {
  PLATFORM_CLASS(FXWindowsControl, FXCustomControl)

 public:
  explicit FXWindowsControl(platform::TComponent* AOwner);
  ~FXWindowsControl() override;

  // Re-renders the buffer (when the control has a parent) besides invalidating the window.
  void Invalidate() override;
  platform::TCanvas& GetBufferCanvas() { return FBuffer->GetCanvas(); }
  platform::TBitmap& GetBuffer() { return *FBuffer; }
  platform::TBitmap& GetBackgroundBitmap() { return *FBackground; }
  // The parent's Background when the parent is themed, otherwise Default.
  TColor GetParentBackgroundColor(TColor Default) const;
  void InvalidateControlsAbove();
  void SetState(FXControlState AState, bool Force = false, bool KeepPrevious = true);
  FXControlState GetInteraction() const { return FInteraction; }
  FXControlState GetPreviousInteraction() const { return FPreviousInteraction; }

  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  std::uint8_t GetOpacity() const { return FOpacity; }
  void SetOpacity(std::uint8_t Value);
  // Not owned; the popup menu classes open it on a right click.
  FXPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(FXPopupMenu* Value) { FPopupMenu = Value; }

  bool IsFocusLineVisible() const;
  bool Creating() const { return !FCreated; }
  const TRect& GetFocusRect() const { return FFocusRect; }

  void WndProc(platform::TMessage& Message) override;
  void Notification(platform::TComponent* AComponent, platform::TOperation Operation) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) override;
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) override;

 protected:
  // Renders into the buffer; the base has nothing to render and only has the window copy it
  // again (painting the window from here would make its handle in the middle of a layout).
  virtual void PaintBuffer() { RepaintWindow(); }
  virtual void ComponentCreated() {}
  // The rectangle (client coordinates) and corner size the focus stroke goes around; the
  // whole control, with the corners of a Fluent control, unless a control says otherwise.
  virtual void UpdateFocusRect();
  virtual void OpenPopupMenu(int X, int Y);
  virtual void HandleKeyDown(bool& CanHandle, WORD Key, platform::TShiftState Shift);
  virtual void InteractionStateChanged(FXControlState AState);

  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(WORD& Key, platform::TShiftState Shift) override;

  void ResizeBuffer();
  void ClearBuffer();
  // Background into the buffer; concrete controls start PaintBuffer with it.
  void DrawBackground();
  void BuildBackground();
  // Has the window copy the buffer again, without re-rendering it.
  void RepaintWindow() { TCustomControl::Invalidate(); }
  // How accelerator marks ("&U") draw now: underlined once Alt has been used in the window.
  FXMnemonics Mnemonics();

  FXPopupMenu* FPopupMenu = nullptr;
  std::unique_ptr<platform::TBitmap> FBuffer;
  bool FBufferedComponent = true;
  TRect FFocusRect;
  int FFocusRoundness = 8;
  bool FAutoFocusLine = false;
  bool FHasEnteredTab = false;
  FXControlState FInteraction = FXControlState::None;
  FXControlState FPreviousInteraction = FXControlState::None;
  bool FCreated = false;
  bool FTransparent = true;
  std::uint8_t FOpacity = 255;
  std::unique_ptr<platform::TBitmap> FBackground;

 private:
  // Shows the focus stroke around FFocusRect while the focus line is visible, hides it otherwise.
  void UpdateFocusRing();
  FXFocusRing* FFocusRing = nullptr;  // made when first shown; the parent may free it first

 private:
  friend class FXRenderBatch;
  void RenderBuffer();
  bool FRenderPending = false;
};

// While one is open, FXWindowsControl::Invalidate only queues the render, and Flush runs
// each queued render once, in the order first asked: a theme update sets a control's colour
// and then redraws it, which would otherwise render every control twice.
class FXRenderBatch {
 public:
  FXRenderBatch();
  ~FXRenderBatch();
  FXRenderBatch(const FXRenderBatch&) = delete;
  FXRenderBatch& operator=(const FXRenderBatch&) = delete;
  void Flush();
  static void Forget(FXWindowsControl* Control);

 private:
  bool FOpen = true;
};

class FXBufferGraphicControl : public platform::TGraphicControl {
  PLATFORM_CLASS(FXBufferGraphicControl, TGraphicControl)

 public:
  explicit FXBufferGraphicControl(platform::TComponent* AOwner);
  ~FXBufferGraphicControl() override;

  void Invalidate() override;
  platform::TCanvas& GetBufferCanvas() { return FBuffer->GetCanvas(); }
  platform::TBitmap& GetBuffer() { return *FBuffer; }
  void SetState(FXControlState AState);
  FXControlState GetInteraction() const { return FInteraction; }
  FXPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(FXPopupMenu* Value) { FPopupMenu = Value; }
  void InvalidateControlsAbove();

  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) override;
  void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int X, int Y) override;

 protected:
  virtual void PaintBuffer() { Paint(); }
  virtual void ComponentCreated() {}
  virtual void InteractionStateChanged(FXControlState) {}
  void Paint() override;
  void Loaded() override;
  void ResizeBuffer();

  FXPopupMenu* FPopupMenu = nullptr;
  FXControlState FInteraction = FXControlState::None;
  FXControlState FPreviousInteraction = FXControlState::None;
  std::unique_ptr<platform::TBitmap> FBuffer;
};

// The rule of FXWindowsControl::GetParentBackgroundColor for any control.
TColor GetParentBackgroundColor(const platform::TControl* Control, TColor Default);

}  // namespace vela
