// The wizard window: built from its form description, filled in from the install report when
// it is created, recoloured on theme changes, and closed through PrepareClose.
#include "app/wizard/Uninstaller.hpp"

#include "app/run/RunState.hpp"
#include "app/relocation/Relocation.hpp"
#include "app/output/UninstallLog.hpp"
#include "app/steps/UninstallSteps.hpp"
#include "lumo/components/CImage.hpp"
#include "lumo/components/CPanel.hpp"
#include "lumo/components/CProgress.hpp"
#include "platform/core/ClassBuilder.hpp"
#include "platform/streaming/Streaming.hpp"
#include "platform/system/Files.hpp"
#include "platform/ui/Application.hpp"
#include "vela/controls/Button.hpp"
#include "vela/controls/Checkbox.hpp"
#include "vela/controls/Controls.hpp"
#include "vela/controls/Labels.hpp"
#include "vela/controls/Panels.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace app {

// Binds the control and handler names used by the form description to members of the window, then
// builds, fills and closes that window. The constructor reads the description, which sets the
// control fields, and only then loads the cover and describes the pages, since both go through
// those fields. FormCreate copies the run's options into the controls and shows the start page.
// The page table here steers the page flow, the pictures, the focus and the screen reader texts.
// The run state is shared by reference with the uninstall steps, and the close query completes a
// started uninstall before handing that state to PrepareClose.
PLATFORM_CLASS_INFO(TUninstaller) {
  c.Field(L"Cover_Image", &TUninstaller::Cover_Image);
  c.Field(L"TitleBarPanel1", &TUninstaller::TitleBarPanel1);
  c.Field(L"UninstallTick", &TUninstaller::UninstallTick);
  c.Field(L"Navigation_Uninstall", &TUninstaller::Navigation_Uninstall);
  c.Field(L"Navigation_Close", &TUninstaller::Navigation_Close);
  c.Field(L"Panels_Container", &TUninstaller::Panels_Container);
  c.Field(L"Page_Welcome", &TUninstaller::Page_Welcome);
  c.Field(L"CImage1", &TUninstaller::CImage1);
  c.Field(L"Label4", &TUninstaller::Label4);
  c.Field(L"CPanel1", &TUninstaller::CPanel1);
  c.Field(L"Label1", &TUninstaller::Label1);
  c.Field(L"Program_Title", &TUninstaller::Program_Title);
  c.Field(L"Page_Uninstall", &TUninstaller::Page_Uninstall);
  c.Field(L"CImage7", &TUninstaller::CImage7);
  c.Field(L"Label21", &TUninstaller::Label21);
  c.Field(L"Label22", &TUninstaller::Label22);
  c.Field(L"Label23", &TUninstaller::Label23);
  c.Field(L"CPanel6", &TUninstaller::CPanel6);
  c.Field(L"Label15", &TUninstaller::Label15);
  c.Field(L"Uninstall_Progress", &TUninstaller::Uninstall_Progress);
  c.Field(L"Page_Success", &TUninstaller::Page_Success);
  c.Field(L"CImage8", &TUninstaller::CImage8);
  c.Field(L"Label16", &TUninstaller::Label16);
  c.Field(L"Restart_Note", &TUninstaller::Restart_Note);
  c.Field(L"Failure_Entries", &TUninstaller::Failure_Entries);
  c.Field(L"CPanel3", &TUninstaller::CPanel3);
  c.Field(L"Label14", &TUninstaller::Label14);
  c.Field(L"Page_Fail", &TUninstaller::Page_Fail);
  c.Field(L"CImage9", &TUninstaller::CImage9);
  c.Field(L"Label17", &TUninstaller::Label17);
  c.Field(L"CPanel8", &TUninstaller::CPanel8);
  c.Field(L"Label18", &TUninstaller::Label18);
  c.Field(L"Option_RemoveProgramData", &TUninstaller::Option_RemoveProgramData);
  c.Field(L"Page_Processes", &TUninstaller::Page_Processes);
  c.Field(L"CImage2", &TUninstaller::CImage2);
  c.Field(L"FXLabel1", &TUninstaller::FXLabel1);
  c.Field(L"Process_Name", &TUninstaller::Process_Name);
  c.Field(L"CPanel9", &TUninstaller::CPanel9);
  c.Field(L"FXLabel2", &TUninstaller::FXLabel2);
  c.Field(L"Navigation_Terminate", &TUninstaller::Navigation_Terminate);
  c.Method(L"FormCreate", &TUninstaller::FormCreate);
  c.Method(L"NavClicker", &TUninstaller::NavClicker);
  c.Method(L"Navigation_TerminateClick", &TUninstaller::Navigation_TerminateClick);
  c.Method(L"UninstallTickTimer", &TUninstaller::UninstallTickTimer);
  c.Method(L"FormCloseQuery", &TUninstaller::FormCloseQuery);
}

// The rows hold member pointers rather than controls, so one table, built on the first call,
// serves without a window. Next names the page "Uninstall" aims for: Welcome leads straight to
// Uninstall, and SetPage turns aside to Processes when the application still runs. That is why no
// row names Processes as its Next.
const std::vector<TPageParts>& WizardPages() {
  using W = TUninstaller;
  static const std::vector<TPageParts> pages{
      {TWizardPage::Welcome, L"welcome", &W::Page_Welcome, &W::CImage1, L"PAGE_WELCOME", {&W::Label1, &W::Program_Title},
       {&W::Label4},
       // The data check box when there is a data folder to ask about.
       [](const W& w) -> platform::TWinControl* {
         if (w.Option_RemoveProgramData->GetVisible()) return w.Option_RemoveProgramData;
         return w.Navigation_Uninstall;
       },
       TPageButton::Uninstall, TWizardPage::Uninstall},
      {TWizardPage::Processes, L"running processes", &W::Page_Processes, &W::CImage2, L"PAGE_PROCESSES", {&W::FXLabel2},
       {&W::FXLabel1, &W::Process_Name}, [](const W& w) -> platform::TWinControl* { return w.Navigation_Terminate; },
       TPageButton::Uninstall, TWizardPage::Uninstall},
      {TWizardPage::Uninstall, L"uninstall", &W::Page_Uninstall, &W::CImage7, L"PAGE_UNINSTALL", {&W::Label15}, {},
       [](const W& w) -> platform::TWinControl* { return w.Uninstall_Progress; }, TPageButton::None,
       TWizardPage::None},
      {TWizardPage::Success, L"success", &W::Page_Success, &W::CImage8, L"PAGE_SUCCESS", {&W::Label14},
       {&W::Label16, &W::Restart_Note}, [](const W& w) -> platform::TWinControl* { return w.Navigation_Close; },
       TPageButton::Close, TWizardPage::None},
      {TWizardPage::Failure, L"failure", &W::Page_Fail, &W::CImage9, L"PAGE_FAIL", {&W::Label18},
       {&W::Label17, &W::Failure_Entries}, [](const W& w) -> platform::TWinControl* { return w.Navigation_Close; },
       TPageButton::Close, TWizardPage::None},
  };
  return pages;
}

// The pointer leads into the static table, so callers may keep it. None has no row, and callers
// must check for null before using the result.
const TPageParts* PartsOf(TWizardPage Page) {
  for (const TPageParts& parts : WizardPages())
    if (parts.Page == Page) return &parts;
  return nullptr;
}

// Run is kept by reference and must outlive the window.
TUninstaller::TUninstaller(platform::TComponent* AOwner, TRunState& Run)
    : FXForm(AOwner), FRun(Run) {
  {
    // Reading sets a button's properties one after another, and each would render it again:
    // every control renders once, when the description has been read.
    vela::FXRenderBatch batch;
    platform::ReadComponentRes(L"TUNINSTALLER", this);
    batch.Flush();
  }
  LoadArtwork();
  DescribePages();
  // The handler captures this window in an object that outlives it, so the destructor has to take
  // it out again.
  platform::Application->OnMessage = [this](MSG& Msg, bool& Handled) { EscapeKey(Msg, Handled); };
}

TUninstaller::~TUninstaller() {
  // Slides and the wait of "Terminate All" can come back after the window is gone; they check this
  // guard before touching a control.
  FAlive.Forget();
  platform::Application->OnMessage = nullptr;
}

// The pictures are resources of their own beside the description, as the PNG files they are.
void TUninstaller::LoadArtwork() {
  Cover_Image->GetPicture()->LoadFromResourceName(::GetModuleHandleW(nullptr), L"COVER");
}

void TUninstaller::LoadPagePicture(TWizardPage Page) {
  const TPageParts* parts = PartsOf(Page);
  if (!parts || !parts->Picture) return;
  lumo::CImage* image = this->*parts->Picture;
  // A page shown a second time keeps the picture it already has.
  if (image->GetPicture()->GetGraphic()) return;
  // Each picture comes at 1, 1.5 and 2 times its drawn size: the smallest that is not drawn
  // larger than it is at the form's DPI.
  const int dpi = GetPixelsPerInch();
  // At 96 DPI the plain name is used, at 120 or 144 "_150", and from 145 up "_200": the welcome
  // page at 120 DPI loads PAGE_WELCOME_150.
  const std::wstring rendering = dpi > 144 ? L"_200" : dpi > 96 ? L"_150" : L"";
  image->GetPicture()->LoadFromResourceName(::GetModuleHandleW(nullptr), parts->PictureName + rendering);
}

void TUninstaller::FormCreate(platform::TObject*) {
  // The description's caption becomes the ending, so a second call would put the name in front
  // twice.
  SetCaption(FRun.Options.AppName + L" " + GetCaption());
  Program_Title->SetCaption(FRun.Options.AppName);
  // Must come before SetPage: the welcome page gives the focus to this box only when it is
  // visible, otherwise to the "Uninstall" button.
  Option_RemoveProgramData->SetVisible(platform::DirectoryExists(FRun.Options.AppDataPath));
  // SetPage fills the box itself only for the welcome page. A run that starts on the uninstall
  // page has the box read back into the options, so without this line the design-time tick would
  // replace the run's choice.
  Option_RemoveProgramData->SetChecked(FRun.Options.RemoveProgramData);
  // The page shown may differ from StartPage, as the process gate and the log check in SetPage can
  // lead elsewhere.
  SetPage(FRun.StartPage);
  // Set before UpdateTheme, so that a change raised there already finds the handler.
  OnThemeChange = [this](platform::TObject* Sender, vela::FXThemeType Change, bool Dark, platform::TColor Accent) {
    ThemeChange(Sender, Change, Dark, Accent);
  };
  UpdateTheme(true);
}

// The arguments go unused: the colour is read from the theme manager at the time of the call.
void TUninstaller::ThemeChange(platform::TObject*, vela::FXThemeType, bool, platform::TColor) {
  Uninstall_Progress->GetColors()->SetBackground(vela::ThemeManager->SystemColor->GetBackGroundInterior());
}

// The second argument is left as it came, so this handler does not hold the window open.
void TUninstaller::FormCloseQuery(platform::TObject*, bool&) {
  if (IsClosing) return;
  // Set before the loop below, because FinishUninstall looks at it: while closing it only stops
  // the timer, where it would otherwise show a result page and perhaps call Close again. Stopping
  // the timer is also what ends the loop. Closed after the first tick, the loop starts steps 2 and
  // 3, and its third pass finishes.
  IsClosing = true;
  // A close while the uninstall runs finishes it first, as the ticks would have: a half-done
  // uninstall would leave the record of an application that is gone.
  if (UninstallTick->GetEnabled()) LogLine(L"Wizard: closed during the uninstall, the remaining steps run now");
  else if (const TPageParts* page = PartsOf(CurrentPage); UninstallStatus(FRun) == kExitCancelled)
    LogLine(L"Wizard: closed on page " + std::to_wstring(static_cast<int>(CurrentPage)) + L" (" +
            (page ? page->Name : L"none") + L") before the uninstall began: cancelled, nothing removed");
  while (UninstallTick->GetEnabled()) UninstallTickTimer(UninstallTick);
  // Comes after the loop, so that the run state holds the outcome of the remaining steps.
  PrepareClose(FRun);
}

void TUninstaller::EscapeKey(MSG& Msg, bool& Handled) {
  if (Msg.message != WM_KEYDOWN || Msg.wParam != VK_ESCAPE || CurrentPage == TWizardPage::Uninstall) return;
  // The application's messages also include keys for other windows; only those sent to this form
  // or a window inside it count.
  if (!HandleAllocated() || (Msg.hwnd != GetHandle() && !::IsChild(GetHandle(), Msg.hwnd))) return;
  Handled = true;
  Close();
}

}  // namespace app
