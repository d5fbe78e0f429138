#pragma once
// What a screen reader hears of the wizard: each page is a named property page (its heading
// the name, its text the description), a page change shows the page and puts the focus on
// its first control, a result page is announced as an alert, and the uninstall page's step
// labels read as the steps they are, the current one selected.
#include "app/run/WizardPage.hpp"

namespace lumo {
class CPanel;
}

namespace app {

class TUninstaller;

// Once, when the window has been read from its description.
void DescribeWizardPages(TUninstaller& Window);
// The end of a page change, NewPage already sliding in: the navigation buttons of Page, the
// focus on its first control, and the events that tell a screen reader.
void ShowPageControls(TUninstaller& Window, TWizardPage Page, lumo::CPanel* NewPage);
// After each uninstall tick: the current step may have moved on.
void AnnounceStep(TUninstaller& Window);

}  // namespace app
