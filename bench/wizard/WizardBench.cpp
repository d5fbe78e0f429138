// The wizard under Wine (run with a display; sample_install.exe, uninstaller.exe and
// test_window.exe beside this program):
//  - start to first painted frame: from CreateProcess to the page colour on the screen, for
//    uninstaller.exe on a sample installation against a bare Win32 window with 40 child
//    windows started the same way (this program with --bare), median of 5;
//  - CPU of the wizard's process on each page (10 s; page 3 for the 3 s it lasts) against the
//    bare window's own idle CPU over 10 s;
//  - the page slide (100 ms, 20 steps, sine, in): from its start to the last value applied
//    on the main thread, median and worst of 20;
//  - the peak working set of the windowed run and the size of uninstaller.exe.
// With --first-frame only the wizard's start to first painted frame, median of 5, at the
// prefix's DPI (run_dpi_bench.sh runs it at 96 and at 144 dpi).
#include <windows.h>
#include <psapi.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/Timing.hpp"
#include "lumo/animation/Animations.hpp"
#include "platform/ui/Application.hpp"

using bench::Clock;

namespace {

constexpr COLORREF kPageColor = 0xF3F3F3;
const wchar_t kBareCaption[] = L"Bare window with 40 children";

using bench::Median;
using bench::Ms;

std::wstring BinFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p(path);
  return p.substr(0, p.find_last_of(L'\\') + 1);
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  SHGetKnownFolderPath(id, 0, nullptr, &path);
  std::wstring result(path ? path : L"");
  CoTaskMemFree(path);
  return result;
}

HANDLE Launch(std::wstring CommandLine) {
  // Without this program's console handles: the sample tool's lines stay out of the figures.
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

void RunToEnd(const std::wstring& CommandLine) {
  if (HANDLE p = Launch(CommandLine)) {
    WaitForSingleObject(p, 60000);
    CloseHandle(p);
  }
}

// The shown window with Caption, waiting up to 20 s.
HWND WaitForWindow(const std::wstring& Caption) {
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < end) {
    HWND w = FindWindowW(nullptr, Caption.c_str());
    if (w && IsWindowVisible(w)) return w;
    Sleep(1);
  }
  return nullptr;
}

// Waits until the screen shows the page colour at a client point of Window.
bool WaitForPaint(HWND Window, POINT Client) {
  ClientToScreen(Window, &Client);
  HDC screen = GetDC(nullptr);
  const auto end = Clock::now() + std::chrono::seconds(20);
  bool painted = false;
  while (!painted && Clock::now() < end) {
    painted = GetPixel(screen, Client.x, Client.y) == kPageColor;
    if (!painted) Sleep(1);
  }
  ReleaseDC(nullptr, screen);
  return painted;
}

std::string ReadFile(const std::wstring& Path) {
  std::string data;
  HANDLE f = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return data;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) data.append(buffer, got);
  CloseHandle(f);
  return data;
}

// CPU seconds of the Unix processes whose command line holds Fragment. Wine reports no times
// for another process, so they are read from the Linux side's /proc (through drive Z:).
double CpuSeconds(const std::string& Fragment) {
  double total = 0;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &entry);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9') continue;
    const std::wstring dir = std::wstring(L"Z:\\proc\\") + entry.cFileName;
    if (ReadFile(dir + L"\\cmdline").find(Fragment) == std::string::npos) continue;
    const std::string stat = ReadFile(dir + L"\\stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    // Fields after the command's name: state is the 3rd field, utime and stime the 14th and 15th.
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) == 2)
      total += (utime + stime) / 100.0;
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return total;
}

// Percent of one core that the processes matching Fragment used over Seconds.
double CpuPercent(const std::string& Fragment, double Seconds) {
  const double before = CpuSeconds(Fragment);
  const auto start = Clock::now();
  Sleep(static_cast<DWORD>(Seconds * 1000));
  return (CpuSeconds(Fragment) - before) / (Ms(Clock::now() - start) / 1000) * 100;
}

std::string Narrow(const std::wstring& Text) { return std::string(Text.begin(), Text.end()); }

void Close(HANDLE Process, HWND Window) {
  PostMessageW(Window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(Process, 10000) == WAIT_TIMEOUT) TerminateProcess(Process, 1);
  CloseHandle(Process);
}

// A click on the navigation button at the window's bottom right, as messages to its window.
void ClickNavigation(HWND Window) {
  RECT client;
  GetClientRect(Window, &client);
  POINT p{client.right - 8 - 70, client.bottom - 8 - 17};
  ClientToScreen(Window, &p);
  HWND button = WindowFromPoint(p);
  ScreenToClient(button, &p);
  const LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(button, WM_MOUSEMOVE, 0, at);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(button, WM_LBUTTONUP, 0, at);
}

struct Sample {
  std::wstring Name, Report, Shortcut;
};
Sample Install(int Run, const std::wstring& Extra = L"") {
  Sample s;
  s.Name = L"Wizard Bench " + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(Run);
  RunToEnd(L"\"" + BinFolder() + L"sample_install.exe\" --name \"" + s.Name + L"\" " + Extra);
  s.Report = KnownFolder(FOLDERID_ProgramFiles) + L"\\" + s.Name + L"\\InstallReport.ini";
  s.Shortcut = KnownFolder(FOLDERID_Programs) + L"\\" + s.Name + L".lnk";
  return s;
}

HANDLE StartWizard(const Sample& s, const std::wstring& Switches = L"") {
  return Launch(L"\"" + BinFolder() + L"uninstaller.exe\" -r \"" + s.Report + L"\" " + Switches);
}

// --- the bare window -------------------------------------------------------------------

int BareWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, m, wp, lp);
  };
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = CreateSolidBrush(kPageColor);
  wc.lpszClassName = L"BareBench";
  RegisterClassW(&wc);
  RECT r{0, 0, 734, 461};
  AdjustWindowRect(&r, WS_CAPTION | WS_SYSMENU, FALSE);
  HWND top = CreateWindowW(L"BareBench", kBareCaption, WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
  for (int i = 0; i < 40; ++i)
    CreateWindowW(L"STATIC", L"Child", WS_CHILD | WS_VISIBLE, 8 + (i % 8) * 90, 8 + (i / 8) * 40, 80, 30, top,
                  nullptr, wc.hInstance, nullptr);
  ShowWindow(top, SW_SHOW);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// --- measurements ------------------------------------------------------------------------

double BareStart(HANDLE* Keep = nullptr) {
  const auto start = Clock::now();
  HANDLE p = Launch(L"\"" + BinFolder() + L"wizard_bench.exe\" --bare");
  HWND w = WaitForWindow(kBareCaption);
  const bool painted = w && WaitForPaint(w, POINT{700, 420});
  const double ms = painted ? Ms(Clock::now() - start) : -1;
  if (Keep) *Keep = p;
  else Close(p, w);
  return ms;
}

double WizardStart(int Run) {
  const Sample s = Install(Run);
  const auto start = Clock::now();
  HANDLE p = StartWizard(s);
  HWND w = WaitForWindow(s.Name + L" Uninstaller");
  // A point of the page area that every page leaves in the page colour, where the DPI puts it.
  const UINT dpi = w ? GetDpiForWindow(w) : 96;
  const bool painted = w && WaitForPaint(w, POINT{MulDiv(248 + 300, dpi, 96), MulDiv(50 + 300, dpi, 96)});
  const double ms = painted ? Ms(Clock::now() - start) : -1;
  Close(p, w);
  return ms;
}

void Slide(std::vector<double>& Last) {
  platform::Application->Initialize();
  for (int i = 0; i < 20; ++i) {
    bool done = false;
    Clock::time_point last{};
    const auto start = Clock::now();
    auto* slide = new lumo::TIntAni(
        true, lumo::TAniKind::akIn, lumo::TAniFunctionKind::afkSine, 478, -478,
        [&](int) { last = Clock::now(); }, [&] { done = true; });
    slide->SetDuration(100);
    slide->SetStep(20);
    slide->Start();
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!done && Clock::now() < end) {
      platform::Application->ProcessMessages();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    Last.push_back(Ms(last - start));
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wstring(argv[1]) == L"--bare") return BareWindow();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (argc > 1 && std::wstring(argv[1]) == L"--first-frame") {
    // Screen points in physical pixels, as the per-monitor aware wizard lays itself out.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) runs.push_back(WizardStart(i));
    HDC screen = GetDC(nullptr);
    std::printf("start to first painted frame at %d dpi: %.0f ms\n", GetDeviceCaps(screen, LOGPIXELSY), Median(runs));
    ReleaseDC(nullptr, screen);
    return 0;
  }

  std::vector<double> bare, wizard;
  for (int i = 0; i < 5; ++i) {
    bare.push_back(BareStart());
    wizard.push_back(WizardStart(i));
  }
  std::printf("start to first painted frame: wizard %.0f ms, bare window with 40 children %.0f ms, ratio %.2f (goal <= 1.5)\n",
              Median(wizard), Median(bare), Median(wizard) / Median(bare));

  HANDLE idle = nullptr;
  BareStart(&idle);
  const double background = CpuPercent("--bare", 10);
  Close(idle, FindWindowW(nullptr, kBareCaption));
  std::printf("idle background (the bare window's process, 10 s): %.2f %% of one core\n", background);

  {
    const Sample s = Install(10);
    HANDLE p = StartWizard(s);
    HWND w = WaitForWindow(s.Name + L" Uninstaller");
    WaitForPaint(w, POINT{248 + 300, 50 + 300});
    Sleep(1000);
    const std::string run = Narrow(s.Name);
    const double page1 = CpuPercent(run, 10);
    ClickNavigation(w);
    Sleep(300);
    const double page3 = CpuPercent(run, 3);
    Sleep(2000);
    const double page4 = CpuPercent(run, 10);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(p, &memory, sizeof memory);
    Close(p, w);
    std::printf("CPU page 1: %.2f %%, page 3: %.2f %%, page 4: %.2f %% of one core (above background: %.2f, %.2f, %.2f; goals < 0.5, < 3, < 0.5)\n",
                page1, page3, page4, page1 - background, page3 - background, page4 - background);
    std::printf("peak working set of the windowed run: %.1f MB (goal <= 40)\n", memory.PeakWorkingSetSize / 1048576.0);
  }
  {
    // Page 2: the application runs (the test window under its executable's name).
    const Sample s = Install(11);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring running = std::wstring(temp) + s.Name + L".exe";
    CopyFileW((BinFolder() + L"test_window.exe").c_str(), running.c_str(), FALSE);
    HANDLE app = Launch(L"\"" + running + L"\"");
    WaitForInputIdle(app, 5000);
    HANDLE p = StartWizard(s, L"-start");
    HWND w = WaitForWindow(s.Name + L" Uninstaller");
    WaitForPaint(w, POINT{248 + 300, 50 + 300});
    Sleep(1000);
    const double page2 = CpuPercent(Narrow(s.Name) + "\\InstallReport", 10);
    Close(p, w);
    TerminateProcess(app, 0);
    WaitForSingleObject(app, 5000);
    CloseHandle(app);
    DeleteFileW(running.c_str());
    // Page 5: a read-only shortcut makes step 1 fail.
    const Sample f = Install(12);
    SetFileAttributesW(f.Shortcut.c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE q = StartWizard(f, L"-start");
    HWND v = WaitForWindow(f.Name + L" Uninstaller");
    Sleep(4000);
    const double page5 = CpuPercent(Narrow(f.Name), 10);
    Close(q, v);
    SetFileAttributesW(f.Shortcut.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::printf("CPU page 2: %.2f %%, page 5: %.2f %% of one core (above background: %.2f, %.2f; goal < 0.5)\n", page2,
                page5, page2 - background, page5 - background);
  }

  std::vector<double> last;
  Slide(last);
  std::printf("page slide: last value applied %.1f ms after the start (median of 20), worst %.1f ms (goal <= 130)\n",
              Median(last), *std::max_element(last.begin(), last.end()));

  WIN32_FILE_ATTRIBUTE_DATA exe{};
  GetFileAttributesExW((BinFolder() + L"uninstaller.exe").c_str(), GetFileExInfoStandard, &exe);
  std::printf("uninstaller.exe: %.2f MB (goal <= 3)\n", exe.nFileSizeLow / 1048576.0);
  return 0;
}
