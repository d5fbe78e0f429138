/*
 * Turns a TColor into a plain RGB value: a system colour reference is looked up by its low byte,
 * and other colours pass through unchanged.
 */
#include "platform/graphics/Colors.hpp"

#include <iterator>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

#ifndef _WIN32
namespace {
// The system's default colour table, for builds without the system.
constexpr TColor kDefaultSystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
}  // namespace
#endif

TColor ColorToRGB(TColor color) {
  if (!IsSystemColor(color)) return color;
  const unsigned index = color & 0xFFu;
#ifdef _WIN32
  return static_cast<TColor>(::GetSysColor(static_cast<int>(index)));
#else
  // clBtnFace (0xFF00000F) gives index 15 and so 0xF0F0F0. The table ends at index 30; a higher
  // index gives black.
  return index < std::size(kDefaultSystemColors) ? kDefaultSystemColors[index] : clBlack;
#endif
}

}  // namespace platform
