#pragma once
// The wizard's pages. Each value is the Tag of its page panel in the form description.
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

// The page's name for the log.
inline const wchar_t* PageName(TWizardPage Page) {
  switch (Page) {
    case TWizardPage::Welcome: return L"welcome";
    case TWizardPage::Processes: return L"running processes";
    case TWizardPage::Uninstall: return L"uninstall";
    case TWizardPage::Success: return L"success";
    case TWizardPage::Failure: return L"failure";
    default: return L"none";
  }
}

}  // namespace app
