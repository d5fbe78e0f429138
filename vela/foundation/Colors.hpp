#pragma once
// Colour sets of the themed components. A *sets* object holds light and dark colours of each
// role (a component's CustomColors, the theme manager's system palette); a *set* object holds
// the colours of one theme, resolved from a sets object, and is what components paint from.
// The colour arithmetic lives in vela/foundation/ColorFunctions.hpp and the title-bar colouring in
// vela/theme/TitleBarColors.hpp; both belong to this unit too.
#include <array>

#include "platform/core/Persistent.hpp"
#include "vela/foundation/ColorFunctions.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

// The base of every colour object: it knows the component that owns it (not owned back) and
// makes that component re-theme itself when a notifying property changes.
class FXPersistentColor : public platform::TPersistent {
  PLATFORM_CLASS(FXPersistentColor, TPersistent)

 public:
  FXPersistentColor() = default;
  explicit FXPersistentColor(platform::TPersistent* AOwner) { CreateOwner(AOwner); }

  platform::TPersistent* Owner = nullptr;

  bool GetEnabled() const { return FEnable; }
  // Notifies the owner only when the value changes.
  void SetEnabled(bool Value);

  // Copies every published property both classes share by name, in alphabetical order,
  // through this object's setters. A source that is no colour object is refused.
  void Assign(platform::TPersistent* Source) override;

 protected:
  void CreateOwner(platform::TPersistent* AOwner) { Owner = AOwner; }
  // UpdateTheme(true) on the owner, if it is a themed component that is not being read.
  void NotifyOwner();

  bool FEnable = false;
};

class FXColorSets : public FXPersistentColor {
  PLATFORM_CLASS(FXColorSets, FXPersistentColor)

 public:
  // A focus control (a panel's interior, a button) sits on slightly lifted backgrounds.
  explicit FXColorSets(bool FocusControl = false);
  FXColorSets(platform::TPersistent* AOwner, bool FocusControl);

  TColor GetAccent() const { return FAccent; }
  TColor GetLightBackGround() const { return FLightBackGround; }
  TColor GetLightForeGround() const { return FLightForeGround; }
  TColor GetDarkBackGround() const { return FDarkBackGround; }
  TColor GetDarkForeGround() const { return FDarkForeGround; }
  // Every colour setter notifies the owner, changed or not.
  void SetAccent(TColor Value);
  void SetLightBackGround(TColor Value);
  void SetLightForeGround(TColor Value);
  void SetDarkBackGround(TColor Value);
  void SetDarkForeGround(TColor Value);

 protected:
  void SetNotifying(TColor& Field, TColor Value);

 private:
  void SetDefaults(bool FocusControl);

  TColor FAccent = 0, FLightBackGround = 0, FLightForeGround = 0, FDarkBackGround = 0, FDarkForeGround = 0;
};

class FXCompleteColorSets : public FXColorSets {
  PLATFORM_CLASS(FXCompleteColorSets, FXColorSets)

 public:
  FXCompleteColorSets();
  explicit FXCompleteColorSets(platform::TPersistent* AOwner);

  TColor GetLightBackGroundInterior() const { return FLightBackGroundInterior; }
  TColor GetDarkBackGroundInterior() const { return FDarkBackGroundInterior; }
  void SetLightBackGroundInterior(TColor Value) { SetNotifying(FLightBackGroundInterior, Value); }
  void SetDarkBackGroundInterior(TColor Value) { SetNotifying(FDarkBackGroundInterior, Value); }

 private:
  TColor FLightBackGroundInterior = 0, FDarkBackGroundInterior = 0;
};

class FXColorSet : public FXPersistentColor {
  PLATFORM_CLASS(FXColorSet, FXPersistentColor)

 public:
  FXColorSet();
  explicit FXColorSet(platform::TPersistent* AOwner);
  FXColorSet(const FXColorSets& Colors, bool DarkColor);
  FXColorSet(platform::TPersistent* AOwner, const FXColorSets& Colors, bool DarkColor);

  TColor GetAccent() const { return FAccent; }
  TColor GetBackGround() const { return FBackGround; }
  TColor GetForeGround() const { return FForeGround; }
  void SetAccent(TColor Value) { FAccent = Value; }
  void SetBackGround(TColor Value) { FBackGround = Value; }
  void SetForeGround(TColor Value) { FForeGround = Value; }

  void LoadFrom(const FXColorSets& Colors, bool DarkColor);
  void UpdateSource() {}

 private:
  TColor FAccent = 0, FBackGround = 0, FForeGround = 0;
};

class FXCompleteColorSet : public FXColorSet {
  PLATFORM_CLASS(FXCompleteColorSet, FXColorSet)

 public:
  FXCompleteColorSet() = default;
  FXCompleteColorSet(const FXCompleteColorSets& Colors, bool DarkColor);

  TColor GetBackGroundInterior() const { return FBackGroundInterior; }
  void SetBackGroundInterior(TColor Value) { FBackGroundInterior = Value; }

  void LoadFrom(const FXCompleteColorSets& Colors, bool DarkColor);

 private:
  TColor FBackGroundInterior = 0;
};

// Background and foreground colours per interaction state, for light and dark.
class FXColorStateSets : public FXPersistentColor {
  PLATFORM_CLASS(FXColorStateSets, FXPersistentColor)

 public:
  enum Index {
    LightBackgroundNone, LightBackgroundHover, LightBackgroundPress,
    LightForeGroundNone, LightForeGroundHover, LightForeGroundPress,
    DarkBackGroundNone, DarkBackGroundHover, DarkBackGroundPress,
    DarkForeGroundNone, DarkForeGroundHover, DarkForeGroundPress,
    Count
  };

  // The default palette; with an owner every colour starts black.
  FXColorStateSets();
  explicit FXColorStateSets(platform::TPersistent* AOwner);

  TColor GetAccent() const { return FAccent; }
  void SetAccent(TColor Value) { FAccent = Value; }
  TColor GetColorByIndex(int AIndex) const { return FColors[static_cast<size_t>(AIndex)]; }
  // Notifies the owner even when the value is unchanged.
  void SetColorByIndex(int AIndex, TColor Value);

  // The colour at State + 3 * Foreground + 6 * DarkTheme; 0 for a state outside None..Press.
  TColor GetColor(bool DarkTheme, bool Foreground, FXControlState State) const;

 private:
  TColor FAccent = 0;
  std::array<TColor, Count> FColors{};
};

class FXColorStateSet : public FXPersistentColor {
  PLATFORM_CLASS(FXColorStateSet, FXPersistentColor)

 public:
  FXColorStateSet() = default;
  FXColorStateSet(const FXColorStateSets& AFrom, bool DarkColor);

  TColor GetAccent() const { return FAccent; }
  void SetAccent(TColor Value) { FAccent = Value; }
  TColor GetBackgroundNone() const { return FBackground[0]; }
  TColor GetBackgroundHover() const { return FBackground[1]; }
  TColor GetBackgroundPress() const { return FBackground[2]; }
  TColor GetForeGroundNone() const { return FForeGround[0]; }
  TColor GetForeGroundHover() const { return FForeGround[1]; }
  TColor GetForeGroundPress() const { return FForeGround[2]; }
  void SetBackgroundNone(TColor Value) { FBackground[0] = Value; }
  void SetBackgroundHover(TColor Value) { FBackground[1] = Value; }
  void SetBackgroundPress(TColor Value) { FBackground[2] = Value; }
  void SetForeGroundNone(TColor Value) { FForeGround[0] = Value; }
  void SetForeGroundHover(TColor Value) { FForeGround[1] = Value; }
  void SetForeGroundPress(TColor Value) { FForeGround[2] = Value; }

  void LoadFrom(const FXColorStateSets& AFrom, bool DarkColor);
  // 0 for a state outside None..Press.
  TColor GetColor(bool Foreground, FXControlState State) const;

 private:
  TColor FAccent = 0;
  std::array<TColor, 3> FBackground{}, FForeGround{};
};

// One colour per interaction state, for light and dark.
class FXSingleColorStateSets : public FXPersistentColor {
  PLATFORM_CLASS(FXSingleColorStateSets, FXPersistentColor)

 public:
  enum Index { LightNone, LightHover, LightPress, DarkNone, DarkHover, DarkPress, Count };

  // The default palette; with an owner every colour starts black.
  FXSingleColorStateSets();
  explicit FXSingleColorStateSets(platform::TPersistent* AOwner);

  TColor GetAccent() const { return FAccent; }
  void SetAccent(TColor Value) { FAccent = Value; }
  TColor GetColorByIndex(int AIndex) const { return FColors[static_cast<size_t>(AIndex)]; }
  // Notifies the owner even when the value is unchanged.
  void SetColorByIndex(int AIndex, TColor Value);
  // Store a theme's three colours and notify the owner once.
  void SetLightColor(TColor None, TColor Hover, TColor Press);
  void SetDarkColor(TColor None, TColor Hover, TColor Press);

  // The colour at State + 3 * DarkTheme; 0 for a state outside None..Press.
  TColor GetColor(bool DarkTheme, FXControlState State) const;

 private:
  TColor FAccent = 0;
  std::array<TColor, Count> FColors{};
};

class FXSingleColorStateSet : public FXPersistentColor {
  PLATFORM_CLASS(FXSingleColorStateSet, FXPersistentColor)

 public:
  FXSingleColorStateSet() = default;
  FXSingleColorStateSet(TColor ANone, TColor AHover, TColor APress);
  FXSingleColorStateSet(const FXSingleColorStateSets& Colors, bool DarkTheme);

  TColor GetAccent() const { return FAccent; }
  void SetAccent(TColor Value) { FAccent = Value; }
  TColor GetNone() const { return FColors[0]; }
  TColor GetHover() const { return FColors[1]; }
  TColor GetPress() const { return FColors[2]; }
  void SetNone(TColor Value) { FColors[0] = Value; }
  void SetHover(TColor Value) { FColors[1] = Value; }
  void SetPress(TColor Value) { FColors[2] = Value; }
  // Index 0..2 is None, Hover, Press; other indexes are ignored.
  void SetStateColor(int Index, TColor Value);

  // The theme's three colours; Accent is left as it is.
  void LoadColors(const FXSingleColorStateSets& Colors, bool DarkTheme);
  void LoadColors(TColor ANone, TColor AHover, TColor APress);
  // Accent and the three colours.
  void CopyFrom(const FXSingleColorStateSet& FromSet);
  // None, Hover or Press; 0 for any other state.
  TColor GetColor(FXControlState AState) const;

 private:
  TColor FAccent = 0;
  std::array<TColor, 3> FColors{};
};

}  // namespace vela
