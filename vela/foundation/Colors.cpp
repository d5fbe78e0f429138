/*
 * Keeps the colours of themed components and turns light/dark palettes into the colours of one
 * theme. A sets object is edited through its setters, many of which store the value and then call
 * NotifyOwner, which makes the owning component run UpdateTheme. The single-theme objects are
 * filled from a sets object by LoadFrom or LoadColors, and their colour setters only store. That
 * fill copies values, so a single-theme object shows a later palette change only after it is
 * loaded again.
 */
#include "vela/foundation/Colors.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "platform/core/Component.hpp"
#include "vela/foundation/ThemedControl.hpp"

namespace vela {

namespace {

// A colour object's colours are stored whatever their value: the palette a component
// starts with depends on the constructor it chose, so no class-wide default exists.
template <typename B, typename G, typename S>
void PublishColor(B& c, const wchar_t* Name, G Getter, S Setter) {
  c.Color(Name, Getter, Setter).Default = platform::TValue{};
}

size_t StateIndex(FXControlState State) { return static_cast<size_t>(State); }
// The lookups below use a state as an array offset, so anything past Press has to be turned away
// first. In a table of several groups, offset 3 would land on the first colour of the next group,
// and in a three-entry array it would lie past the end.
bool ValidState(FXControlState State) { return StateIndex(State) <= StateIndex(FXControlState::Press); }

}  // namespace

// FXPersistentColor

PLATFORM_CLASS_INFO(FXPersistentColor) {}

// The early return spares the owner a full re-theme when the flag is set to the value it already
// has.
void FXPersistentColor::SetEnabled(bool Value) {
  if (FEnable == Value) return;
  FEnable = Value;
  NotifyOwner();
}

void FXPersistentColor::Assign(platform::TPersistent* Source) {
  if (auto* colors = dynamic_cast<FXPersistentColor*>(Source)) {
    // The copy runs through the setters, so a target with a themed owner can re-theme it several
    // times in one call: an FXColorSets notifies once for each colour copied, plus once more if
    // Enabled differs.
    platform::AssignProperties(*this, *colors);
    return;
  }
  // A null source also ends up here, because the cast above yields null for it.
  inherited::Assign(Source);
}

// Does nothing when the owner is missing or is not a themed control, so colour objects can be used
// on their own.
void FXPersistentColor::NotifyOwner() {
  FXControl* control = AsFXControl(Owner);
  if (!control) return;
  // While a component is being read its properties arrive one by one, and re-theming after each
  // would work on half-loaded colours. The component has to pick up the final colours itself once
  // reading ends. An owner that is not a TComponent has no reading state and is notified at once.
  if (auto* component = dynamic_cast<platform::TComponent*>(Owner); component && component->IsReading()) return;
  // Passing true makes the owner pass the update on to its children as well.
  control->UpdateTheme(true);
}

// FXColorSets

PLATFORM_CLASS_INFO(FXColorSets) {
  c.Property(L"Enabled", &FXColorSets::GetEnabled, &FXColorSets::SetEnabled, false);
  PublishColor(c, L"Accent", &FXColorSets::GetAccent, &FXColorSets::SetAccent);
  PublishColor(c, L"LightBackGround", &FXColorSets::GetLightBackGround, &FXColorSets::SetLightBackGround);
  PublishColor(c, L"LightForeGround", &FXColorSets::GetLightForeGround, &FXColorSets::SetLightForeGround);
  PublishColor(c, L"DarkBackGround", &FXColorSets::GetDarkBackGround, &FXColorSets::SetDarkBackGround);
  PublishColor(c, L"DarkForeGround", &FXColorSets::GetDarkForeGround, &FXColorSets::SetDarkForeGround);
}

FXColorSets::FXColorSets(bool FocusControl) { SetDefaults(FocusControl); }

FXColorSets::FXColorSets(platform::TPersistent* AOwner, bool FocusControl) {
  CreateOwner(AOwner);
  SetDefaults(FocusControl);
}

// Writes the fields directly instead of using the setters. The owning constructor has already
// recorded the owner by now, so a setter would call UpdateTheme on it while this object is still
// being built.
void FXColorSets::SetDefaults(bool FocusControl) {
  FAccent = 0xD47800;
  FLightForeGround = 0x1B1B1A;
  FDarkForeGround = 0xFFFFFF;
  // A focus control's background is lighter in both themes: by 8 per channel in light (0xF3 to
  // 0xFB) and by 11 in dark (0x20 to 0x2B).
  FLightBackGround = FocusControl ? 0xFBFBFB : 0xF3F3F3;
  FDarkBackGround = FocusControl ? 0x2B2B2B : 0x202020;
}

// The value must be stored before the notification, since the owner may read this very colour
// while it re-themes. Taking the field by reference lets the derived class use the same path for
// its interior colours.
void FXColorSets::SetNotifying(TColor& Field, TColor Value) {
  Field = Value;
  NotifyOwner();
}

void FXColorSets::SetAccent(TColor Value) { SetNotifying(FAccent, Value); }
void FXColorSets::SetLightBackGround(TColor Value) { SetNotifying(FLightBackGround, Value); }
void FXColorSets::SetLightForeGround(TColor Value) { SetNotifying(FLightForeGround, Value); }
void FXColorSets::SetDarkBackGround(TColor Value) { SetNotifying(FDarkBackGround, Value); }
void FXColorSets::SetDarkForeGround(TColor Value) { SetNotifying(FDarkForeGround, Value); }

// FXCompleteColorSets

PLATFORM_CLASS_INFO(FXCompleteColorSets) {
  PublishColor(c, L"LightBackGroundInterior", &FXCompleteColorSets::GetLightBackGroundInterior,
               &FXCompleteColorSets::SetLightBackGroundInterior);
  PublishColor(c, L"DarkBackGroundInterior", &FXCompleteColorSets::GetDarkBackGroundInterior,
               &FXCompleteColorSets::SetDarkBackGroundInterior);
}

FXCompleteColorSets::FXCompleteColorSets() : FXColorSets(false) {
  // Owner-less here, so the setters notify nobody.
  SetAccent(0xD47800);
  SetLightForeGround(0x1B1B1A);
  SetLightBackGround(0xF3F3F3);
  // The two interior colours equal the backgrounds SetDefaults gives a focus control, so an
  // interior stands out from the plain background around it.
  SetLightBackGroundInterior(0xFBFBFB);
  SetDarkForeGround(0xFFFFFF);
  SetDarkBackGround(0x202020);
  SetDarkBackGroundInterior(0x2B2B2B);
}

// The owner is attached only after the delegated constructor has finished, which keeps the setters
// in it silent.
FXCompleteColorSets::FXCompleteColorSets(platform::TPersistent* AOwner) : FXCompleteColorSets() { CreateOwner(AOwner); }

// FXColorSet

PLATFORM_CLASS_INFO(FXColorSet) {
  // Assign matches properties by name, and Accent is the only colour name shared with FXColorSets.
  // Choosing between light and dark colours therefore needs LoadFrom, not Assign.
  PublishColor(c, L"Accent", &FXColorSet::GetAccent, &FXColorSet::SetAccent);
  PublishColor(c, L"BackGround", &FXColorSet::GetBackGround, &FXColorSet::SetBackGround);
  PublishColor(c, L"ForeGround", &FXColorSet::GetForeGround, &FXColorSet::SetForeGround);
}

// Background and foreground stay 0, which is black, until LoadFrom or the setters fill them.
FXColorSet::FXColorSet() : FAccent(0xD47800) {}
FXColorSet::FXColorSet(platform::TPersistent* AOwner) : FXColorSet() { CreateOwner(AOwner); }
FXColorSet::FXColorSet(const FXColorSets& Colors, bool DarkColor) { LoadFrom(Colors, DarkColor); }
FXColorSet::FXColorSet(platform::TPersistent* AOwner, const FXColorSets& Colors, bool DarkColor)
    : FXColorSet(Colors, DarkColor) {
  CreateOwner(AOwner);
}

// Takes the accent unchanged for both themes and picks the other two by DarkColor. Owner and
// Enabled are left alone, and nobody is notified.
void FXColorSet::LoadFrom(const FXColorSets& Colors, bool DarkColor) {
  FAccent = Colors.GetAccent();
  FBackGround = DarkColor ? Colors.GetDarkBackGround() : Colors.GetLightBackGround();
  FForeGround = DarkColor ? Colors.GetDarkForeGround() : Colors.GetLightForeGround();
}

// FXCompleteColorSet

PLATFORM_CLASS_INFO(FXCompleteColorSet) {
  PublishColor(c, L"BackGroundInterior", &FXCompleteColorSet::GetBackGroundInterior,
               &FXCompleteColorSet::SetBackGroundInterior);
}

FXCompleteColorSet::FXCompleteColorSet(const FXCompleteColorSets& Colors, bool DarkColor) {
  SetAccent(0xD47800);
  LoadFrom(Colors, DarkColor);
}

// This hides the base LoadFrom rather than overriding it. A call made through an FXColorSet
// reference loads the three base colours and leaves the interior as it was.
void FXCompleteColorSet::LoadFrom(const FXCompleteColorSets& Colors, bool DarkColor) {
  FXColorSet::LoadFrom(Colors, DarkColor);
  FBackGroundInterior = DarkColor ? Colors.GetDarkBackGroundInterior() : Colors.GetLightBackGroundInterior();
}

// FXColorStateSets

namespace {
// Each published property needs accessors of its own, so the array index is fixed as a template
// argument. This gives every slot a distinct getter and setter without twelve handwritten pairs;
// the setter goes through SetColorByIndex and so notifies the owner.
template <int I>
TColor StateSetsGet(const FXColorStateSets& s) {
  return s.GetColorByIndex(I);
}
template <int I>
void StateSetsSet(FXColorStateSets& s, TColor v) {
  s.SetColorByIndex(I, v);
}
template <int I>
TColor SingleSetsGet(const FXSingleColorStateSets& s) {
  return s.GetColorByIndex(I);
}
template <int I>
void SingleSetsSet(FXSingleColorStateSets& s, TColor v) {
  s.SetColorByIndex(I, v);
}
}  // namespace

PLATFORM_CLASS_INFO(FXColorStateSets) {
  using S = FXColorStateSets;
  c.Property(L"Enabled", &S::GetEnabled, &S::SetEnabled, false);
  PublishColor(c, L"Accent", &S::GetAccent, &S::SetAccent);
  PublishColor(c, L"LightBackgroundNone", StateSetsGet<S::LightBackgroundNone>, StateSetsSet<S::LightBackgroundNone>);
  PublishColor(c, L"LightBackgroundHover", StateSetsGet<S::LightBackgroundHover>, StateSetsSet<S::LightBackgroundHover>);
  PublishColor(c, L"LightBackgroundPress", StateSetsGet<S::LightBackgroundPress>, StateSetsSet<S::LightBackgroundPress>);
  PublishColor(c, L"LightForeGroundNone", StateSetsGet<S::LightForeGroundNone>, StateSetsSet<S::LightForeGroundNone>);
  PublishColor(c, L"LightForeGroundHover", StateSetsGet<S::LightForeGroundHover>, StateSetsSet<S::LightForeGroundHover>);
  PublishColor(c, L"LightForeGroundPress", StateSetsGet<S::LightForeGroundPress>, StateSetsSet<S::LightForeGroundPress>);
  PublishColor(c, L"DarkBackGroundNone", StateSetsGet<S::DarkBackGroundNone>, StateSetsSet<S::DarkBackGroundNone>);
  PublishColor(c, L"DarkBackGroundHover", StateSetsGet<S::DarkBackGroundHover>, StateSetsSet<S::DarkBackGroundHover>);
  PublishColor(c, L"DarkBackGroundPress", StateSetsGet<S::DarkBackGroundPress>, StateSetsSet<S::DarkBackGroundPress>);
  PublishColor(c, L"DarkForeGroundNone", StateSetsGet<S::DarkForeGroundNone>, StateSetsSet<S::DarkForeGroundNone>);
  PublishColor(c, L"DarkForeGroundHover", StateSetsGet<S::DarkForeGroundHover>, StateSetsSet<S::DarkForeGroundHover>);
  PublishColor(c, L"DarkForeGroundPress", StateSetsGet<S::DarkForeGroundPress>, StateSetsSet<S::DarkForeGroundPress>);
}

// The values follow the Index enum: light background, light foreground, dark background, dark
// foreground, each as None, Hover, Press. Reordering either the enum or this list without the
// other would mix up the colours.
FXColorStateSets::FXColorStateSets()
    : FAccent(0xD47800),
      FColors{0x8B8B8B, 0x9F9F9F, 0x757575, 0x1B1B1B, 0x1B1B1B, 0x878787,
              0xA29F9D, 0xB7B5B3, 0x8D8987, 0xFFFFFF, 0xFFFFFF, 0xCECECE} {}

FXColorStateSets::FXColorStateSets(platform::TPersistent* AOwner) { CreateOwner(AOwner); }

// AIndex must be one of the Index values below Count, as the array access does not check it.
void FXColorStateSets::SetColorByIndex(int AIndex, TColor Value) {
  FColors[static_cast<size_t>(AIndex)] = Value;
  NotifyOwner();
}

TColor FXColorStateSets::GetColor(bool DarkTheme, bool Foreground, FXControlState State) const {
  if (!ValidState(State)) return 0;
  // The bools count as 0 or 1 and select the group. Dark foreground on Hover gives 1 + 3 + 6 = 10,
  // which is DarkForeGroundHover, 0xFFFFFF in the default palette.
  return FColors[StateIndex(State) + 3 * Foreground + 6 * DarkTheme];
}

// FXColorStateSet

PLATFORM_CLASS_INFO(FXColorStateSet) {
  using S = FXColorStateSet;
  c.Property(L"Enabled", &S::GetEnabled, &S::SetEnabled, false);
  PublishColor(c, L"Accent", &S::GetAccent, &S::SetAccent);
  PublishColor(c, L"BackgroundNone", &S::GetBackgroundNone, &S::SetBackgroundNone);
  PublishColor(c, L"BackgroundHover", &S::GetBackgroundHover, &S::SetBackgroundHover);
  PublishColor(c, L"BackgroundPress", &S::GetBackgroundPress, &S::SetBackgroundPress);
  PublishColor(c, L"ForeGroundNone", &S::GetForeGroundNone, &S::SetForeGroundNone);
  PublishColor(c, L"ForeGroundHover", &S::GetForeGroundHover, &S::SetForeGroundHover);
  PublishColor(c, L"ForeGroundPress", &S::GetForeGroundPress, &S::SetForeGroundPress);
}

FXColorStateSet::FXColorStateSet(const FXColorStateSets& AFrom, bool DarkColor) { LoadFrom(AFrom, DarkColor); }

// Resolves one theme by asking the source for each state, so the layout of the source's array
// stays known only to its GetColor.
void FXColorStateSet::LoadFrom(const FXColorStateSets& AFrom, bool DarkColor) {
  FAccent = AFrom.GetAccent();
  // The casts rely on None, Hover and Press being 0, 1 and 2, the same order the named getters use
  // for these arrays.
  for (int s = 0; s < 3; ++s) {
    FBackground[s] = AFrom.GetColor(DarkColor, false, static_cast<FXControlState>(s));
    FForeGround[s] = AFrom.GetColor(DarkColor, true, static_cast<FXControlState>(s));
  }
}

TColor FXColorStateSet::GetColor(bool Foreground, FXControlState State) const {
  if (!ValidState(State)) return 0;
  return Foreground ? FForeGround[StateIndex(State)] : FBackground[StateIndex(State)];
}

// FXSingleColorStateSets

PLATFORM_CLASS_INFO(FXSingleColorStateSets) {
  using S = FXSingleColorStateSets;
  c.Property(L"Enabled", &S::GetEnabled, &S::SetEnabled, false);
  PublishColor(c, L"Accent", &S::GetAccent, &S::SetAccent);
  PublishColor(c, L"LightNone", SingleSetsGet<S::LightNone>, SingleSetsSet<S::LightNone>);
  PublishColor(c, L"LightHover", SingleSetsGet<S::LightHover>, SingleSetsSet<S::LightHover>);
  PublishColor(c, L"LightPress", SingleSetsGet<S::LightPress>, SingleSetsSet<S::LightPress>);
  PublishColor(c, L"DarkNone", SingleSetsGet<S::DarkNone>, SingleSetsSet<S::DarkNone>);
  PublishColor(c, L"DarkHover", SingleSetsGet<S::DarkHover>, SingleSetsSet<S::DarkHover>);
  PublishColor(c, L"DarkPress", SingleSetsGet<S::DarkPress>, SingleSetsSet<S::DarkPress>);
}

FXSingleColorStateSets::FXSingleColorStateSets()
    : FAccent(0xD47800), FColors{0x8B8B8B, 0x9F9F9F, 0x757575, 0xA29F9D, 0xB7B5B3, 0x8D8987} {}

FXSingleColorStateSets::FXSingleColorStateSets(platform::TPersistent* AOwner) { CreateOwner(AOwner); }

// As with the larger table, AIndex must be an Index value below Count.
void FXSingleColorStateSets::SetColorByIndex(int AIndex, TColor Value) {
  FColors[static_cast<size_t>(AIndex)] = Value;
  NotifyOwner();
}

// Writes the slots directly so that the owner re-themes once, with all three colours in place.
// Three SetColorByIndex calls would re-theme it three times, twice with a mix of old and new
// colours.
void FXSingleColorStateSets::SetLightColor(TColor None, TColor Hover, TColor Press) {
  FColors[LightNone] = None;
  FColors[LightHover] = Hover;
  FColors[LightPress] = Press;
  NotifyOwner();
}

void FXSingleColorStateSets::SetDarkColor(TColor None, TColor Hover, TColor Press) {
  FColors[DarkNone] = None;
  FColors[DarkHover] = Hover;
  FColors[DarkPress] = Press;
  NotifyOwner();
}

TColor FXSingleColorStateSets::GetColor(bool DarkTheme, FXControlState State) const {
  if (!ValidState(State)) return 0;
  // Dark Press gives 2 + 3 = 5, which is DarkPress, 0x8D8987 in the default palette.
  return FColors[StateIndex(State) + 3 * DarkTheme];
}

// FXSingleColorStateSet

PLATFORM_CLASS_INFO(FXSingleColorStateSet) {
  using S = FXSingleColorStateSet;
  c.Property(L"Enabled", &S::GetEnabled, &S::SetEnabled, false);
  PublishColor(c, L"Accent", &S::GetAccent, &S::SetAccent);
  PublishColor(c, L"None", &S::GetNone, &S::SetNone);
  PublishColor(c, L"Hover", &S::GetHover, &S::SetHover);
  PublishColor(c, L"Press", &S::GetPress, &S::SetPress);
}

// LoadColors does not touch the accent, so it stays 0 after this constructor and the next one
// until SetAccent or CopyFrom sets it.
FXSingleColorStateSet::FXSingleColorStateSet(TColor ANone, TColor AHover, TColor APress) {
  LoadColors(ANone, AHover, APress);
}

FXSingleColorStateSet::FXSingleColorStateSet(const FXSingleColorStateSets& Colors, bool DarkTheme) {
  LoadColors(Colors, DarkTheme);
}

void FXSingleColorStateSet::SetStateColor(int Index, TColor Value) {
  // The range is tested on the signed value, before the cast would turn a negative index into a
  // huge one.
  if (Index >= 0 && Index < 3) FColors[static_cast<size_t>(Index)] = Value;
}

void FXSingleColorStateSet::LoadColors(const FXSingleColorStateSets& Colors, bool DarkTheme) {
  FColors[0] = Colors.GetColor(DarkTheme, FXControlState::None);
  FColors[1] = Colors.GetColor(DarkTheme, FXControlState::Hover);
  FColors[2] = Colors.GetColor(DarkTheme, FXControlState::Press);
}

void FXSingleColorStateSet::LoadColors(TColor ANone, TColor AHover, TColor APress) { FColors = {ANone, AHover, APress}; }

// Unlike Assign, this copies the fields directly: Enabled and Owner keep their values, and no
// owner is notified.
void FXSingleColorStateSet::CopyFrom(const FXSingleColorStateSet& FromSet) {
  FAccent = FromSet.FAccent;
  FColors = FromSet.FColors;
}

TColor FXSingleColorStateSet::GetColor(FXControlState AState) const {
  // The 0 returned here is also a valid black, so a caller cannot tell a refused state from a
  // stored colour.
  if (!ValidState(AState)) return 0;
  return FColors[StateIndex(AState)];
}

}  // namespace vela
