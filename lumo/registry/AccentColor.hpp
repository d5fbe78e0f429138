#pragma once
// The accent colour the classic controls take from the system, read from the registry at
// most once every 30 seconds (the progress bar asks on every animation frame).
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/core/TypeInfo.hpp"
#include "platform/core/Types.hpp"

namespace lumo {

using platform::TColor;

enum class CAccentColor : std::uint8_t { acNone, acAccent, acAccentAdjust, acAccentCustom };
PLATFORM_ENUM(CAccentColor, L"acNone", L"acAccent", L"acAccentAdjust", L"acAccentCustom")

// The colour for Kind: the system accent, the accent brought into a middle brightness band,
// the library's custom accent, or for acNone the default Fluent blue 0xD47800. Re-reads the
// system accent first when more than 30 whole seconds have passed since the last read (the
// first call always reads).
TColor ResolveAccentColor(CAccentColor Kind);

// The current user's DWM AccentColor, read now, without a top byte of 0xFF (any smaller value
// stays as it is); 0xD77800 when the system has none or it cannot be read. Both libraries read
// the accent through this.
TColor ReadSystemAccentColor();

// Reads the system accent colour now into the state ResolveAccentColor answers from.
void ReloadAccentColor();

// The clock the 30 seconds are measured with; an empty one restores the system clock.
using TAccentClock = std::function<std::chrono::system_clock::time_point()>;
void SetAccentClock(TAccentClock Clock);

}  // namespace lumo
