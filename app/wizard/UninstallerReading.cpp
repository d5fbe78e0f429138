// What a screen reader hears of the wizard: each page is a named property page (its heading
// the name, its text the description), a page change shows the page and puts the focus on
// its first control, a result page is announced as an alert, and the uninstall page's step
// labels read as the steps they are, the current one selected.
#include <algorithm>
#include <string>
#include <vector>

#include "app/wizard/Uninstaller.hpp"
#include "lumo/components/CPanel.hpp"
#include "lumo/components/CProgress.hpp"
#include "platform/ui/Accessible.hpp"
#include "vela/controls/Button.hpp"
#include "vela/controls/Checkbox.hpp"
#include "vela/controls/Labels.hpp"

namespace app {

namespace {

constexpr int kSteps = 3;

// The texts of the labels that are shown, as a reader reads them, one after the other.
std::wstring ReadTexts(const std::vector<vela::FXLabel*>& Labels) {
  std::wstring text;
  for (vela::FXLabel* label : Labels) {
    if (!label->GetVisible()) continue;
    const std::wstring part = platform::DescribeAccessibleTree(label).Name;
    if (part.empty()) continue;
    text += (text.empty() ? L"" : L" ") + part;
  }
  return text;
}

// The step label of the step that now runs, 0 to 2; -1 outside the uninstall. The first
// step is the current one from the moment the page shows, before the first tick starts it.
int CurrentStepIndex(TWizardPage Page, int Step) {
  if (Page != TWizardPage::Uninstall || Step > kSteps) return -1;
  return std::max(Step, 1) - 1;
}

// "| Preparing" reads "Preparing": the bar is the design's separator, not a word.
std::wstring WithoutSeparator(const std::wstring& Text) {
  const size_t start = Text.find_first_not_of(L"| ");
  return start == std::wstring::npos ? L"" : Text.substr(start);
}

}  // namespace

std::vector<vela::FXLabel*> TUninstaller::StepLabels() const { return {Label21, Label22, Label23}; }

void TUninstaller::DescribePages() {
  const auto labels = [&](const std::vector<vela::FXLabel* TUninstaller::*>& Fields) {
    std::vector<vela::FXLabel*> found;
    for (vela::FXLabel* TUninstaller::*field : Fields) found.push_back(this->*field);
    return found;
  };
  for (const TPageParts& page : WizardPages())
    (this->*page.Panel)->OnAccessibleDescribe = [heading = labels(page.Heading), body = labels(page.Body)](
                                                     platform::TControl*, platform::TAccessibleNode& Node) {
      Node.Role = ROLE_SYSTEM_PROPERTYPAGE;
      Node.Name = ReadTexts(heading);
      Node.Description = ReadTexts(body);
    };
  const std::vector<vela::FXLabel*> steps = StepLabels();
  for (size_t i = 0; i < steps.size(); ++i)
    steps[i]->OnAccessibleDescribe = [i, this](platform::TControl* Sender, platform::TAccessibleNode& Node) {
      Node.Name = WithoutSeparator(static_cast<vela::FXLabel*>(Sender)->GetCaption());
      if (CurrentStepIndex(CurrentPage, CurrentStep) != static_cast<int>(i)) return;
      Node.State |= STATE_SYSTEM_SELECTED;
      Node.Description = L"current step";
    };
}

void TUninstaller::ShowPageControls(TWizardPage Page, lumo::CPanel* NewPage) {
  const TPageParts* parts = PartsOf(Page);
  if (!parts) return;
  const bool forward = parts->Button == TPageButton::Uninstall;
  const bool result = parts->Button == TPageButton::Close;
  // The page's first control: what a reader hears after the page's name and text.
  platform::TWinControl* first = parts->FirstControl(*this);
  // The new button shows before the focus moves and the old one goes after: a focused window
  // that is hidden hands the focus to the bare form.
  if (forward) Navigation_Uninstall->SetVisible(true);
  if (result) Navigation_Close->SetVisible(true);
  if (NewPage) platform::NotifyAccessible(NewPage, EVENT_OBJECT_SHOW);
  if (first) SetActiveControl(first);
  if (!forward) Navigation_Uninstall->SetVisible(false);
  if (!result) Navigation_Close->SetVisible(false);
  // The result is said at once, whatever the reader makes of the focus.
  if (result && NewPage) platform::NotifyAccessible(NewPage, EVENT_SYSTEM_ALERT);
}

void TUninstaller::AnnounceStep() {
  const int current = CurrentStepIndex(CurrentPage, CurrentStep);
  if (current < 1) return;
  const std::vector<vela::FXLabel*> steps = StepLabels();
  platform::NotifyAccessible(steps[static_cast<size_t>(current - 1)], EVENT_OBJECT_STATECHANGE);
  platform::NotifyAccessible(steps[static_cast<size_t>(current)], EVENT_OBJECT_STATECHANGE);
}

}  // namespace app
