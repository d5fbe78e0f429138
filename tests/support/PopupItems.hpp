#pragma once
// Building a popup menu's item tree in a test.
#include <string>

#include "vela/popup/PopupMenu.hpp"

namespace testing_support {

// A new item under Parent, appended to its list.
inline vela::FXPopupItem* AddItem(vela::FXPopupContainer& Parent, const std::wstring& Text,
                                  const std::wstring& ShortCut = L"") {
  auto* item = new vela::FXPopupItem(&Parent);
  item->SetText(Text);
  item->SetShortCut(ShortCut);
  Parent.GetItems()->Add(item);
  return item;
}

}  // namespace testing_support
