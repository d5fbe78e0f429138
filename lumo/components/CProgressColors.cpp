/*
 * Registers the bar's colours as properties and passes each change on to the bar. A setter stores
 * the value before it repaints through Owner, so the paint that follows reads the new colour.
 */
#include "lumo/components/CProgressColors.hpp"

#include "lumo/components/CProgress.hpp"
#include "platform/core/ClassBuilder.hpp"

namespace lumo {

// The last arguments repeat the initial values in the header; change both together.
PLATFORM_CLASS_INFO(CProgressColors) {
  c.Color(L"Foreground", &CProgressColors::GetForeground, &CProgressColors::SetForeground, 0x00D500u);
  c.Color(L"Background", &CProgressColors::GetBackground, &CProgressColors::SetBackground, 0xFFFFFFu);
  c.Property(L"FormSyncedColor", &CProgressColors::GetFormSyncedColor, &CProgressColors::SetFormSyncedColor, true);
}

void CProgressColors::SetForeground(platform::TColor Value) {
  FForeground = Value;
  RepaintProgress(Owner);
}

void CProgressColors::SetBackground(platform::TColor Value) {
  FBackground = Value;
  RepaintProgress(Owner);
}

void CProgressColors::SetFormSyncedColor(bool Value) {
  FSyncBgColor = Value;
  RepaintProgress(Owner);
}

}  // namespace lumo
