#pragma once
// The Fluent label: the platform's label with its text colour and background from the theme
// (or from its own custom colours), on its parent's themed background.
#include <memory>

#include "platform/ui/Label.hpp"
#include "vela/foundation/Colors.hpp"
#include "vela/foundation/ThemedControl.hpp"

namespace vela {

class FXLabel : public platform::TCustomLabel, public FXControl {
  PLATFORM_CLASS(FXLabel, TCustomLabel)

 public:
  explicit FXLabel(platform::TComponent* AOwner);

  bool IsContainer() override { return false; }
  void UpdateTheme(bool UpdateChildren) override;
  TColor Background() override { return FDrawColors->GetBackGround(); }

  FXColorSets* GetCustomColors() const { return FCustomColors.get(); }
  const FXColorSet& GetDrawColors() const { return *FDrawColors; }
  // Which colour of the set the text takes.
  FXColorType GetPrefferedColor() const { return FPreferedColor; }
  void SetPrefferedColor(FXColorType Value);
  void SetParent(platform::TWinControl* Value) override;

 private:
  void UpdateColors();
  // The painting colours: the background and the preferred colour for the text.
  void ApplyColors();

  std::unique_ptr<FXColorSets> FCustomColors;
  std::unique_ptr<FXColorSet> FDrawColors;
  FXColorType FPreferedColor = FXColorType::Foreground;
};

}  // namespace vela
