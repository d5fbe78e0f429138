#include "lumo/components/CPanel.hpp"

#include "platform/core/ClassBuilder.hpp"

namespace lumo {

// Registered at start-up, so that a description can name the class before any instance exists.
[[maybe_unused]] const bool kRegistered = (platform::RegisterClasses<CPanel>(), true);

PLATFORM_CLASS_INFO(CPanel) {
  c.Property(L"BevelKind", &CPanel::GetBevelKind, &CPanel::SetBevelKind, platform::TBevelKind::bkNone);
  c.Property(L"BevelOuter", &CPanel::GetBevelOuter, &CPanel::SetBevelOuter, platform::TPanelBevel::bvNone);
  c.Property(L"UseAccentColor", &CPanel::GetUseAccentColor, &CPanel::SetUseAccentColor, CAccentColor::acNone);
}

CPanel::CPanel(platform::TComponent* AOwner) : TPanel(AOwner) {
  SetBevelKind(platform::TBevelKind::bkNone);
  SetBevelOuter(platform::TPanelBevel::bvNone);
}

void CPanel::SetUseAccentColor(CAccentColor Value) {
  FAccent = Value;
  if (FAccent != CAccentColor::acNone) SetParentColor(false);
  Invalidate();
}

void CPanel::Invalidate() {
  TPanel::Invalidate();
  // SetColor does nothing for the colour the panel already has, so this does not recurse.
  if (FAccent != CAccentColor::acNone) SetColor(ResolveAccentColor(FAccent));
}

}  // namespace lumo
