#pragma once
// The wizard window of a windowed run: a cover picture on the left, five pages on top of each
// other on the right (welcome, running processes, progress, success, failure) and one
// navigation button at the bottom right. Its layout is the form description "TUNINSTALLER",
// compiled into the program; the page flow, the process gate and the timed uninstall steps
// are its handlers.
#include <cstdint>
#include <memory>

#include "lumo/foundation/Windows.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/ui/TitleBarPanel.hpp"
#include "vela/forms/Forms.hpp"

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

// The wizard's state, kept beside the options of the run.
extern std::uint8_t CurrentPage;  // 0 before the first page is set
extern int CurrentStep;           // uninstall steps the timer has started, 0 to 4
extern lumo::TProcess BlockingProcess;

class TUninstaller : public vela::FXForm {
  PLATFORM_CLASS(TUninstaller, FXForm)

 public:
  explicit TUninstaller(platform::TComponent* AOwner);
  ~TUninstaller() override;

  lumo::CImage* Cover_Image = nullptr;
  platform::TTitleBarPanel* TitleBarPanel1 = nullptr;
  platform::TTimer* UninstallTick = nullptr;
  vela::FXButton* Navigation_Uninstall = nullptr;
  vela::FXButton* Navigation_Close = nullptr;
  vela::FXPanel* Panels_Container = nullptr;
  lumo::CPanel* Page_Welcome = nullptr;
  lumo::CImage* CImage1 = nullptr;
  vela::FXLabel* Label4 = nullptr;
  lumo::CPanel* CPanel1 = nullptr;
  vela::FXLabel* Label1 = nullptr;
  vela::FXLabel* Program_Title = nullptr;
  lumo::CPanel* Page_Uninstall = nullptr;
  lumo::CImage* CImage7 = nullptr;
  vela::FXLabel* Label21 = nullptr;
  vela::FXLabel* Label22 = nullptr;
  vela::FXLabel* Label23 = nullptr;
  lumo::CPanel* CPanel6 = nullptr;
  vela::FXLabel* Label15 = nullptr;
  lumo::CProgress* Uninstall_Progress = nullptr;
  lumo::CPanel* Page_Success = nullptr;
  lumo::CImage* CImage8 = nullptr;
  vela::FXLabel* Label16 = nullptr;
  vela::FXLabel* Restart_Note = nullptr;  // shown on the success page when files wait for the restart
  lumo::CPanel* CPanel3 = nullptr;
  vela::FXLabel* Label14 = nullptr;
  lumo::CPanel* Page_Fail = nullptr;
  lumo::CImage* CImage9 = nullptr;
  vela::FXLabel* Label17 = nullptr;
  lumo::CPanel* CPanel8 = nullptr;
  vela::FXLabel* Label18 = nullptr;
  vela::FXCheckBox* Option_RemoveProgramData = nullptr;
  lumo::CPanel* Page_Processes = nullptr;
  lumo::CImage* CImage2 = nullptr;
  vela::FXLabel* FXLabel1 = nullptr;
  vela::FXLabel* Process_Name = nullptr;
  lumo::CPanel* CPanel9 = nullptr;
  vela::FXLabel* FXLabel2 = nullptr;
  vela::FXButton* Navigation_Terminate = nullptr;

  void FormCreate(platform::TObject* Sender);
  void NavClicker(platform::TObject* Sender);
  void Navigation_TerminateClick(platform::TObject* Sender);
  void UninstallTickTimer(platform::TObject* Sender);
  void FormCloseQuery(platform::TObject* Sender, bool& CanClose);
  void ThemeChange(platform::TObject* Sender, vela::FXThemeType ThemeChange, bool DarkTheme, platform::TColor Accent);

 private:
  void SetPage(std::uint8_t Page);
  std::uint8_t GetNextPage(std::uint8_t Page);
  void NextPage();
  bool FindBlockingProcess();
  void FinishUninstall();
  void StartAnimation(lumo::CPanel* NewPage, lumo::CPanel* OldPage);
  void LoadArtwork();
  // Esc closes the window, except while the uninstall runs (page 3).
  void EscapeKey(MSG& Msg, bool& Handled);

  bool IsClosing = false;
  // Slides hold this, so that a step arriving after the window has gone does nothing.
  std::shared_ptr<TUninstaller*> FAlive;
};

}  // namespace app
