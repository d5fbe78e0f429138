#pragma once
// The uninstaller's wizard as the end-to-end tests see it: the real uninstaller.exe in a
// process of its own, its window found by its caption, real clicks and keys through xdotool,
// and the window's pixels read back from screenshots of the X display.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Handle.hpp"

namespace testing_support {

class SampleInstallation;

// The client area of a window as the X display shows it.
struct Screenshot {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgb;  // row by row, three bytes a pixel
  bool Valid() const { return Width > 0; }
  // 0x00BBGGRR, as the program's colours; 0 outside.
  std::uint32_t Pixel(int X, int Y) const;
  // Pixels of the rectangle (client coordinates) for which Test holds.
  template <typename F>
  int Count(int Left, int Top, int W, int H, F Test) const {
    int n = 0;
    for (int y = Top; y < Top + H; ++y)
      for (int x = Left; x < Left + W; ++x) n += Test(Pixel(x, y)) ? 1 : 0;
    return n;
  }
};

// Where the program's windows show: the display the tests run on, or a Wine virtual desktop
// of its own, which draws window frames as Windows does. The virtual desktop lies at the
// display's top-left corner, so its coordinates are the display's.
struct WindowPlace {
  std::wstring Desktop;     // empty: the test's own desktop
  std::wstring Directory;   // the program's working folder; empty: the test's
};

class WizardWindow {
 public:
  // Starts Program (the build's uninstaller.exe when empty) with Arguments and waits up to
  // 15 s for a visible window of the program with Caption; the caption is the application's
  // name followed by " Uninstaller" (the dialogs have none).
  WizardWindow(const std::wstring& Arguments, const std::wstring& Caption, const std::wstring& Program = L"",
               const WindowPlace& Place = {});
  // The build's uninstaller on App's report, Switches after it. An installation that was not
  // made fails the test and starts nothing: the window is not Opened().
  explicit WizardWindow(const SampleInstallation& App, const std::wstring& Switches = L"");
  // Ends the process when it still runs.
  ~WizardWindow();
  WizardWindow(const WizardWindow&) = delete;
  WizardWindow& operator=(const WizardWindow&) = delete;

  bool Opened() const { return FWindow != nullptr; }
  HWND Window() const { return FWindow; }
  std::wstring Caption() const;

  // Input at a point of the window's client area.
  void Click(int X, int Y) const;
  void Key(const std::string& Key) const;
  // What the close box sends (the system's close command), without hunting for the box itself.
  void CloseCommand() const;

  Screenshot Shot() const;
  // The whole window, frame included.
  Screenshot WindowShot() const;
  // Saves the client area as a PNG file.
  void SaveShot(const std::wstring& PngPath) const;
  // The page the screenshot shows (1 to 5), told by its picture; 0 for none (or mid-slide).
  static int PageOf(const Screenshot& Shot);
  // Waits until Page is shown in Sightings screenshots in a row; fails naming it.
  bool WaitForPage(int Page, DWORD TimeoutMs = 15000, int Sightings = 2) const;
  // The navigation buttons (the two at the bottom right) that are visible now.
  int VisibleNavigationButtons() const;
  // The middle of the navigation buttons, where the form's layout puts them.
  static POINT NavigationButton();
  // The child window at a client point (the check box, a button), or null.
  HWND ChildAt(int X, int Y) const;
  // Runs Work where the window's desktop is the calling thread's (child windows are listed
  // and found from a point only there).
  void OnDesktop(const std::function<void()>& Work) const;
  // The window that has the keyboard focus in the wizard's thread.
  HWND Focus() const;

  // Waits for the wizard's process (the one started, or the relocated copy whose window was
  // found) to end; false when it still runs after TimeoutMs.
  bool WaitForExit(DWORD TimeoutMs, DWORD* ExitCode = nullptr);
  // Waits for the process that was started to end: for a relocated run the first process,
  // which ends with the status that the copy reported, as a caller sees it.
  bool WaitForStartedExit(DWORD TimeoutMs, DWORD* ExitCode = nullptr);
  bool Running() const;
  // The executable of the process that owns the window.
  std::wstring ProcessPath() const;

 private:
  void Open(const std::wstring& Arguments, const std::wstring& Caption, const std::wstring& Program,
            const WindowPlace& Place);

  // The process that owns the window: the relocated copy when there is one, else the one started.
  HANDLE WindowProcess() const { return FOwner ? FOwner.get() : FProcess.get(); }

  platform::UniqueKernelHandle FProcess;  // the process started
  platform::UniqueKernelHandle FOwner;    // the relocated copy that owns the window, if any
  HWND FWindow = nullptr;
  std::wstring FDesktop;  // the virtual desktop's name, listed while the window lives
};

// Where the wizard's controls lie, in the window's client area.
namespace wizard {
constexpr int kPageLeft = 248, kPageTop = 50;  // the pages' container
constexpr SIZE kClientSize{734, 461};
constexpr RECT kNavigationButton{586, 418, 586 + 140, 418 + 35};
constexpr RECT kCover{8, 25, 8 + 225, 25 + 433};
constexpr int kTitleBarHeight = 22;
constexpr POINT kTerminateButton{kPageLeft + 118 + 105, kPageTop + 287 + 17};
constexpr POINT kCheckBox{kPageLeft + 16 + 14, kPageTop + 222 + 15};
constexpr RECT kProgress{kPageLeft + 16, kPageTop + 206, kPageLeft + 16 + 425, kPageTop + 206 + 20};
// The success page's line about files that go when Windows restarts.
constexpr RECT kRestartNote{kPageLeft + 16, kPageTop + 196, kPageLeft + 16 + 408, kPageTop + 196 + 56};
// Text and glyphs of the light theme: pixels much darker than the page colour.
inline bool Ink(std::uint32_t c) { return (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80; }
// Ink pixels of Shot in Area.
int InkIn(const Screenshot& Shot, const RECT& Area);
// Columns of the progress bar that are filled, told from the bar's unfilled right end.
int FilledProgressColumns(const Screenshot& Shot);
}  // namespace wizard

}  // namespace testing_support
