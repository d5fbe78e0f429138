#pragma once
// The wizard's pages. Each value is the Tag of its page panel in the form description; the
// wizard's table of pages (app/wizard/Uninstaller.cpp) says the rest of each.
#include <cstdint>

namespace app {

enum class TWizardPage : std::uint8_t {
  None = 0,  // before the first page is set; as a next page: stay where the wizard is
  Welcome = 1,
  Processes = 2,  // the application still runs: the uninstall waits
  Uninstall = 3,  // the steps run, the progress bar moves
  Success = 4,
  Failure = 5,
};

}  // namespace app
