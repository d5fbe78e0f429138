#pragma once
// The Fluent popup menu: items in a borderless, always-on-top window over a blur of the
// screen behind it, with rounded corners, an accent outline, a translucent hover highlight,
// check marks, icons, shortcut texts and submenus that open as windows of their own beside
// their parent. The item tree is stored as the binary property Items.Item: a count, then
// one component record per item.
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

#include "platform/streaming/Stream.hpp"
#include "vela/Animations.hpp"
#include "vela/BlurMaterial.hpp"
#include "vela/Classes.hpp"
#include "vela/Colors.hpp"
#include "vela/Linker.hpp"
#include "vela/PopupWindow.hpp"
#include "vela/Types.hpp"

namespace vela {

class FXPopupItem;
class FXPopupComponent;
class FXPopupMenu;

using FXPopupBeforeEvent = std::function<void(platform::TObject* Sender, bool& CanPopup, TPoint& Point)>;
using FXPopupItemClickEvent = std::function<void(platform::TObject* Sender, FXPopupComponent* Item, int Index)>;

// The sub-items of a container, in display order. Owner is that container.
class FXPopupItems : public TMPersistent {
  PLATFORM_CLASS(FXPopupItems, TMPersistent)

 public:
  explicit FXPopupItems(platform::TPersistent* AOwner) : TMPersistent(AOwner) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  FXPopupItem* GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  void Add(FXPopupItem* AItem);
  // Releases the item when AndFree and closes the gap.
  void Delete(int Index, bool AndFree);
  void Clear(bool AndFree);
  // The first item whose Text is AText exactly, or -1.
  int IndexOf(const std::wstring& AText) const;
  // Drops an item that is going away, without freeing it.
  void Forget(FXPopupItem* AItem);

  // The stored form: a 32-bit count, then one component record per item.
  std::string WriteItems();
  void ReadItems(std::string_view Data);

 private:
  std::vector<FXPopupItem*> FItems;
};

// The data of an item and its list of sub-items.
class FXPopupContainer : public FXComponent {
  PLATFORM_CLASS(FXPopupContainer, FXComponent)

 public:
  explicit FXPopupContainer(platform::TComponent* AOwner);
  ~FXPopupContainer() override;

  const std::wstring& GetText() const { return FText; }
  void SetText(const std::wstring& Value) { FText = Value; }
  const std::wstring& GetHint() const { return FHint; }
  void SetHint(const std::wstring& Value) { FHint = Value; }
  bool GetAutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  bool GetChecked() const { return FChecked; }
  // Clears the adjacent radio items of a radio item.
  void SetChecked(bool Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool GetIsDefault() const { return FDefault; }
  void SetIsDefault(bool Value) { FDefault = Value; }
  bool GetRadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value) { FRadioItem = Value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  bool GetIsSeparator() const { return FText == L"-"; }
  void SetIsSeparator(bool Value) {
    if (Value) FText = L"-";
  }
  FXIconSelect* GetImage() const { return FImage.get(); }
  void SetImage(FXIconSelect* Value) { FImage->Assign(Value); }
  FXPopupItems* GetItems() const { return FItems.get(); }
  const std::wstring& GetShortCut() const { return FShortCut; }
  void SetShortCut(const std::wstring& Value) { FShortCut = Value; }
  // Where the item was painted in its window; empty for hidden items and separators.
  const TRect& GetBounds() const { return FBounds; }
  // Its index in its owner's list; -1 when the owner is no container or does not list it.
  int GetMenuIndex() const;

  FXPopupItem* GetMenuItem(int Index) const { return FItems->GetItem(Index); }
  int GetMenuItemCount() const { return FItems->Count(); }
  bool HasSubItems() const { return FItems->Count() > 0; }
  // One record of the binary component stream, at the stream's position.
  void SaveToStream(platform::TStream& AStream);
  void LoadFromStream(platform::TStream& AStream);

  platform::TNotifyEvent OnClick;
  platform::TNotifyEvent OnHover;
  platform::TNotifyEvent OnCheck;

 protected:
  std::wstring FText;
  std::wstring FHint;
  bool FAutoCheck = false;
  bool FChecked = false;
  bool FEnabled = true;
  bool FDefault = false;
  bool FRadioItem = false;
  bool FVisible = true;
  std::unique_ptr<FXIconSelect> FImage;
  std::unique_ptr<FXPopupItems> FItems;
  std::wstring FShortCut;
  TRect FBounds;
};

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
  void PaintItems();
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
  // Opening animations hold this, so a step that arrives after the component is gone does nothing.
  std::shared_ptr<FXPopupComponent*> FAlive;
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
