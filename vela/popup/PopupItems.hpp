#pragma once
// The data of the popup menu's items: the list of a container's sub-items, and the container
// that every item and menu is, with its texts, check state, icon and shortcut. The item tree
// is stored as the binary property Items.Item: a count, then one component record per item.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/streaming/Stream.hpp"
#include "vela/controls/Classes.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXPopupItem;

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
  // Where the window's layout put the item; empty for hidden items and separators.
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

}  // namespace vela
