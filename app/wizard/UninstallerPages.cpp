// The wizard's page flow: the navigation buttons, the gate that holds the uninstall back
// while the application runs, the timer that performs one uninstall step per tick, the
// result page and the slide between pages.
#include "app/steps/LockedFiles.hpp"
#include "app/run/RunState.hpp"
#include "app/output/UninstallLog.hpp"
#include "app/safety/LogPlace.hpp"
#include "app/steps/UninstallSteps.hpp"
#include "app/wizard/Uninstaller.hpp"
#include "lumo/animation/Animations.hpp"
#include "lumo/components/CPanel.hpp"
#include "lumo/components/CProgress.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/ui/Application.hpp"
#include "vela/controls/Button.hpp"
#include "vela/controls/Checkbox.hpp"
#include "vela/controls/Labels.hpp"
#include "vela/controls/Panels.hpp"

#include <cmath>

namespace app {

namespace {
constexpr std::intptr_t kUninstallTag = 2, kCloseTag = 3;
constexpr int kSteps = 3;
// How long "Terminate All" lets the application close itself before it is ended.
constexpr DWORD kCloseWaitMs = 10000;
// At most this many running executables are named on the page; the log names every one.
constexpr size_t kNamedProcesses = 3;

std::wstring NamedProcesses(const std::vector<TApplicationProcess>& Processes) {
  std::wstring text;
  for (size_t i = 0; i < Processes.size() && i < kNamedProcesses; ++i)
    text += (text.empty() ? L"" : L"\n") + Processes[i].Image;
  if (Processes.size() > kNamedProcesses)
    text += L"\n... and " + std::to_wstring(Processes.size() - kNamedProcesses) + L" more";
  return text;
}

}  // namespace

void TUninstaller::NavClicker(platform::TObject* Sender) {
  const std::intptr_t tag = static_cast<platform::TComponent*>(Sender)->GetTag();
  if (tag == kUninstallTag) NextPage();
  else if (tag == kCloseTag) Close();
}

TWizardPage TUninstaller::GetNextPage(TWizardPage Page) {
  // The processes page stays while the application still runs.
  if (Page == TWizardPage::Processes && FindBlockingProcess()) return TWizardPage::None;
  const TPageParts* parts = PartsOf(Page);
  return parts ? parts->Next : TWizardPage::None;
}

void TUninstaller::NextPage() { SetPage(GetNextPage(CurrentPage)); }

void TUninstaller::SetPage(TWizardPage Page) {
  if (Page == TWizardPage::None) return;
  if (Page == TWizardPage::Uninstall && FindBlockingProcess()) {
    Process_Name->SetCaption(NamedProcesses(BlockingProcesses));
    SetPage(TWizardPage::Processes);
    return;
  }
  AppOptions& Options = FRun.Options;
  if (Page == TWizardPage::Welcome) Option_RemoveProgramData->SetChecked(Options.RemoveProgramData);
  if (Page == TWizardPage::Uninstall) {
    Options.RemoveProgramData = Option_RemoveProgramData->GetChecked();
    // A log kept in the data folder at start-up ("-keepappdata") would now be deleted while
    // it is written: nothing is removed, and the failure page says the uninstall did not run.
    if (Options.RemoveProgramData && LogLiesIn(Options.AppDataPath)) {
      LogLine(L"Wizard: uninstall refused: the log file lies in the data folder, which the ticked data check box "
              L"removes");
      FRun.UninstallRefused = true;
      SetPage(TWizardPage::Failure);
      return;
    }
    LogLine(std::wstring(L"Wizard: uninstall started with the data check box ") +
            (Options.RemoveProgramData ? L"ticked" : L"unticked") +
            (Option_RemoveProgramData->GetVisible() ? L"" : L" (hidden: no data folder)"));
    UninstallTick->SetEnabled(true);
  }
  lumo::CPanel* oldPage = nullptr;
  lumo::CPanel* newPage = nullptr;
  const auto tagOf = [](TWizardPage Shown) { return static_cast<std::intptr_t>(Shown); };
  for (int i = 0; i < Panels_Container->GetControlCount(); ++i) {
    auto* page = dynamic_cast<lumo::CPanel*>(Panels_Container->GetControl(i));
    if (!page) continue;
    if (CurrentPage != TWizardPage::None && page->GetTag() == tagOf(CurrentPage)) oldPage = page;
    // The first page set covers the page visible at design time, which then goes too: a
    // screen reader would read it behind the one shown.
    if (CurrentPage == TWizardPage::None && page->GetVisible() && page->GetTag() != tagOf(Page)) oldPage = page;
    if (page->GetTag() == tagOf(Page)) newPage = page;
  }
  CurrentPage = Page;
  LoadPagePicture(Page);
  if (newPage) StartAnimation(newPage, oldPage);
  // The navigation buttons, the focus and what a screen reader hears of the change.
  ShowPageControls(Page, newPage);
}

bool TUninstaller::FindBlockingProcess() {
  BlockingProcesses = FindApplicationProcesses(FRun.Options);
  for (const TApplicationProcess& process : BlockingProcesses) LogLine(L"Process gate: " + Described(process) + L" runs");
  return !BlockingProcesses.empty();
}

void TUninstaller::Navigation_TerminateClick(platform::TObject*) {
  LogLine(L"Process step: Terminate All pressed");
  // Asked first, so that the application may save and close as its user would; what still
  // runs after that is ended. The window answers meanwhile, but not to a second press.
  const auto alive = FAlive.Watch();
  Navigation_Terminate->SetEnabled(false);
  const std::vector<TApplicationProcess> processes = BlockingProcesses;
  EndProcesses(AskToClose(processes, kCloseWaitMs, true));
  if (*alive) Navigation_Terminate->SetEnabled(true);
}

void TUninstaller::UninstallTickTimer(platform::TObject*) {
  // 0, 33, 67, 100: the bar stands where the step now started begins.
  Uninstall_Progress->SetPosition(
      static_cast<int>(std::lround(static_cast<double>(CurrentStep) / kSteps * Uninstall_Progress->GetMax())));
  ++CurrentStep;
  AnnounceStep();
  if (CurrentStep > kSteps || FRun.UninstallError) FinishUninstall();
  RunUninstallStep(FRun, CurrentStep);
}

void TUninstaller::FinishUninstall() {
  UninstallTick->SetEnabled(false);
  // A window that is closing finishes the steps inside its close query: no page, no second close.
  if (IsClosing) return;
  Restart_Note->SetVisible(RestartPending());
  // The failure page names what is still there (the log names every entry).
  constexpr size_t kNamed = 3;
  const std::vector<TEntryLeft>& left = FRun.EntriesLeft;
  std::wstring named;
  for (size_t i = 0; i < left.size() && i < kNamed; ++i) named += (named.empty() ? L"" : L"\n") + left[i].Path;
  if (left.size() > kNamed) named += L"\n... and " + std::to_wstring(left.size() - kNamed) + L" more";
  Failure_Entries->SetCaption(named);
  Failure_Entries->SetVisible(!named.empty());
  if (GetVisible()) SetPage(FRun.UninstallError ? TWizardPage::Failure : TWizardPage::Success);
  if (FRun.CloseAfterFinish) Close();
}

void TUninstaller::StartAnimation(lumo::CPanel* NewPage, lumo::CPanel* OldPage) {
  NewPage->BringToFront();
  NewPage->Show();
  const int width = Panels_Container->GetWidth();
  NewPage->GetMargins()->SetLeft(width);
  const auto alive = FAlive.Watch();
  auto* slide = new lumo::TIntAni(
      true, lumo::TAniKind::akIn, lumo::TAniFunctionKind::afkSine, width, -width,
      [alive, NewPage](int Value) {
        if (*alive) NewPage->GetMargins()->SetLeft(Value);
      },
      [alive, NewPage, OldPage] {
        if (*alive && OldPage && OldPage != NewPage) OldPage->Hide();
      });
  slide->SetDuration(100);
  slide->SetStep(20);
  slide->Start();
}

}  // namespace app
