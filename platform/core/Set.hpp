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
    for (E m : members) bits_ |= Bit(m);
  }
  static constexpr Set FromBits(std::uint64_t bits) {
    Set s;
    s.bits_ = bits;
    return s;
  }

  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint64_t Bits() const { return bits_; }
  constexpr Set& Include(E m) {
    bits_ |= Bit(m);
    return *this;
  }
  constexpr Set& Exclude(E m) {
    bits_ &= ~Bit(m);
    return *this;
  }

  friend constexpr Set operator|(Set a, Set b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr Set operator&(Set a, Set b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr Set operator-(Set a, Set b) { return FromBits(a.bits_ & ~b.bits_); }
  friend constexpr Set operator+(Set a, E m) { return a.Include(m); }
  friend constexpr Set operator-(Set a, E m) { return a.Exclude(m); }
  friend constexpr bool operator==(Set a, Set b) = default;

 private:
  static constexpr std::uint64_t Bit(E m) { return std::uint64_t{1} << static_cast<unsigned>(m); }
  std::uint64_t bits_ = 0;
};

}  // namespace platform
