#pragma once
// The Fluent popup menu: items in a borderless, always-on-top window over a blur of the
// screen behind it, with rounded corners, an accent outline, a translucent hover highlight,
// check marks, icons, shortcut texts and submenus that open as windows of their own beside
// their parent. The items' data is in PopupItems.hpp, where they go in PopupLayout.hpp.
//
//   auto* menu = new FXPopupMenu(form);
//   auto* open = new FXPopupItem(menu);
//   open->SetText(L"Open");
//   open->SetShortCut(L"Ctrl+O");
//   open->OnClick = [](TObject*) { ... };
//   menu->GetItems()->Add(open);
//   button->SetPopupMenu(menu);           // a right click opens it at the cursor
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/foundation/AliveGuard.hpp"
#include "platform/streaming/Stream.hpp"
#include "vela/foundation/Animations.hpp"
#include "vela/blur/BlurMaterial.hpp"
#include "vela/controls/Classes.hpp"
#include "vela/foundation/Colors.hpp"
#include "vela/foundation/ThemedControl.hpp"
#include "vela/popup/PopupItems.hpp"
#include "vela/popup/PopupLayout.hpp"
#include "vela/popup/PopupWindow.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXPopupItem;
class FXPopupComponent;
class FXPopupMenu;

using FXPopupBeforeEvent = std::function<void(platform::TObject* Sender, bool& CanPopup, TPoint& Point)>;
using FXPopupItemClickEvent = std::function<void(platform::TObject* Sender, FXPopupComponent* Item, int Index)>;

// A container that can open its sub-items in a window of its own, paint them and follow
// the mouse and the keyboard there.
class FXPopupComponent : public FXPopupContainer, public FXControl {
  PLATFORM_CLASS(FXPopupComponent, FXPopupContainer)

 public:
  explicit FXPopupComponent(platform::TComponent* AOwner);
  ~FXPopupComponent() override;

  bool IsContainer() override { return true; }
  void UpdateTheme(bool UpdateChildren) override;
  TColor Background() override { return FDrawColors->GetBackGround(); }

  // Releases the window when FreeMem, otherwise hides it.
  void CloseMenu(bool FreeMem);
  // Hides this window and every parent popup's window up to the root.
  void CloseWindowsBackwards();
  // Hides this window when CloseSelf, then the open submenus below it.
  void CloseWindowsForward(bool CloseSelf);
  // Opens the window at a screen point.
  void ShowPopupAt(TPoint P);
  void ExecuteItem(int Index);
  void OpenSubmenu(int Index);
  void SetHoverIndex(int Index);
  int GetHoverIndex() const { return FHoverOver; }

  FXPopupWindow* GetForm() const { return FForm.get(); }
  FXBlurMaterial* GetGlassBlur() const { return FGlassBlur; }
  bool IsOpen() const;
  FXPopupComponent* GetParentPopup() const { return FParentPopup; }
  FXPopupMenu* GetParentMenu() const { return FParentMenu; }
  // The item whose submenu window is open, or null.
  FXPopupItem* GetOpenSubmenu() const;
  int GetNormalHeight() const { return NormalHeight; }
  int GetNormalWidth() const { return NormalWidth; }
  bool GetAnimating() const { return FAnimating; }
  FXColorSets* GetCustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(FXColorSets* Value);
  const FXColorSet& GetDrawColors() const { return *FDrawColors; }
  bool GetEnableRadius() const { return FEnableRadius; }
  void SetEnableRadius(bool Value) { FEnableRadius = Value; }
  bool GetEnableBorder() const { return FEnableBorder; }
  void SetEnableBorder(bool Value) { FEnableBorder = Value; }
  FXAnimateSelection GetAnimationType() const { return FAnimType; }
  void SetAnimationType(FXAnimateSelection Value) { FAnimType = Value; }
  // Keys as the menu window handles them (virtual-key codes).
  void HandleKey(WORD Key);
  // For screen readers: a menu popup whose children are the visible items (menu items with
  // their text, shortcut and states; separators), an item's submenu its one child.
  void DescribeMenu(platform::TAccessibleNode& Node);

 protected:
  void CreateMenuWindow();
  // Sets every item's bounds and the window's size from the items; painting and the mouse read them.
  void LayoutItems();
  void PaintItems();
  // Gives the material the layout's size, which paints it again.
  void FitGlass();
  void Position();
  void StartOpeningAnimation();
  void MouseMoveAt(int X, int Y);
  void WindowActivated();
  // Other: the window that takes the activation.
  void WindowDeactivated(HWND Other);
  // The item at a point of the window, -1 for none.
  int ItemAt(int X, int Y) const;

  FXAnimateSelection FAnimType = FXAnimateSelection::Linear;
  FXPopupComponent* FParentPopup = nullptr;
  FXPopupMenu* FParentMenu = nullptr;
  int NormalHeight = 0;
  int NormalWidth = 0;
  TPoint FDropPoint;
  std::unique_ptr<FXPopupWindow> FForm;
  FXBlurMaterial* FGlassBlur = nullptr;
  std::unique_ptr<FXColorSets> FCustomColors;
  std::unique_ptr<FXColorSet> FDrawColors;
  int FHoverOver = 0;
  bool FItemPressed = false;
  bool FEnableRadius = true;
  bool FEnableBorder = true;
  bool FAnimating = false;
  bool FSizingGlass = false;
  unsigned FAnimationRun = 0;
  FXPopupLayout FLayout;
  // Opening animations hold this, so a step that arrives after the component is gone does nothing.
  lumo::TAliveGuard<FXPopupComponent> FAlive{this};
};

class FXPopupItem : public FXPopupComponent {
  PLATFORM_CLASS(FXPopupItem, FXPopupComponent)

 public:
  explicit FXPopupItem(platform::TComponent* AOwner) : FXPopupComponent(AOwner) {}
  ~FXPopupItem() override;
};

class FXPopupMenu : public FXPopupComponent {
  PLATFORM_CLASS(FXPopupMenu, FXPopupComponent)

 public:
  explicit FXPopupMenu(platform::TComponent* AOwner);

  void Popup(int X, int Y) { PopupAtPoint(TPoint{X, Y}); }
  void PopupAtCursor();
  void PopupAtPoint(TPoint Point);

  bool GetFlatMenu() const { return FFlatMenu; }
  void SetFlatMenu(bool Value) { FFlatMenu = Value; }
  bool GetCloseOnCheck() const { return FCloseOnCheck; }
  void SetCloseOnCheck(bool Value) { FCloseOnCheck = Value; }
  bool GetCloseOnExecute() const { return FCloseOnExecute; }
  void SetCloseOnExecute(bool Value) { FCloseOnExecute = Value; }
  bool GetCloseOnNoExecuteClick() const { return FCloseOnNoExecuteClick; }
  void SetCloseOnNoExecuteClick(bool Value) { FCloseOnNoExecuteClick = Value; }

  platform::TNotifyEvent OnPopup;
  FXPopupBeforeEvent OnBeforePopup;
  FXPopupItemClickEvent OnItemClick;

 private:
  bool FFlatMenu = false;
  bool FCloseOnCheck = false;
  bool FCloseOnExecute = true;
  bool FCloseOnNoExecuteClick = true;
};

}  // namespace vela
