#pragma once
// The classic panel: the framework's panel that can take its colour from the system accent
// colour (UseAccentColor). It re-reads the accent at every invalidation, through the
// 30-second cache of ResolveAccentColor, so it follows a changed accent colour. With acNone
// it is a plain panel.
#include "lumo/registry/AccentColor.hpp"
#include "platform/ui/Panel.hpp"

namespace lumo {

class CPanel : public platform::TPanel {
  PLATFORM_CLASS(CPanel, TPanel)

 public:
  explicit CPanel(platform::TComponent* AOwner);

  CAccentColor GetUseAccentColor() const { return FAccent; }
  // Unless acNone, stops taking the parent's colour; then invalidates (taking the accent).
  void SetUseAccentColor(CAccentColor Value);

  void Invalidate() override;

 private:
  CAccentColor FAccent = CAccentColor::acNone;
};

}  // namespace lumo
