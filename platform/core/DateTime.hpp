#pragma once
// Dates and times as days since 30 December 1899, the time of day as the fraction. Date,
// time and date-time are separate types so that overloads can tell them apart.
namespace platform {

struct TDateTime {
  double Value = 0;
  friend bool operator==(const TDateTime&, const TDateTime&) = default;
};
struct TDate {
  double Value = 0;
  friend bool operator==(const TDate&, const TDate&) = default;
};
struct TTime {
  double Value = 0;
  friend bool operator==(const TTime&, const TTime&) = default;
};

}  // namespace platform
