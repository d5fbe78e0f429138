#pragma once
// The progress bar's colours. FormSyncedColor has the bar take its border colour from its
// form on every paint. The setters repaint the bar.
#include "lumo/foundation/Components.hpp"
#include "platform/core/Types.hpp"

namespace lumo {

class CProgressColors : public TMPersistent {
  PLATFORM_CLASS(CProgressColors, TMPersistent)

 public:
  explicit CProgressColors(platform::TPersistent* AOwner) : TMPersistent(AOwner) {}

  platform::TColor GetForeground() const { return FForeground; }
  void SetForeground(platform::TColor Value);
  platform::TColor GetBackground() const { return FBackground; }
  void SetBackground(platform::TColor Value);
  bool GetFormSyncedColor() const { return FSyncBgColor; }
  void SetFormSyncedColor(bool Value);

 private:
  friend class CProgress;
  platform::TColor FForeground = 0x00D500;
  platform::TColor FBackground = 0xFFFFFF;
  bool FSyncBgColor = true;
};

}  // namespace lumo
