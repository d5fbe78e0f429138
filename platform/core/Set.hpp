#pragma once
// A small set over a scoped enumeration (up to 64 members), the shape of the framework's
// option sets: font styles, anchors, border icons, shift state, text formats.
#include <cstdint>
#include <initializer_list>

namespace platform {

template <typename E>
class Set {
 public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> members) {
    for (E m : members) FBits |= Bit(m);
  }
  static constexpr Set FromBits(std::uint64_t bits) {
    Set s;
    s.FBits = bits;
    return s;
  }

  constexpr bool Contains(E m) const { return (FBits & Bit(m)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr std::uint64_t Bits() const { return FBits; }
  constexpr Set& Include(E m) {
    FBits |= Bit(m);
    return *this;
  }
  constexpr Set& Exclude(E m) {
    FBits &= ~Bit(m);
    return *this;
  }

  friend constexpr Set operator|(Set a, Set b) { return FromBits(a.FBits | b.FBits); }
  friend constexpr Set operator&(Set a, Set b) { return FromBits(a.FBits & b.FBits); }
  friend constexpr Set operator-(Set a, Set b) { return FromBits(a.FBits & ~b.FBits); }
  friend constexpr Set operator+(Set a, E m) { return a.Include(m); }
  friend constexpr Set operator-(Set a, E m) { return a.Exclude(m); }
  friend constexpr bool operator==(Set a, Set b) = default;

 private:
  static constexpr std::uint64_t Bit(E m) { return std::uint64_t{1} << static_cast<unsigned>(m); }
  std::uint64_t FBits = 0;
};

}  // namespace platform
