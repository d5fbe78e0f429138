/*
 * Registers the border settings and repaints the bar through Owner after a change. The field is
 * written before the repaint, and setting the value it already holds repaints too.
 */
#include "lumo/components/CProgressOptions.hpp"

#include "lumo/components/CProgress.hpp"
#include "platform/core/ClassBuilder.hpp"

namespace lumo {

PLATFORM_CLASS_INFO(CProgressOptions) {
  c.Property(L"BorderRadius", &CProgressOptions::GetBorderRadius, &CProgressOptions::SetBorderRadius, 16);
  c.Color(L"BorderColor", &CProgressOptions::GetBorderColor, &CProgressOptions::SetBorderColor, 0xFFFFFFu);
}

void CProgressOptions::SetBorderRadius(int Value) {
  FRoundInt = Value;
  RepaintProgress(Owner);
}

void CProgressOptions::SetBorderColor(platform::TColor Value) {
  FBordColor = Value;
  RepaintProgress(Owner);
}

}  // namespace lumo
