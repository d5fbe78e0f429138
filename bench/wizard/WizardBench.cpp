// The wizard under Wine (run by run_wizard_bench.sh; sample_install.exe, uninstaller.exe and
// test_window.exe beside this program). Every figure is printed against its baseline measured
// in the same run:
//  - the start on the screen, read off the X server by the screen grabber (run_wizard_bench.sh
//    starts it): from CreateProcess to the first frame from which everything outside the
//    sliding page equals the settled frame, against the settled frame of a plain Win32 wizard
//    page started the same way (this program with --bare: 40 child windows and the wizard's
//    cover PNG drawn through GDI+), interleaved rounds (BENCH_ROUNDS, 15); then the slide's
//    last frame on the screen after its first;
//  - start to first painted frame as the program's own pixels show it (GetPixel), median of 5;
//  - CPU counted whole: the program, every other process of the prefix (the Wine server, the
//    desktop) and Xvfb (XVFB_PID), above the background of the same with nothing running,
//    with the wake-ups a second (the times their threads were scheduled in): pages 1, 2, 4
//    and 5 idle for 10 s, the plain page's beside them, and the progress page over its whole
//    span from the click on Uninstall to page 4 shown, the two slides included, in parts;
//  - the page slide (100 ms, 20 steps, sine, in) as the runner applies it: from its start to
//    the last value applied on the main thread, median and worst of 20;
//  - the peak working set on every path (pages 1-3-4, 2-3-4 through Terminate All, 5) against
//    the plain page's, and the size of uninstaller.exe.
// --screen-start: only the starts on the screen. --paths: no starts. --progress: only the
// progress page's span, three times (BENCH_PID_FILE: the program's process id is written
// there a second before each click, for a profiler). --first-frame: only the wizard's start
// to its first painted frame, median of 5, at the prefix's DPI (run_dpi_bench.sh runs it at
// 96 and at 144 dpi).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <psapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <map>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/ScreenGrab.hpp"
#include "bench/support/Timing.hpp"
#include "lumo/animation/Animations.hpp"
#include "platform/core/Handle.hpp"
#include "platform/ui/Application.hpp"

using bench::Clock;

namespace {

constexpr COLORREF kPageColor = 0xF3F3F3;
const wchar_t kBareCaption[] = L"Plain wizard page";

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

// What the processes of the run used so far, read from the Linux side's /proc (through drive
// Z:), since Wine reports no times for another process. A process's CPU time is taken from its
// threads' schedstat, in nanoseconds: the process's own figure counts whole clock ticks, 10 ms,
// which is 0.1 % of one core over a 10 s window, as much as the idle goal itself. Wake-ups are
// the times the threads were scheduled in.
struct ProcessUsage {
  double TickCpu = 0;        // seconds, threads that have ended included
  double ThreadCpu = 0;      // seconds, the threads alive now
  unsigned long long Wakeups = 0;
  std::string Threads;       // their ids: a window in which they changed uses the ticks
  bool Program = false;      // the command line holds the program's fragment
  bool XServer = false, WineServer = false;
};
using Usage = std::map<std::string, ProcessUsage>;

std::string EnvironmentValue(const char* Name) {
  char value[1024];
  const DWORD n = GetEnvironmentVariableA(Name, value, sizeof value);
  return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

// The processes counted: Xvfb (XVFB_PID) and every process of this Wine prefix, the Wine
// server and this program included (it sleeps while it measures). Finding them reads every
// process's environment, hundreds of files through the Wine server: that is done before a
// window opens, and the readings in it take only the processes found.
std::vector<std::string> OurProcesses() {
  std::vector<std::string> pids;
  const std::string xvfb = EnvironmentValue("XVFB_PID");
  const std::string prefix = "WINEPREFIX=" + EnvironmentValue("WINEPREFIX");
  WIN32_FIND_DATAW entry;
  const platform::UniqueFindHandle find(FindFirstFileW(L"Z:\\proc\\*", &entry));
  if (!find) return pids;
  do {
    if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9') continue;
    const std::wstring dir = std::wstring(L"Z:\\proc\\") + entry.cFileName;
    const std::string pid(entry.cFileName, entry.cFileName + wcslen(entry.cFileName));
    if (pid != xvfb) {
      const std::string environment = ReadFile(dir + L"\\environ");
      bool ours = false;
      for (size_t at = 0; at < environment.size() && !ours; at = environment.find('\0', at) + 1) {
        ours = environment.compare(at, prefix.size() + 1, prefix + '\0') == 0 ||
               (environment.compare(at, prefix.size(), prefix) == 0 && at + prefix.size() == environment.size());
        if (environment.find('\0', at) == std::string::npos) break;
      }
      if (!ours) continue;
    }
    pids.push_back(pid);
  } while (FindNextFileW(find.get(), &entry));
  return pids;
}

// What the processes Pids used so far; one that has ended is left out.
Usage ReadUsage(const std::vector<std::string>& Pids, const std::string& Program) {
  Usage total;
  const std::string xvfb = EnvironmentValue("XVFB_PID");
  for (const std::string& pid : Pids) {
    const std::wstring dir = L"Z:\\proc\\" + std::wstring(pid.begin(), pid.end());
    ProcessUsage usage;
    const std::string commandLine = ReadFile(dir + L"\\cmdline");
    usage.Program = !Program.empty() && commandLine.find(Program) != std::string::npos;
    usage.XServer = pid == xvfb;
    usage.WineServer = commandLine.find("wineserver") != std::string::npos;
    const std::string stat = ReadFile(dir + L"\\stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    // Fields after the command's name: state is the 3rd field, utime and stime the 14th and 15th.
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) == 2)
      usage.TickCpu = (utime + stime) / 100.0;
    WIN32_FIND_DATAW task;
    const platform::UniqueFindHandle tasks(FindFirstFileW((dir + L"\\task\\*").c_str(), &task));
    if (tasks) {
      do {
        if (task.cFileName[0] < L'0' || task.cFileName[0] > L'9') continue;
        unsigned long long run = 0, wait = 0, slices = 0;
        if (std::sscanf(ReadFile(dir + L"\\task\\" + task.cFileName + L"\\schedstat").c_str(), "%llu %llu %llu", &run,
                        &wait, &slices) == 3) {
          usage.ThreadCpu += run / 1e9;
          usage.Wakeups += slices;
          usage.Threads += std::string(task.cFileName, task.cFileName + wcslen(task.cFileName)) + ",";
        }
      } while (FindNextFileW(tasks.get(), &task));
    }
    total[pid] = usage;
  }
  return total;
}

// A window of measurement: the processes found before it opens, read when it opens and when it
// closes; those that started inside it are found after it closes and counted from zero.
class UsageWindow {
 public:
  explicit UsageWindow(std::string Program) : FProgram(std::move(Program)), FPids(OurProcesses()) {
    FBefore = ReadUsage(FPids, FProgram);
  }
  // A reading inside the window, of the processes found before it.
  Usage Now() const { return ReadUsage(FPids, FProgram); }
  // The readings at the close, the processes that started in between added.
  Usage Close() {
    Usage after = ReadUsage(FPids, FProgram);
    std::vector<std::string> started;
    for (const std::string& pid : OurProcesses())
      if (std::find(FPids.begin(), FPids.end(), pid) == FPids.end()) started.push_back(pid);
    after.merge(ReadUsage(started, FProgram));
    return after;
  }
  const Usage& Before() const { return FBefore; }

 private:
  std::string FProgram;
  std::vector<std::string> FPids;
  Usage FBefore;
};

// The machine's load average over the last minute, for the figures' lines.
std::string Load() {
  const std::string text = ReadFile(L"Z:\\proc\\loadavg");
  return "load " + text.substr(0, text.find(' '));
}

struct Rate {
  double Percent = 0;  // of one core
  double Wakeups = 0;  // a second
  double ProgramPercent = 0, ProgramWakeups = 0;
  double XServerPercent = 0, WineServerPercent = 0;
};

// What the whole run (and the program in it) used between two readings Seconds apart, as a
// rate. A process that started in between counts from zero; one that ended in it is lost to both.
Rate RateBetween(const Usage& Before, const Usage& After, double Seconds) {
  Rate rate;
  for (const auto& [pid, now] : After) {
    const auto was = Before.find(pid);
    const ProcessUsage earlier = was != Before.end() ? was->second : ProcessUsage{};
    const bool sameThreads = was != Before.end() && earlier.Threads == now.Threads;
    const double cpu = sameThreads ? now.ThreadCpu - earlier.ThreadCpu : now.TickCpu - earlier.TickCpu;
    const double wakeups = sameThreads || was == Before.end() ? static_cast<double>(now.Wakeups - earlier.Wakeups)
                                                              : std::max(0.0, static_cast<double>(now.Wakeups) - earlier.Wakeups);
    rate.Percent += cpu / Seconds * 100;
    rate.Wakeups += wakeups / Seconds;
    if (now.Program) {
      rate.ProgramPercent += cpu / Seconds * 100;
      rate.ProgramWakeups += wakeups / Seconds;
    }
    if (now.XServer) rate.XServerPercent += cpu / Seconds * 100;
    if (now.WineServer) rate.WineServerPercent += cpu / Seconds * 100;
  }
  return rate;
}

// The same over the next Seconds.
Rate WholeRate(double Seconds, const std::string& Program = "") {
  UsageWindow window(Program);
  const auto start = Clock::now();
  Sleep(static_cast<DWORD>(Seconds * 1000));
  const double elapsed = Ms(Clock::now() - start) / 1000;
  return RateBetween(window.Before(), window.Close(), elapsed);
}

// The most memory the process has held so far, in MB.
double PeakWorkingSetMb(HANDLE Process) {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(Process, &memory, sizeof memory);
  return memory.PeakWorkingSetSize / 1048576.0;
}

void Close(HANDLE Process, HWND Window) {
  PostMessageW(Window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(Process, 10000) == WAIT_TIMEOUT) TerminateProcess(Process, 1);
  CloseHandle(Process);
}

// A click at a client point of Window (in 96-dpi units), as messages to the window there.
void ClickAt(HWND Window, POINT Client) {
  const UINT dpi = GetDpiForWindow(Window);
  POINT p{MulDiv(Client.x, dpi, 96), MulDiv(Client.y, dpi, 96)};
  ClientToScreen(Window, &p);
  HWND button = WindowFromPoint(p);
  ScreenToClient(button, &p);
  const LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(button, WM_MOUSEMOVE, 0, at);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(button, WM_LBUTTONUP, 0, at);
}

// The navigation button at the window's bottom right.
void ClickNavigation(HWND Window) {
  RECT client;
  GetClientRect(Window, &client);
  const UINT dpi = GetDpiForWindow(Window);
  ClickAt(Window, POINT{MulDiv(client.right, 96, dpi) - 8 - 70, MulDiv(client.bottom, 96, dpi) - 8 - 17});
}

// The wizard's Close button: the navigation button of the result pages, hidden until one shows.
// It lies where the Uninstall button lies; before a result page it is the one of the two not shown.
HWND ResultButton(HWND Window) {
  struct Search {
    RECT At;
    HWND Parent, Found;
  } search{{}, Window, nullptr};
  const UINT dpi = GetDpiForWindow(Window);
  search.At = RECT{MulDiv(586, dpi, 96), MulDiv(418, dpi, 96), MulDiv(586 + 140, dpi, 96), MulDiv(418 + 35, dpi, 96)};
  EnumChildWindows(
      Window,
      [](HWND Child, LPARAM Data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(Data);
        RECT r;
        GetWindowRect(Child, &r);
        MapWindowPoints(nullptr, s.Parent, reinterpret_cast<POINT*>(&r), 2);
        if (EqualRect(&r, &s.At) && !IsWindowVisible(Child)) s.Found = Child;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// Waits, looking 20 times a second, until Button shows (a result page has begun to slide in),
// then (AndSlide) for the slide's 100 ms and a margin. False after 30 s.
bool WaitForResultPage(HWND Button, bool AndSlide = true) {
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < end) {
    if (Button && IsWindowVisible(Button)) {
      if (AndSlide) Sleep(200);
      return true;
    }
    Sleep(50);
  }
  std::fprintf(stderr, "wizard bench: no result page within 30 s\n");
  return false;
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

// The progress page counted over its whole span: from the click on Uninstall on page 1 until
// page 4 has slid in, the two slides included. With BENCH_PID_FILE set, the program's process
// id is written there a second before the click (for a profiler to attach).
void ProgressSpan(HWND w, const std::string& run, const Rate& background) {
  if (const std::string pidFile = EnvironmentValue("BENCH_PID_FILE"); !pidFile.empty()) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (FILE* f = std::fopen(("Z:" + pidFile).c_str(), "w")) {
      std::fprintf(f, "%lu\n", pid);
      std::fclose(f);
    }
    Sleep(1000);
  }
  HWND close = ResultButton(w);
  UsageWindow window(run);
  const auto clicked = Clock::now();
  ClickNavigation(w);
  // Apart as well: the slide to page 3 (its first 250 ms), page 3 until page 4 begins, page 4's slide.
  Sleep(250);
  const Usage slidIn = window.Now();
  const auto slidInAt = Clock::now();
  const bool reached = WaitForResultPage(close, false);
  const Usage leaving = window.Now();
  const auto leavingAt = Clock::now();
  Sleep(200);
  const double span = Ms(Clock::now() - clicked) / 1000;
  const Usage after = window.Close();
  const Usage& before = window.Before();
  if (!close) std::printf("wizard page 3: the Close button was not found, the span is 30 s\n");
  else if (reached) {
    const Rate whole = RateBetween(before, after, span);
    std::printf("wizard page 3, from the click to page 4 shown (%.2f s, the slides included): %.2f %% of one core counted "
                "whole above the background, %.2f x the goal of 3 %%; the program %.2f %%, the Wine server %.2f %%, the X server "
                "%.2f %% (with their background); %.0f wake-ups a second above the background, the program's %.0f; %s\n",
                span, whole.Percent - background.Percent, (whole.Percent - background.Percent) / 3.0,
                whole.ProgramPercent, whole.WineServerPercent, whole.XServerPercent, whole.Wakeups - background.Wakeups,
                whole.ProgramWakeups, Load().c_str());
    const double first = Ms(slidInAt - clicked) / 1000, middle = Ms(leavingAt - slidInAt) / 1000,
                 last = span - first - middle;
    const auto part = [&](const char* What, const Usage& From, const Usage& To, double Seconds) {
      const Rate r = RateBetween(From, To, Seconds);
      std::printf("  %s (%.2f s): %.1f ms of CPU counted whole above the background (the program %.1f ms)\n", What, Seconds,
                  (r.Percent - background.Percent) * Seconds * 10, r.ProgramPercent * Seconds * 10);
    };
    part("the click and the slide to page 3", before, slidIn, first);
    part("page 3 with its steps", slidIn, leaving, middle);
    part("the slide to page 4", leaving, after, last);
  }
}

// --- the bare window -------------------------------------------------------------------

// The wizard's cover picture (its source file, named by the build).
std::wstring CoverPath() {
  const char* path = WIZARD_COVER_PNG;
  return std::wstring(L"Z:") + std::wstring(path, path + std::strlen(path));
}

int BareWindow() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  static Gdiplus::Bitmap* cover = nullptr;
  cover = Gdiplus::Bitmap::FromFile(CoverPath().c_str());
  WNDCLASSW wc{};
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_DESTROY) PostQuitMessage(0);
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      Gdiplus::Graphics(dc).DrawImage(cover, 0, 0, 248, 461);  // the wizard's cover column
      EndPaint(w, &ps);
      return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
  };
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = CreateSolidBrush(kPageColor);
  wc.lpszClassName = L"BareBench";
  RegisterClassW(&wc);
  RECT r{0, 0, 734, 461};
  AdjustWindowRect(&r, WS_CAPTION | WS_SYSMENU, FALSE);
  HWND top = CreateWindowW(L"BareBench", kBareCaption, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                           CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
  for (int i = 0; i < 40; ++i)
    CreateWindowW(L"STATIC", L"Child", WS_CHILD | WS_VISIBLE, 256 + (i % 5) * 90, 8 + (i / 5) * 40, 80, 30, top,
                  nullptr, wc.hInstance, nullptr);
  ShowWindow(top, SW_SHOW);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  delete cover;
  Gdiplus::GdiplusShutdown(token);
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

// --- the start as the X server shows it ----------------------------------------------------

// Where a contestant's window lies on the screen, and the sliding page inside it (empty for the
// plain page), learnt from a start before the measured ones: each start puts it at the same place.
struct Placement {
  RECT Window{}, Page{};
};

Placement PlacementOf(HWND Window, bool WithPage) {
  Placement at;
  GetWindowRect(Window, &at.Window);
  if (WithPage) {
    // The page container of the form description, where the DPI puts it.
    const UINT dpi = GetDpiForWindow(Window);
    POINT topLeft{MulDiv(248, dpi, 96), MulDiv(50, dpi, 96)}, bottomRight{MulDiv(248 + 478, dpi, 96), MulDiv(50 + 348, dpi, 96)};
    ClientToScreen(Window, &topLeft);
    ClientToScreen(Window, &bottomRight);
    at.Page = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
  return at;
}

struct Contestant {
  std::function<HANDLE(int Run)> Start;           // starts round Run's process
  std::function<std::wstring(int Run)> Caption;   // its window's caption
  bool WithPage = false;
};

Contestant BareContestant() {
  return {[](int) { return Launch(L"\"" + BinFolder() + L"wizard_bench.exe\" --bare"); },
          [](int) { return std::wstring(kBareCaption); }, false};
}

Contestant WizardContestant() {
  // Each round uninstalls a sample installation of its own, made before its clock starts.
  auto samples = std::make_shared<std::map<int, Sample>>();
  return {[samples](int Run) { return StartWizard(samples->at(Run)); },
          [samples](int Run) {
            if (!samples->count(Run)) (*samples)[Run] = Install(100 + Run);
            return samples->at(Run).Name + L" Uninstaller";
          },
          true};
}

// One start watched on the screen, from CreateProcess until the window has not changed for a
// second (20 s at most).
bench::GrabbedStart GrabbedStart(bench::ScreenGrab& Grab, const Contestant& Who, const Placement& At, int Run) {
  const std::wstring caption = Who.Caption(Run);
  LARGE_INTEGER start{};
  bench::GrabbedStart r;
  if (!Grab.Arm(At.Window, At.Page, 1000, 20000, start)) return r;
  HANDLE p = Who.Start(Run);
  r = Grab.Collect(start, 25000);
  if (!r.Ok) std::fprintf(stderr, "screen grab: round %d did not settle (%d frames)\n", Run, r.Frames);
  Close(p, WaitForWindow(caption));
  return r;
}

Placement LearnPlacement(const Contestant& Who, int Run) {
  const std::wstring caption = Who.Caption(Run);
  HANDLE p = Who.Start(Run);
  HWND w = WaitForWindow(caption);
  Placement at;
  if (w && WaitForPaint(w, Who.WithPage ? POINT{548, 350} : POINT{700, 420})) {
    Sleep(500);
    at = PlacementOf(w, Who.WithPage);
  }
  Close(p, w);
  return at;
}

int Rounds() {
  const std::string value = EnvironmentValue("BENCH_ROUNDS");
  const int n = value.empty() ? 15 : std::atoi(value.c_str());
  return n > 0 ? n : 15;
}

void GrabbedStarts() {
  bench::ScreenGrab grab;
  if (!grab.Available()) {
    std::printf("start on the screen: no grabber (BENCH_GRAB_DIR unset; run_wizard_bench.sh starts one)\n");
    return;
  }
  const Contestant bare = BareContestant(), wizard = WizardContestant();
  const Placement bareAt = LearnPlacement(bare, -1), wizardAt = LearnPlacement(wizard, -1);
  std::vector<double> bareSettled, bareFirst, outer, first, page, slide, ratios, firstRatios;
  const int rounds = Rounds();
  for (int i = 0; i < rounds; ++i) {
    const bench::GrabbedStart b = GrabbedStart(grab, bare, bareAt, i);
    const bench::GrabbedStart w = GrabbedStart(grab, wizard, wizardAt, i);
    if (!b.Ok || !w.Ok || b.Outer <= 0 || w.Outer <= 0) continue;
    bareSettled.push_back(b.Outer);
    bareFirst.push_back(b.First);
    outer.push_back(w.Outer);
    first.push_back(w.First);
    page.push_back(w.Page);
    if (w.SlideFirst >= 0) slide.push_back(w.Page - w.SlideFirst);
    ratios.push_back(w.Outer / b.Outer);
    firstRatios.push_back(w.First / b.First);
  }
  if (ratios.empty()) {
    std::printf("start on the screen: no round settled\n");
    return;
  }
  std::printf("start on the screen (X server pixels, %zu of %d interleaved rounds, %s), medians:\n", ratios.size(), rounds,
              Load().c_str());
  std::printf("  plain wizard page: first pixels %.0f ms, settled frame %.0f ms (the baseline)\n", Median(bareFirst),
              Median(bareSettled));
  std::printf("  wizard: first pixels %.0f ms (%.2f x the plain page's), everything outside the page settled %.0f ms, "
              "the page settled %.0f ms\n",
              Median(first), Median(firstRatios), Median(outer), Median(page));
  std::printf("  everything outside the page settled against the plain page settled: median of the rounds' ratios %.2f "
              "(goal <= 1.2), worst %.2f\n",
              Median(ratios), *std::max_element(ratios.begin(), ratios.end()));
  if (!slide.empty())
    std::printf("  the slide on the screen, its last frame after its first: %.0f ms median, worst %.0f ms (goal <= 110)\n",
                Median(slide), *std::max_element(slide.begin(), slide.end()));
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
    const platform::WindowDC screen(nullptr);
    std::printf("start to first painted frame at %d dpi: %.0f ms\n", GetDeviceCaps(screen.get(), LOGPIXELSY), Median(runs));
    return 0;
  }

  if (argc > 1 && std::wstring(argv[1]) == L"--progress") {
    // The prefix's services settle first: they start with the Wine server.
    Sleep(5000);
    const Rate background = WholeRate(10);
    std::printf("background (nothing running, 10 s): %.2f %% of one core\n", background.Percent);
    for (int i = 0; i < 3; ++i) {
      const Sample s = Install(20 + i);
      HANDLE p = StartWizard(s);
      HWND w = WaitForWindow(s.Name + L" Uninstaller");
      WaitForPaint(w, POINT{248 + 300, 50 + 300});
      Sleep(1000);
      ProgressSpan(w, std::string(s.Name.begin(), s.Name.end()), background);
      Close(p, w);
    }
    return 0;
  }
  const bool onlyPaths = argc > 1 && std::wstring(argv[1]) == L"--paths";
  if (!onlyPaths) GrabbedStarts();
  if (argc > 1 && std::wstring(argv[1]) == L"--screen-start") return 0;

  std::vector<double> bare, wizard;
  for (int i = 0; i < (onlyPaths ? 0 : 5); ++i) {
    bare.push_back(BareStart());
    wizard.push_back(WizardStart(i));
  }
  std::vector<double> ratios;
  for (size_t i = 0; i < bare.size(); ++i) ratios.push_back(wizard[i] / bare[i]);
  if (!onlyPaths)
    std::printf("start to first painted frame as the program's pixels show it: wizard %.0f ms, plain wizard page %.0f ms, "
                "median of the rounds' ratios %.2f\n",
              Median(wizard), Median(bare), Median(ratios));

  // CPU counted whole, above what the same processes use with nothing running.
  const Rate background = WholeRate(10);
  std::printf("background (the prefix's processes and Xvfb, nothing running, 10 s): %.2f %% of one core, %.0f wake-ups a second\n",
              background.Percent, background.Wakeups);
  auto report = [&](const char* What, Rate R) {
    std::printf("%s: %.2f %% of one core, %.1f wake-ups a second above the background; the program alone %.2f %%, %.1f wake-ups\n",
                What, R.Percent - background.Percent, R.Wakeups - background.Wakeups, R.ProgramPercent, R.ProgramWakeups);
  };
  HANDLE idle = nullptr;
  BareStart(&idle);
  Sleep(1000);
  report("plain wizard page idle (10 s)", WholeRate(10, "--bare"));
  const double barePeak = PeakWorkingSetMb(idle);
  Close(idle, FindWindowW(nullptr, kBareCaption));

  {
    const Sample s = Install(10);
    HANDLE p = StartWizard(s);
    HWND w = WaitForWindow(s.Name + L" Uninstaller");
    WaitForPaint(w, POINT{248 + 300, 50 + 300});
    Sleep(1000);
    const std::string run(s.Name.begin(), s.Name.end());
    report("wizard page 1 idle (10 s; goal <= 0.1 %, <= 2 wake-ups)", WholeRate(10, run));
    const double pageOnePeak = PeakWorkingSetMb(p);
    std::printf("peak working set on page 1: wizard %.1f MB, plain wizard page %.1f MB, ratio %.2f (goal <= 1.2)\n",
                pageOnePeak, barePeak, pageOnePeak / barePeak);
    ProgressSpan(w, run, background);
    Sleep(1000);
    report("wizard page 4 idle (10 s)", WholeRate(10, run));
    const double runPeak = PeakWorkingSetMb(p);
    Close(p, w);
    std::printf("peak working set, the path through pages 1, 3 and 4: %.1f MB, %.2f x the plain page's (goal <= 1.2; %s)\n",
                runPeak, runPeak / barePeak, Load().c_str());
  }
  {
    // Page 2: the application runs (the test window as its executable, in the install folder).
    const Sample s = Install(11);
    const std::wstring running = KnownFolder(FOLDERID_ProgramFiles) + L"\\" + s.Name + L"\\" + s.Name + L".exe";
    CopyFileW((BinFolder() + L"test_window.exe").c_str(), running.c_str(), FALSE);
    HANDLE app = Launch(L"\"" + running + L"\"");
    WaitForInputIdle(app, 5000);
    HANDLE p = StartWizard(s, L"-start");
    HWND w = WaitForWindow(s.Name + L" Uninstaller");
    WaitForPaint(w, POINT{248 + 300, 50 + 300});
    Sleep(1000);
    const std::string run(s.Name.begin(), s.Name.end());
    report("wizard page 2 idle, the test window included (10 s)", WholeRate(10, run + "\\InstallReport"));
    // Terminate All ends the application; Uninstall then goes on through pages 3 and 4.
    HWND close = ResultButton(w);
    ClickAt(w, POINT{248 + 118 + 100, 50 + 287 + 17});
    if (WaitForSingleObject(app, 20000) == WAIT_TIMEOUT) {
      std::fprintf(stderr, "wizard bench: Terminate All did not end the application within 20 s\n");
      TerminateProcess(app, 0);
    }
    CloseHandle(app);
    Sleep(500);
    ClickNavigation(w);
    WaitForResultPage(close);
    const double pageTwoPeak = PeakWorkingSetMb(p);
    std::printf("peak working set, the path through pages 2, 3 and 4: %.1f MB, %.2f x the plain page's (goal <= 1.2; %s)\n",
                pageTwoPeak, pageTwoPeak / barePeak, Load().c_str());
    Close(p, w);
    // Page 5: a read-only shortcut makes step 1 fail.
    const Sample f = Install(12);
    SetFileAttributesW(f.Shortcut.c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE q = StartWizard(f, L"-start");
    HWND v = WaitForWindow(f.Name + L" Uninstaller");
    Sleep(4000);
    report("wizard page 5 idle (10 s)", WholeRate(10, std::string(f.Name.begin(), f.Name.end())));
    const double failurePeak = PeakWorkingSetMb(q);
    std::printf("peak working set, the path to page 5: %.1f MB, %.2f x the plain page's (goal <= 1.2; %s)\n", failurePeak,
                failurePeak / barePeak, Load().c_str());
    Close(q, v);
    SetFileAttributesW(f.Shortcut.c_str(), FILE_ATTRIBUTE_NORMAL);
  }

  std::vector<double> last;
  Slide(last);
  std::printf("page slide: last value applied %.1f ms after the start (median of 20), worst %.1f ms (goal <= 110)\n",
              Median(last), *std::max_element(last.begin(), last.end()));

  WIN32_FILE_ATTRIBUTE_DATA exe{};
  GetFileAttributesExW((BinFolder() + L"uninstaller.exe").c_str(), GetFileExInfoStandard, &exe);
  std::printf("uninstaller.exe: %lu bytes, %.2f x the goal of 1,500,000 bytes\n", exe.nFileSizeLow,
              exe.nFileSizeLow / 1500000.0);
  return 0;
}
