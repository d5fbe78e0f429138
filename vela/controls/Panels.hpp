#pragma once
// The Fluent panel: the platform's panel in the theme's background or interior colour, with
// an optional vertical accent bar, passing theme updates on to the themed controls on it.
#include <memory>

#include "platform/ui/Panel.hpp"
#include "vela/foundation/Colors.hpp"
#include "vela/foundation/ThemedControl.hpp"

namespace vela {

class FXPanel : public platform::TCustomPanel, public FXControl {
  PLATFORM_CLASS(FXPanel, TCustomPanel)

 public:
  explicit FXPanel(platform::TComponent* AOwner);

  bool IsContainer() override { return true; }
  // UpdateChildren passes the update on to every themed control on the panel.
  void UpdateTheme(bool UpdateChildren) override;
  // The colour the panel paints, which controls on it take as their background.
  TColor Background() override;

  FXCompleteColorSets* GetCustomColors() const { return FCustomColors.get(); }
  const FXCompleteColorSet& GetDrawColors() const { return *FDrawColors; }
  FXBackgroundColor GetBackgroundColor() const { return FBackground; }
  void SetBackgroundColor(FXBackgroundColor Value);
  bool GetAccentLine() const { return FAccentLine; }
  void SetAccentLine(bool Value);
  int GetAccentLineWidth() const { return FLineWidth; }
  void SetAccentLineWidth(int Value);
  void ScaleBy(int M, int D) override;

 protected:
  void Paint() override;
  void Resize() override;

 private:
  void UpdateColors();

  std::unique_ptr<FXCompleteColorSets> FCustomColors;
  std::unique_ptr<FXCompleteColorSet> FDrawColors;
  FXBackgroundColor FBackground = FXBackgroundColor::Background;
  bool FAccentLine = false;
  int FLineWidth = 8;
};

}  // namespace vela
