// The standard library's precondition checks are on in the build, and a failed one ends the
// program with a report of the library header, the line and the condition that failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

volatile std::size_t index_past_the_end = 2;

int ReadPastTheEnd() {
  const std::vector<int> values(2);
  return values[index_past_the_end];
}

}  // namespace

TEST(FatalErrors, FailedLibraryCheckReportsItsFileLineAndCondition) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ReadPastTheEnd(), "^bits/stl_vector\\.h:\\d+: Assertion '__n < this->size\\(\\)' failed\\.");
}
