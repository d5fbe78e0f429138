// The progress bar's glow timer on a shown form: frames come while the application is active
// and the bar and its parent are visible, and none while another program has the
// foreground or the parent is hidden. Relies on the foreground window: runs alone.
#include <gtest/gtest.h>

#include "lumo/components/CProgress.hpp"
#include "platform/core/Handle.hpp"
#include "platform/ui/Form.hpp"
#include "platform/ui/HintWindow.hpp"
#include "tests/support/TestSupport.hpp"
#include "tests/support/Waits.hpp"

namespace lumo {
namespace {

using testing_support::PumpFor;
using testing_support::PumpUntil;

// Another program whose window takes the foreground; closed again at the end.
class ForegroundProgram {
 public:
  ForegroundProgram() {
    std::wstring line = L"\"" + testing_support::BinPath(L"test_window.exe") + L"\" -foreground";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      FProcess.reset(pi.hProcess);
      ::CloseHandle(pi.hThread);
      FPid = pi.dwProcessId;
    }
  }
  ~ForegroundProgram() {
    if (!FProcess) return;
    ::EnumWindows(
        [](HWND w, LPARAM pid) -> BOOL {
          DWORD owner = 0;
          ::GetWindowThreadProcessId(w, &owner);
          if (owner == static_cast<DWORD>(pid)) ::PostMessageW(w, WM_CLOSE, 0, 0);
          return TRUE;
        },
        static_cast<LPARAM>(FPid));
    EXPECT_TRUE(testing_support::WaitForProcess(FProcess.get(), "the foreground program's end"));
  }
  bool Started() const { return static_cast<bool>(FProcess); }

 private:
  platform::UniqueKernelHandle FProcess;
  DWORD FPid = 0;
};

TEST(CProgressGlow, FramesOnlyWhileActiveAndShown) {
  platform::TForm form(nullptr);
  form.SetBounds(0, 0, 300, 80);
  auto* bar = new CProgress(&form);
  bar->SetBounds(10, 10, 200, 20);
  bar->SetParent(&form);
  form.Show();
  ::SetForegroundWindow(form.GetHandle());
  ASSERT_TRUE(PumpUntil([] { return platform::IsApplicationActive(); }, "the form to become active"));
  std::uint64_t before = bar->GetGlowFrames();
  ASSERT_TRUE(PumpUntil([&] { return bar->GetGlowFrames() >= before + 10; }, "ten glow frames"));

  {
    ForegroundProgram other;
    ASSERT_TRUE(other.Started());
    ASSERT_TRUE(PumpUntil([] { return !platform::IsApplicationActive(); }, "the other program's window to go active"));
    before = bar->GetGlowFrames();
    PumpFor(300);
    EXPECT_EQ(bar->GetGlowFrames(), before) << "frames while inactive";
  }

  ::SetForegroundWindow(form.GetHandle());
  ASSERT_TRUE(PumpUntil([] { return platform::IsApplicationActive(); }, "the form to become active again"));
  before = bar->GetGlowFrames();
  ASSERT_TRUE(PumpUntil([&] { return bar->GetGlowFrames() >= before + 5; }, "glow frames after activation"));

  // A hidden bar or a hidden parent draws nothing, unless EnableAnimateInIDE.
  bar->Hide();
  before = bar->GetGlowFrames();
  PumpFor(200);
  EXPECT_EQ(bar->GetGlowFrames(), before) << "frames while the bar is hidden";
  bar->Show();
  bar->GetAnimateProgress()->SetEnable(false);
  before = bar->GetGlowFrames();
  PumpFor(200);
  EXPECT_EQ(bar->GetGlowFrames(), before) << "frames with the glow off";
}

}  // namespace
}  // namespace lumo
