#pragma once
// The wizard window of a windowed run: a cover picture on the left, five pages on top of each
// other on the right (welcome, running processes, progress, success, failure) and one
// navigation button at the bottom right. Its layout is the form description "TUNINSTALLER",
// compiled into the program; the page flow, the process gate and the timed uninstall steps
// are its handlers.
#include "app/safety/ApplicationProcesses.hpp"
#include "app/run/RunState.hpp"
#include "app/run/WizardPage.hpp"
#include "lumo/foundation/AliveGuard.hpp"
#include "lumo/foundation/Windows.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/ui/TitleBarPanel.hpp"
#include "vela/forms/Forms.hpp"

#include <vector>

namespace lumo {
class CImage;
class CPanel;
class CProgress;
}  // namespace lumo
namespace vela {
class FXButton;
class FXCheckBox;
class FXLabel;
class FXPanel;
}  // namespace vela

namespace app {

class TUninstaller : public vela::FXForm {
  PLATFORM_CLASS(TUninstaller, FXForm)

 public:
  // The wizard of Run, which it reads and whose steps it runs.
  TUninstaller(platform::TComponent* AOwner, TRunState& Run);
  ~TUninstaller() override;

  lumo::CImage* Cover_Image = nullptr;  // the cover picture on the left
  platform::TTitleBarPanel* TitleBarPanel1 = nullptr;  // the title bar drawn in the window
  platform::TTimer* UninstallTick = nullptr;  // starts one uninstall step per tick
  vela::FXButton* Navigation_Uninstall = nullptr;  // "Uninstall": welcome and processes pages
  vela::FXButton* Navigation_Close = nullptr;  // "Close": success and failure pages
  vela::FXPanel* Panels_Container = nullptr;  // holds the five pages on top of each other
  lumo::CPanel* Page_Welcome = nullptr;  // welcome page (Tag 1)
  lumo::CImage* CImage1 = nullptr;  // welcome page picture
  vela::FXLabel* Label4 = nullptr;  // welcome page text: what the uninstaller does
  lumo::CPanel* CPanel1 = nullptr;  // welcome page heading
  vela::FXLabel* Label1 = nullptr;  // heading: "Uninstall"
  vela::FXLabel* Program_Title = nullptr;  // heading: the application's name
  lumo::CPanel* Page_Uninstall = nullptr;  // uninstall page (Tag 3): the steps run
  lumo::CImage* CImage7 = nullptr;  // uninstall page picture
  vela::FXLabel* Label21 = nullptr;  // step line "| Preparing"
  vela::FXLabel* Label22 = nullptr;  // step line "| Deleting Files"
  vela::FXLabel* Label23 = nullptr;  // step line "| Removing Record"
  lumo::CPanel* CPanel6 = nullptr;  // uninstall page heading
  vela::FXLabel* Label15 = nullptr;  // heading: "Uninstalling...."
  lumo::CProgress* Uninstall_Progress = nullptr;  // the progress bar of the steps
  lumo::CPanel* Page_Success = nullptr;  // success page (Tag 4)
  lumo::CImage* CImage8 = nullptr;  // success page picture
  vela::FXLabel* Label16 = nullptr;  // success page text: removed successfully
  vela::FXLabel* Restart_Note = nullptr;  // shown on the success page when files wait for the restart
  vela::FXLabel* Failure_Entries = nullptr;  // on the failure page: the first entries left
  lumo::CPanel* CPanel3 = nullptr;  // success page heading
  vela::FXLabel* Label14 = nullptr;  // heading: "The program has been uninstalled!"
  lumo::CPanel* Page_Fail = nullptr;  // failure page (Tag 5)
  lumo::CImage* CImage9 = nullptr;  // failure page picture
  vela::FXLabel* Label17 = nullptr;  // failure page text: what to try next
  lumo::CPanel* CPanel8 = nullptr;  // failure page heading
  vela::FXLabel* Label18 = nullptr;  // heading: "We could not uninstall the program"
  vela::FXCheckBox* Option_RemoveProgramData = nullptr;  // welcome page check box: remove the data folder too
  lumo::CPanel* Page_Processes = nullptr;  // processes page (Tag 2): the application still runs
  lumo::CImage* CImage2 = nullptr;  // processes page picture
  vela::FXLabel* FXLabel1 = nullptr;  // processes page text: close the processes named below
  vela::FXLabel* Process_Name = nullptr;  // the application's running executables, by full path
  lumo::CPanel* CPanel9 = nullptr;  // processes page heading
  vela::FXLabel* FXLabel2 = nullptr;  // heading: "The following processes need to be closed"
  vela::FXButton* Navigation_Terminate = nullptr;  // "Terminate All": ends the application

  void FormCreate(platform::TObject* Sender);
  void NavClicker(platform::TObject* Sender);
  void Navigation_TerminateClick(platform::TObject* Sender);
  void UninstallTickTimer(platform::TObject* Sender);
  void FormCloseQuery(platform::TObject* Sender, bool& CanClose);
  void ThemeChange(platform::TObject* Sender, vela::FXThemeType ThemeChange, bool DarkTheme, platform::TColor Accent);

 private:
  void SetPage(TWizardPage Page);
  TWizardPage GetNextPage(TWizardPage Page);
  void NextPage();
  bool FindBlockingProcess();
  void FinishUninstall();
  void StartAnimation(lumo::CPanel* NewPage, lumo::CPanel* OldPage);
  void LoadArtwork();
  // A page's picture is decoded when the page is first shown: most runs see two of the five.
  void LoadPagePicture(TWizardPage Page);
  // Esc closes the window, except while the uninstall runs (the uninstall page).
  void EscapeKey(MSG& Msg, bool& Handled);

  // What a screen reader hears (UninstallerReading.cpp). Once, when the window has been read
  // from its description: each page a named property page, the step labels as steps.
  void DescribePages();
  // The end of a page change, NewPage already sliding in: the navigation buttons of Page, the
  // focus on its first control, and the events that tell a screen reader.
  void ShowPageControls(TWizardPage Page, lumo::CPanel* NewPage);
  // After each uninstall tick: the current step may have moved on.
  void AnnounceStep();
  // The uninstall page's step labels, in the order the steps run.
  std::vector<vela::FXLabel*> StepLabels() const;

  TRunState& FRun;
  TWizardPage CurrentPage = TWizardPage::None;  // None before the first page is set
  int CurrentStep = 0;                          // uninstall steps the timer has started, 0 to 4
  std::vector<TApplicationProcess> BlockingProcesses;  // the last gate check's finding
  bool IsClosing = false;
  // Slides watch this, so that a step arriving after the window has gone does nothing.
  lumo::TAliveGuard<TUninstaller> FAlive{this};
};

// What the wizard knows of one page, a row of the table in Uninstaller.cpp. A page is added
// with its panel (Tag: its TWizardPage value) in the form description, its value in
// TWizardPage, its controls' fields in TUninstaller, and its row; a picture adds its artwork
// and its lines in wizard.rc.
enum class TPageButton : std::uint8_t {
  Uninstall,  // "Uninstall" leads on, to Next
  Close,      // "Close": a result page
  None,       // neither: the uninstall runs
};
struct TPageParts {
  TWizardPage Page;
  const wchar_t* Name;  // in the log
  lumo::CPanel* TUninstaller::*Panel;
  lumo::CImage* TUninstaller::*Picture;  // null for a page without a picture
  const wchar_t* PictureName;  // its resource at 1x; "_150" and "_200" name the larger ones
  // What a screen reader hears of the page: its name and its description.
  std::vector<vela::FXLabel* TUninstaller::*> Heading, Body;
  // The control the focus goes to when the page shows.
  platform::TWinControl* (*FirstControl)(const TUninstaller& Window);
  TPageButton Button;
  TWizardPage Next;  // where "Uninstall" leads; None on a result page
};
// Every page, in the order of their values.
const std::vector<TPageParts>& WizardPages();
// The row of Page; null for None.
const TPageParts* PartsOf(TWizardPage Page);

}  // namespace app
