/*
 * Answers questions about monitors, fonts, cursor and resolution by asking Windows anew at each
 * call, and keeps two lists of its own: the forms and the activation listeners. A form enters
 * through AddForm, moves to the front in FormActivated and leaves through RemoveForm; the list
 * does not own it. System enumerations collect into a local TEnumeration, whose guard holds an
 * exception until the system call has returned.
 */
#include "platform/ui/Screen.hpp"

#include <windows.h>
#include <shellscalingapi.h>

#include <algorithm>

#include "platform/core/CallbackException.hpp"
#include "platform/core/Handle.hpp"
#include "platform/ui/Form.hpp"

namespace platform {

namespace {

// What a system enumeration fills, and the guard that keeps its callback's exception.
template <typename T>
struct TEnumeration {
  std::vector<T> List;
  TCallbackGuard Guard;
};

std::vector<RECT> Monitors() {
  TEnumeration<RECT> found;
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT r, LPARAM data) -> BOOL {
        // The address of the local result travels through LPARAM; it stays valid because the
        // enumeration finishes before Monitors returns.
        auto* e = reinterpret_cast<TEnumeration<RECT>*>(data);
        return e->Guard.Run([&] { e->List.push_back(*r); });
      },
      reinterpret_cast<LPARAM>(&found));
  // Comes before the list is handed out, so that a list cut short by an exception is not taken for
  // a complete one.
  found.Guard.Rethrow();
  return found.List;
}
TRect FromRECT(const RECT& r) { return TRect{r.left, r.top, r.right, r.bottom}; }
}  // namespace

// Never freed: forms still leave it while the program's statics go.
TScreen* const Screen = new TScreen;

TCustomForm* TScreen::GetActiveForm() const {
  for (TCustomForm* f : FForms)
    if (f->GetActive()) return f;
  return nullptr;
}

std::vector<std::wstring> TScreen::GetFonts() const {
  TEnumeration<std::wstring> found;
  const WindowDC screen(nullptr);
  LOGFONTW lf{};
  // Asks for all character sets, so a family may be reported once for each set it supports; the
  // sorting and erasing below reduce these to one name.
  lf.lfCharSet = DEFAULT_CHARSET;
  ::EnumFontFamiliesExW(
      screen.get(), &lf,
      [](const LOGFONTW* f, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
        auto* e = reinterpret_cast<TEnumeration<std::wstring>*>(data);
        return e->Guard.Run([&] {
          // A leading @ marks the variant of a font for vertical writing, which is left out.
          if (f->lfFaceName[0] != L'@') e->List.push_back(f->lfFaceName);
        });
      },
      reinterpret_cast<LPARAM>(&found), 0);
  found.Guard.Rethrow();
  std::vector<std::wstring>& names = found.List;
  // Must precede unique, which drops adjacent duplicates: B, A, B becomes A, B, B and then A, B.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

TRect TScreen::GetDesktopRect() const {
  // The origin can be negative: a monitor 1920 pixels wide placed left of the primary one, tops
  // level, gives x = -1920.
  const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  return Bounds(x, y, ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TRect TScreen::GetWorkAreaRect() const {
  RECT r;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return FromRECT(r);
}

int TScreen::GetMonitorCount() const { return static_cast<int>(Monitors().size()); }

// An index out of range, negative ones included, makes at() throw std::out_of_range.
TRect TScreen::GetMonitorRect(int Index) const { return FromRECT(Monitors().at(Index)); }

TRect TScreen::MonitorRectFor(const TRect& R) const {
  const RECT r{R.Left, R.Top, R.Right, R.Bottom};
  MONITORINFO info{};
  // Windows checks this size and fails the call when it is not set.
  info.cbSize = sizeof info;
  ::GetMonitorInfoW(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info);
  return FromRECT(info.rcMonitor);
}

TPoint TScreen::GetCursorPos() const {
  POINT p{};
  ::GetCursorPos(&p);
  return TPoint{p.x, p.y};
}

int TScreen::GetPixelsPerInch() const {
  const WindowDC screen(nullptr);
  return ::GetDeviceCaps(screen.get(), LOGPIXELSY);
}

int TScreen::MonitorPixelsPerInchAt(TPoint P) const {
  UINT x = 0, y = 0;
  const HMONITOR monitor = ::MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST);
  // Without a usable answer for the monitor, the figure of the screen's device context serves
  // instead.
  if (FAILED(::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) || y == 0) return GetPixelsPerInch();
  return static_cast<int>(y);
}

int TScreen::GetWidth() const { return ::GetSystemMetrics(SM_CXSCREEN); }
int TScreen::GetHeight() const { return ::GetSystemMetrics(SM_CYSCREEN); }

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) { FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end()); }

void TScreen::FormActivated(TCustomForm* Form) {
  auto it = std::find(FForms.begin(), FForms.end(), Form);
  // Brings the form to the front and keeps the order of the rest: with A, B, C, activating C gives
  // C, A, B. A form not in the list changes nothing, yet the listeners still run.
  if (it != FForms.end()) std::rotate(FForms.begin(), it, it + 1);
  // A listener may add or remove listeners: each one is looked up again by its number.
  std::vector<int> ids;
  for (const auto& l : FActivationListeners) ids.push_back(l.first);
  for (int id : ids) {
    auto found = std::find_if(FActivationListeners.begin(), FActivationListeners.end(),
                              [id](const auto& l) { return l.first == id; });
    // Calls a copy, because a listener that removes itself would otherwise destroy the function
    // while it runs. One removed by an earlier listener in this round is no longer found and is
    // skipped.
    if (found != FActivationListeners.end()) std::function<void()>(found->second)();
  }
}

int TScreen::AddActivationListener(std::function<void()> Listener) {
  FActivationListeners.emplace_back(++FLastListener, std::move(Listener));
  return FLastListener;
}

void TScreen::RemoveActivationListener(int Id) {
  std::erase_if(FActivationListeners, [Id](const auto& l) { return l.first == Id; });
}

}  // namespace platform
