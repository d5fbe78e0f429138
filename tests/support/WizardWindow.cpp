#include "tests/support/WizardWindow.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <thread>

#include "platform/core/Handle.hpp"
#include "platform/core/Errors.hpp"
#include "platform/system/Files.hpp"
#include "tests/support/GuiSupport.hpp"
#include "tests/support/SampleInstallation.hpp"
#include "tests/support/TestSupport.hpp"
#include "tests/support/Waits.hpp"

namespace testing_support {

namespace {


// Carries the wanted caption into the EnumWindows callback and the match back out, through its one
// LPARAM.
struct FoundWindow {
  const std::wstring* Caption;
  HWND Window;
};

// Runs Work on a thread of Desktop (at once when it is empty, the test's own): Wine lists and
// finds another desktop's windows only to a thread on that desktop.
void OnDesktop(const std::wstring& Desktop, const std::function<void()>& Work) {
  // The extra thread leaves the caller's own desktop unchanged. It is joined before returning, so
  // Work may capture locals by reference. When the desktop cannot be opened or entered, Work does
  // not run, and callers keep the value they set beforehand.
  if (Desktop.empty()) return Work();
  std::thread([&] {
    const platform::UniqueHandle<HDESK, &::CloseDesktop> desktop(OpenDesktopW(Desktop.c_str(), 0, FALSE, GENERIC_ALL));
    if (desktop && SetThreadDesktop(desktop.get())) Work();
  }).join();
}

// A visible form with Caption on the desktop Desktop.
HWND FindShownWindow(const std::wstring& Caption, const std::wstring& Desktop) {
  FoundWindow found{&Caption, nullptr};
  const WNDENUMPROC check = [](HWND window, LPARAM data) -> BOOL {
    auto* f = reinterpret_cast<FoundWindow*>(data);
    wchar_t text[256] = {}, cls[64] = {};
    GetWindowTextW(window, text, 256);
    GetClassNameW(window, cls, 64);
    // All three must hold: a window created but not yet shown is passed over, and the class keeps
    // out other programs' windows of the same title. The buffer holds 255 characters, so a longer
    // caption would not match.
    if (IsWindowVisible(window) && *f->Caption == text && std::wstring(cls) == L"PlatformForm") {
      f->Window = window;
      // FALSE ends the enumeration at the first match.
      return FALSE;
    }
    return TRUE;
  };
  OnDesktop(Desktop, [&] { EnumWindows(check, reinterpret_cast<LPARAM>(&found)); });
  return found.Window;
}

constexpr const wchar_t* kVirtualDesktops = L"Software\\Wine\\Explorer\\Desktops";

// A whole PPM (its header and every pixel) or a whole PNG (up to its end chunk).
bool Complete(const std::string& Data) {
  // %n stores the characters read so far and does not add to sscanf's result, hence 3. For "P6 2 1
  // 255" header is 10; with one white-space character and 2 * 1 * 3 pixel bytes the file is whole
  // at 17 bytes.
  int w = 0, h = 0, max = 0, header = 0;
  if (std::sscanf(Data.c_str(), "P6 %d %d %d%n", &w, &h, &max, &header) == 3)
    return Data.size() >= static_cast<size_t>(header) + 1 + static_cast<size_t>(w) * h * 3;
  // The type of PNG's closing chunk and its checksum, which are the same in every PNG because that
  // chunk is empty.
  static const std::string end("IEND\xAE\x42\x60\x82", 8);
  return Data.size() > end.size() && Data.compare(Data.size() - end.size(), end.size(), end) == 0;
}

// The window's client area (or the whole window) on the screen.
RECT ScreenRect(HWND Window, bool Frame) {
  RECT r{};
  if (Frame) {
    GetWindowRect(Window, &r);
    return r;
  }
  POINT origin{0, 0};
  // A failure yields an empty rectangle, which Capture takes as nothing to photograph.
  if (!GetClientRect(Window, &r) || !ClientToScreen(Window, &origin)) return {};
  OffsetRect(&r, origin.x, origin.y);
  return r;
}

// The X display's image of the window's client area (or of the whole window), through
// ImageMagick's import, as a file of the given type.
void Capture(HWND Window, const std::wstring& Type, const std::wstring& File, bool Frame = false) {
  const RECT r = Window ? ScreenRect(Window, Frame) : RECT{};
  if (IsRectEmpty(&r)) return;
  wchar_t geometry[64];
  swprintf(geometry, 64, L"%ldx%ld+%ld+%ld", r.right - r.left, r.bottom - r.top, r.left, r.top);
  // A file from an earlier run would count as this one's at once, and be overwritten later by a
  // shot of whatever was there then.
  DeleteFileW(File.c_str());
  RunUnixProgram(L"/usr/bin/import",
                 L"-window root -crop " + std::wstring(geometry) + L" +repage -depth 8 \"" + Type + L":" + UnixPath(File) + L"\"");
  // Wine does not wait for a Unix program: wait until import has written the whole file.
  EXPECT_TRUE(PollUntil([&] { return Complete(ReadTextFile(File)); }, "import's screenshot", 10000));
}

// Parses a binary PPM into a Screenshot. On a bad header or too few pixel bytes it returns the
// empty one, whose Valid() is false, instead of failing the test itself.
Screenshot ReadPpm(const std::wstring& file) {
  Screenshot shot;
  const std::string data = ReadTextFile(file);
  // "P6\n<w> <h>\n255\n" and the pixels.
  int w = 0, h = 0, max = 0, header = 0;
  // A maximum of 255 means one byte per colour channel, which the size check and the copy below
  // count on.
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &w, &h, &max, &header) != 3 || max != 255) return shot;
  ++header;  // the one white-space character after the maximum
  if (data.size() < static_cast<size_t>(header) + static_cast<size_t>(w) * h * 3) return shot;
  shot.Width = w;
  shot.Height = h;
  shot.Rgb.assign(data.begin() + header, data.begin() + header + static_cast<std::ptrdiff_t>(w) * h * 3);
  return shot;
}

// Colours are 0x00BBGGRR, so red is the low byte.
int Red(std::uint32_t c) { return c & 0xFF; }
int Green(std::uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(std::uint32_t c) { return (c >> 16) & 0xFF; }

}  // namespace

std::uint32_t Screenshot::Pixel(int X, int Y) const {
  // Outside points read as black, so Count may be given a rectangle that overlaps the edge; Ink
  // counts such points as ink.
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return 0;
  const std::uint8_t* p = &Rgb[(static_cast<size_t>(Y) * Width + X) * 3];
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

WizardWindow::WizardWindow(const std::wstring& Arguments, const std::wstring& Caption, const std::wstring& Program,
                           const WindowPlace& Place) {
  Open(Arguments, Caption, Program, Place);
}

WizardWindow::WizardWindow(const SampleInstallation& App, const std::wstring& Switches) {
  if (!App.Created()) {
    ADD_FAILURE() << "the sample installation was not made: " << App.ToolOutput();
    return;
  }
  Open(App.ReportSwitch() + (Switches.empty() ? L"" : L" " + Switches), App.Name() + L" Uninstaller", L"", {});
}

void WizardWindow::Open(const std::wstring& Arguments, const std::wstring& Caption, const std::wstring& Program,
                        const WindowPlace& Place) {
  const std::wstring exe = Program.empty() ? BuiltUninstaller() : Program;
  std::wstring command = L"\"" + exe + L"\" " + Arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!Place.Desktop.empty()) {
    // A desktop of a name listed here with a size is a virtual desktop, which Wine's explorer
    // makes when the program first needs it.
    FDesktop = Place.Desktop;
    // The size is in bytes and includes the terminating null, as REG_SZ data needs.
    RegSetKeyValueW(HKEY_CURRENT_USER, kVirtualDesktops, FDesktop.c_str(), REG_SZ, L"1024x768", sizeof L"1024x768");
    startup.lpDesktop = FDesktop.data();
  }
  // The virtual desktop's process lives on after the program: it must not hold the test's
  // output, which ctest waits on.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const platform::UniqueFileHandle nul(Place.Desktop.empty() ? nullptr
                                       : CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                     &inherit, OPEN_EXISTING, 0, nullptr));
  if (nul) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
  }
  PROCESS_INFORMATION info{};
  const auto start = [&] {
    // CreateProcessW may write into its command line, so each try gets a fresh copy of it.
    std::wstring line = command;
    // Handles are inherited just when the standard handles were redirected to NUL above.
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, startup.dwFlags != 0, 0, nullptr,
                          Place.Directory.empty() ? nullptr : Place.Directory.c_str(), &startup, &info) != FALSE;
  };
  // Wine now and then refuses a start outright; one more try tells that apart from a fault.
  if (!start()) {
    const DWORD first = GetLastError();
    std::fprintf(stderr, "Wine refused to start the uninstaller (error %lu); trying again\n", first);
    if (!start()) {
      ADD_FAILURE() << "cannot start the uninstaller (error " << first << ", then " << GetLastError() << ")";
      return;
    }
  }
  CloseHandle(info.hThread);
  FProcess.reset(info.hProcess);
  // The assignment inside the condition keeps the window found by the last poll, so FWindow stays
  // null after a timeout and Opened() is false.
  if (!PollUntil([&] { return (FWindow = FindShownWindow(Caption, Place.Desktop)) != nullptr; },
                 "the window \"" + platform::ToUtf8(Caption) + "\"")) {
    ADD_FAILURE() << "no window";
    return;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(FWindow, &pid);
  // The window can belong to a process other than the one started. The rights asked for serve the
  // waits, the exit code and path queries, and the destructor's kill.
  if (pid != GetProcessId(FProcess.get()))
    FOwner.reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid));
}

WizardWindow::~WizardWindow() {
  // The window's owner is ended before the process that was started; a null handle or a process
  // that has already ended is skipped.
  for (HANDLE process : {FOwner.get(), FProcess.get()}) {
    if (process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process, 99);
      WaitForSingleObject(process, 5000);
    }
  }
  if (!FDesktop.empty()) RegDeleteKeyValueW(HKEY_CURRENT_USER, kVirtualDesktops, FDesktop.c_str());
}

std::wstring WizardWindow::Caption() const {
  wchar_t text[256] = {};
  if (FWindow) GetWindowTextW(FWindow, text, 256);
  return text;
}

void WizardWindow::Click(int X, int Y) const {
  // The pointer moves in screen coordinates, while callers give client ones such as
  // wizard::kCheckBox.
  POINT p{X, Y};
  ClientToScreen(FWindow, &p);
  XdoPointer(p.x, p.y);
}

void WizardWindow::Key(const std::string& Name) const {
  // Keys go to the window in front, so the wizard is brought there first.
  SetForegroundWindow(FWindow);
  XdoKey(Name);
}

// Posted, not sent: the call returns before the wizard has handled the command, so a test must
// wait for the effect.
void WizardWindow::CloseCommand() const { PostMessageW(FWindow, WM_SYSCOMMAND, SC_CLOSE, 0); }

Screenshot WizardWindow::Shot() const {
  // The folder outlives the read in the return statement and is destroyed after it.
  const TempFolder folder(L"shot");
  Capture(FWindow, L"ppm", folder / L"shot.ppm");
  return ReadPpm(folder / L"shot.ppm");
}

void WizardWindow::OnDesktop(const std::function<void()>& Work) const { testing_support::OnDesktop(FDesktop, Work); }

Screenshot WizardWindow::WindowShot() const {
  const TempFolder folder(L"shot");
  Capture(FWindow, L"ppm", folder / L"shot.ppm", true);
  return ReadPpm(folder / L"shot.ppm");
}

void WizardWindow::SaveShot(const std::wstring& PngPath) const { Capture(FWindow, L"png", PngPath); }

int WizardWindow::PageOf(const Screenshot& Shot) {
  using wizard::kPageLeft;
  using wizard::kPageTop;
  // Each test wants one channel well above the others, so greys, white and black pass none of
  // them. For example (40, 90, 200) is blue: 200 exceeds both 40 + 80 and 150.
  const auto blue = [](std::uint32_t c) { return Blue(c) > Red(c) + 80 && Blue(c) > 150; };
  const auto green = [](std::uint32_t c) { return Green(c) > Red(c) + 50 && Green(c) > Blue(c) + 50; };
  const auto red = [](std::uint32_t c) { return Red(c) > 150 && Green(c) < 110 && Blue(c) < 110; };
  // Each page's picture: page 3's stands alone at the top centre, page 1's wide one at the
  // left, pages 2, 4 and 5 share one small square and differ in colour.
  if (Shot.Count(kPageLeft + 190, kPageTop + 20, 60, 55, blue) > 300) return 3;
  const int l = kPageLeft + 16, t = kPageTop + 20;
  const int g = Shot.Count(l, t, 45, 45, green), r = Shot.Count(l, t, 45, 45, red), b = Shot.Count(l, t, 45, 45, blue);
  if (Shot.Count(kPageLeft + 70, kPageTop + 20, 30, 60, blue) > 300) return 1;
  if (g > 300) return 4;
  // Must come before the test for page 5: page 2's picture has red and some blue, and with more
  // than 300 red pixels it would otherwise be taken for page 5.
  if (r > 100 && b > 20) return 2;
  if (r > 300) return 5;
  return 0;
}

bool WizardWindow::WaitForPage(int Page, DWORD TimeoutMs, int Sightings) const {
  int last = -1, seen = 0;
  const bool shown = PollUntil(
      [&] {
        last = PageOf(Shot());
        // Any other page, or none, starts the count again. Waiting for page 3 with two sightings,
        // the sequence 3, 0, 3, 3 counts 1, 0, 1, 2 and succeeds at the fourth shot, so a page
        // caught once in passing is not enough.
        seen = last == Page ? seen + 1 : 0;
        return seen >= Sightings;
      },
      "page " + std::to_string(Page), TimeoutMs);
  if (!shown) {
    // What the window showed instead, for a look.
    const std::wstring file = BinPath(L"") + L"..\\wizard-expected-page" + std::to_wstring(Page) + L".png";
    SaveShot(file);
    ADD_FAILURE() << "page " << Page << " did not show within " << TimeoutMs << " ms (last seen: " << last
                  << "); the window as it was: " << platform::ToUtf8(file);
  }
  return shown;
}

int WizardWindow::VisibleNavigationButtons() const {
  struct Search {
    HWND Top;
    int Count;
  } search{FWindow, 0};
  OnDesktop([&] {
  EnumChildWindows(
      FWindow,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        RECT r{};
        GetWindowRect(child, &r);
        // Brings the child's screen rectangle into the wizard's client coordinates, in which
        // kNavigationButton is given. The match is exact, so a button moved or resized by one
        // pixel is not counted.
        MapWindowPoints(nullptr, s->Top, reinterpret_cast<POINT*>(&r), 2);
        if (IsWindowVisible(child) && EqualRect(&r, &wizard::kNavigationButton)) ++s->Count;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  });
  return search.Count;
}

POINT WizardWindow::NavigationButton() {
  using wizard::kNavigationButton;
  // Integer division rounds down: (586 + 726) / 2 = 656 and (418 + 453) / 2 = 435.
  return {(kNavigationButton.left + kNavigationButton.right) / 2, (kNavigationButton.top + kNavigationButton.bottom) / 2};
}

HWND WizardWindow::ChildAt(int X, int Y) const {
  POINT p{X, Y};
  ClientToScreen(FWindow, &p);
  HWND child = nullptr;
  // The point is already in screen coordinates here. A hit on the form itself means that no child
  // lies there, and gives null below.
  OnDesktop([&] { child = WindowFromPoint(p); });
  return child == FWindow ? nullptr : child;
}

HWND WizardWindow::Focus() const {
  // GetFocus would answer for the calling thread, so the wizard's thread is asked instead. The
  // zeroed structure gives null when the query fails.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(FWindow, nullptr), &info);
  return info.hwndFocus;
}

namespace {
// Returns false for a null handle as well as for a timeout, and then leaves ExitCode as it was.
bool WaitForEnd(HANDLE Process, DWORD TimeoutMs, DWORD* ExitCode) {
  if (!Process || WaitForSingleObject(Process, TimeoutMs) != WAIT_OBJECT_0) return false;
  if (ExitCode) GetExitCodeProcess(Process, ExitCode);
  return true;
}
}  // namespace

bool WizardWindow::WaitForExit(DWORD TimeoutMs, DWORD* ExitCode) {
  return WaitForEnd(WindowProcess(), TimeoutMs, ExitCode);
}

bool WizardWindow::WaitForStartedExit(DWORD TimeoutMs, DWORD* ExitCode) {
  return WaitForEnd(FProcess.get(), TimeoutMs, ExitCode);
}

bool WizardWindow::Running() const {
  const HANDLE process = WindowProcess();
  // A wait of zero milliseconds just asks: WAIT_TIMEOUT means that the process has not ended.
  return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

int wizard::InkIn(const Screenshot& Shot, const RECT& Area) {
  return Shot.Count(Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top, Ink);
}

// Compares each pixel of the bar's middle row, y = 266, with the one at x = 679, ten columns from
// the right end. That column must still be unfilled, since it is the measure of empty for the
// others.
int wizard::FilledProgressColumns(const Screenshot& Shot) {
  const int y = (kProgress.top + kProgress.bottom) / 2;
  const std::uint32_t empty = Shot.Pixel(kProgress.right - 10, y);
  int filled = 0;
  for (int x = kProgress.left; x < kProgress.right; ++x) {
    const std::uint32_t c = Shot.Pixel(x, y);
    // The channel differences are summed, and 60 or less still counts as empty, which allows for
    // slight shading along the bar.
    const int diff = std::abs(Red(c) - Red(empty)) + std::abs(Green(c) - Green(empty)) + std::abs(Blue(c) - Blue(empty));
    filled += diff > 60 ? 1 : 0;
  }
  return filled;
}

std::wstring WizardWindow::ProcessPath() const {
  const HANDLE process = WindowProcess();
  wchar_t path[MAX_PATH * 2] = {};
  // On input the buffer's size in characters, not bytes; the call replaces it with the length of
  // the path.
  DWORD size = MAX_PATH * 2;
  if (!process || !QueryFullProcessImageNameW(process, 0, path, &size)) return {};
  return path;
}

}  // namespace testing_support
