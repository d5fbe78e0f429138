/*
 * Answers accent colour requests from one shared state, which ResolveAccentColor refreshes from
 * the registry when it is unread or too old. A reload stamps the time, reads the system colour and
 * derives the adjusted colour from it, so these two belong to the same read. The custom colour
 * keeps its initial value.
 */
#include "lumo/registry/AccentColor.hpp"

#include <optional>

#include "lumo/foundation/ColorUtils.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Registry.hpp"

namespace lumo {

namespace {

using Clock = std::chrono::system_clock;

struct TAccentState {
  TColor AccentColor = 0xD77800;
  TColor AdjustedAccentColor = 0xD77800;
  TColor CustomAccentColor = 0xC57517;
  std::optional<Clock::time_point> LastRefresh;  // never read yet
  TAccentClock Now;
};

// Built on first use, so it is ready even for calls made during start-up.
TAccentState& State() {
  static TAccentState state;
  return state;
}

Clock::time_point Now() {
  const auto& s = State();
  return s.Now ? s.Now() : Clock::now();
}

}  // namespace

void SetAccentClock(TAccentClock Clock) { State().Now = std::move(Clock); }

TColor ReadSystemAccentColor() {
  try {
    platform::TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Drops a top byte of 0xFF; any smaller value stays as it is.
    if (reg.OpenKeyReadOnly(L"Software\\Microsoft\\Windows\\DWM\\") && reg.ValueExists(L"AccentColor"))
      return static_cast<std::uint32_t>(reg.ReadInteger(L"AccentColor")) % 0xFF000000u;
  } catch (const platform::Exception&) {
  }
  // Reached when the key or value is missing and also after a registry exception, so the caller
  // gets a colour either way.
  return 0xD77800;
}

void ReloadAccentColor() {
  auto& s = State();
  // Stamped before the read and whatever its outcome, so a failed read also waits out the
  // interval.
  s.LastRefresh = Now();
  s.AccentColor = ReadSystemAccentColor();
  s.AdjustedAccentColor = AdjustAccentColor(s.AccentColor);
}

TColor ResolveAccentColor(CAccentColor Kind) {
  auto& s = State();
  if (!s.LastRefresh) {
    ReloadAccentColor();
  } else {
    // Whole seconds either way, so a clock set back also leads to a fresh read.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Now() - *s.LastRefresh).count();
    // The count drops fractions: 30.9 seconds counts as 30 and keeps the held colours, 31 reads
    // again.
    if (seconds > 30 || seconds < -30) ReloadAccentColor();
  }
  switch (Kind) {
    case CAccentColor::acAccent:
      return s.AccentColor;
    case CAccentColor::acAccentAdjust:
      return s.AdjustedAccentColor;
    case CAccentColor::acAccentCustom:
      return s.CustomAccentColor;
    case CAccentColor::acNone:
      break;
  }
  return 0xD47800;
}

}  // namespace lumo
