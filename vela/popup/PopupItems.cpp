/*
 * Keeps the tree of menu items and stores it as binary data. A container holds a list of raw item
 * pointers, and the items are containers again, so saving and loading work record by record down
 * the tree. Taking an item off a list and freeing it are separate choices, made through AndFree.
 */
#include "vela/popup/PopupItems.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/core/ClassBuilder.hpp"
#include "platform/streaming/Streaming.hpp"
#include "vela/popup/PopupMenu.hpp"

namespace vela {

// --- FXPopupItems ---

PLATFORM_CLASS_INFO(FXPopupItems) {
  c.Binary(L"Item", [](FXPopupItems& l) { return l.WriteItems(); },
           [](FXPopupItems& l, std::string_view d) { l.ReadItems(d); });
}

void FXPopupItems::Add(FXPopupItem* AItem) {
  if (AItem) FItems.push_back(AItem);
}

void FXPopupItems::Delete(int Index, bool AndFree) {
  if (Index < 0 || Index >= Count()) return;
  FXPopupItem* item = FItems[static_cast<size_t>(Index)];
  // Taken off the list before it is freed, so this entry is already gone when the item's
  // destructor runs.
  FItems.erase(FItems.begin() + Index);
  if (AndFree) delete item;
}

void FXPopupItems::Clear(bool AndFree) {
  std::vector<FXPopupItem*> items;
  // The list is emptied before anything is freed, so a call to Forget from an item's destructor
  // changes an empty list and not the one being walked.
  items.swap(FItems);
  if (!AndFree) return;
  // An item listed twice is released once.
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  for (FXPopupItem* item : items) delete item;
}

int FXPopupItems::IndexOf(const std::wstring& AText) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->GetText() == AText) return i;
  return -1;
}

void FXPopupItems::Forget(FXPopupItem* AItem) { std::erase(FItems, AItem); }

std::string FXPopupItems::WriteItems() {
  platform::TMemoryStream s;
  const auto n = static_cast<std::int32_t>(FItems.size());
  s.WriteBuffer(&n, 4);
  for (FXPopupItem* item : FItems) item->SaveToStream(s);
  return s.GetBytes();
}

void FXPopupItems::ReadItems(std::string_view Data) {
  platform::TMemoryStream s{std::string(Data)};
  std::int32_t n = 0;
  s.ReadBuffer(&n, 4);
  Clear(true);
  auto* owner = dynamic_cast<platform::TComponent*>(Owner);
  for (std::int32_t i = 0; i < n; ++i) {
    auto* item = new FXPopupItem(owner);
    // Listed before it is loaded, so an item whose reading throws is still in the list and is
    // freed with it.
    FItems.push_back(item);
    item->LoadFromStream(s);
  }
}

// --- FXPopupContainer ---

PLATFORM_CLASS_INFO(FXPopupContainer) {}

FXPopupContainer::FXPopupContainer(platform::TComponent* AOwner)
    : FXComponent(AOwner), FImage(std::make_unique<FXIconSelect>(this)), FItems(std::make_unique<FXPopupItems>(this)) {
  FText = GetName();
}

// The list holds raw pointers, so letting it go would not free the items.
FXPopupContainer::~FXPopupContainer() { FItems->Clear(true); }

int FXPopupContainer::GetMenuIndex() const {
  auto* owner = dynamic_cast<FXPopupContainer*>(GetOwner());
  if (!owner) return -1;
  for (int i = 0; i < owner->GetMenuItemCount(); ++i)
    if (owner->GetMenuItem(i) == this) return i;
  return -1;
}

void FXPopupContainer::SetChecked(bool Value) {
  FChecked = Value;
  auto* owner = dynamic_cast<FXPopupContainer*>(GetOwner());
  if (!FRadioItem || !owner) return;
  const int index = GetMenuIndex();
  if (index < 0) return;
  // FChecked is written directly, so the neighbours do not run their own SetChecked. The group
  // ends at the first item that is no radio item: with radio items 0, 1 and 3 and a plain item 2,
  // checking 1 clears 0 and leaves 3.
  for (int i = index - 1; i >= 0 && owner->GetMenuItem(i)->GetRadioItem(); --i) owner->GetMenuItem(i)->FChecked = false;
  for (int i = index + 1; i < owner->GetMenuItemCount() && owner->GetMenuItem(i)->GetRadioItem(); ++i)
    owner->GetMenuItem(i)->FChecked = false;
}

void FXPopupContainer::SaveToStream(platform::TStream& AStream) { platform::WriteComponent(AStream, *this); }

void FXPopupContainer::LoadFromStream(platform::TStream& AStream) { platform::ReadComponent(AStream, this); }

}  // namespace vela
