#pragma once
// The Windows side of the screen grabber (ScreenGrab.cpp, a native program that the run script
// starts on the same X display): arms it over a screen rectangle, then reads back when the X
// server's pixels there first showed the window, and when they settled, in milliseconds after a
// start taken on QueryPerformanceCounter, whose clock under Wine is the grabber's.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/Handle.hpp"

namespace bench {

struct GrabbedStart {
  bool Ok = false;  // settled before the deadline
  int Frames = 0;   // distinct frames after the start
  // Milliseconds after the start; -1 when never reached.
  double First = -1;       // the first frame that differs from the screen before the start
  double Outer = -1;       // everything outside the page equals the settled frame from here on
  double Page = -1;        // the page equals the settled frame from here on
  double SlideFirst = -1;  // the page's first frame that moves
  double Settled = -1;     // the last change
};

class ScreenGrab {
 public:
  // The grabber's folder, a Unix path, from BENCH_GRAB_DIR; none: not available.
  ScreenGrab() {
    wchar_t folder[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"BENCH_GRAB_DIR", folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH) FFolder = std::wstring(L"Z:") + folder + L"\\";
  }
  ~ScreenGrab() {
    if (Available()) Write(L"request", "quit\n");
  }
  ScreenGrab(const ScreenGrab&) = delete;
  ScreenGrab& operator=(const ScreenGrab&) = delete;

  bool Available() const { return !FFolder.empty(); }

  // Arms the grabber over Area (Page inside it is told apart; empty: no page), and waits up to
  // 5 s for its frame of the screen before the start. Then returns the start time.
  bool Arm(RECT Area, RECT Page, int SettleMs, int DeadlineMs, LARGE_INTEGER& Start) {
    DeleteFileW((FFolder + L"ready").c_str());
    DeleteFileW((FFolder + L"result").c_str());
    char line[160];
    std::snprintf(line, sizeof line, "%ld %ld %ld %ld %ld %ld %ld %ld %d %d\n", Area.left, Area.top,
                  Area.right - Area.left, Area.bottom - Area.top, Page.left, Page.top, Page.right - Page.left,
                  Page.bottom - Page.top, SettleMs, DeadlineMs);
    if (!Write(L"request", line) || Read(L"ready", 5000).empty()) return false;
    QueryPerformanceCounter(&Start);
    return true;
  }

  // The grabber's answer, waiting up to DeadlineMs for it.
  GrabbedStart Collect(LARGE_INTEGER Start, int DeadlineMs) {
    GrabbedStart r;
    const std::string text = Read(L"result", DeadlineMs);
    char status[16] = {};
    long long first = 0, outer = 0, page = 0, slide = 0, settled = 0;
    if (std::sscanf(text.c_str(), "%15s %d %lld %lld %lld %lld %lld", status, &r.Frames, &first, &outer, &page, &slide,
                    &settled) != 7)
      return r;
    r.Ok = std::string(status) == "ok";
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const long double start = static_cast<long double>(Start.QuadPart) * 1e9L / frequency.QuadPart;
    const auto ms = [&](long long Ns) { return Ns ? static_cast<double>((Ns - start) / 1e6L) : -1.0; };
    r.First = ms(first);
    r.Outer = ms(outer);
    r.Page = ms(page);
    r.SlideFirst = ms(slide);
    r.Settled = ms(settled);
    return r;
  }

 private:
  bool Write(const wchar_t* Name, const std::string& Text) {
    const std::wstring temp = FFolder + Name + L".tmp";
    bool ok = false;
    {
      const platform::UniqueFileHandle f(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
      DWORD wrote = 0;
      ok = f && WriteFile(f.get(), Text.data(), static_cast<DWORD>(Text.size()), &wrote, nullptr) && wrote == Text.size();
    }
    return ok && MoveFileExW(temp.c_str(), (FFolder + Name).c_str(), MOVEFILE_REPLACE_EXISTING);
  }

  // The file's text once it is there, waiting up to DeadlineMs; empty when it did not come.
  std::string Read(const wchar_t* Name, int DeadlineMs) {
    const std::wstring path = FFolder + Name;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeadlineMs);
    while (std::chrono::steady_clock::now() < end) {
      platform::UniqueFileHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, 0, nullptr));
      if (f) {
        char buffer[512];
        DWORD got = 0;
        std::string text;
        if (ReadFile(f.get(), buffer, sizeof buffer, &got, nullptr)) text.assign(buffer, got);
        f.reset();
        DeleteFileW(path.c_str());
        return text;
      }
      Sleep(1);
    }
    std::fprintf(stderr, "screen grab: no %ls from the grabber within %d ms\n", Name, DeadlineMs);
    return {};
  }

  std::wstring FFolder;
};

}  // namespace bench
