#pragma once
// The screen: the program's open forms (the most recently activated first), the installed
// font names, the desktop spanning all monitors, each monitor's rectangle, the cursor.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Geometry.hpp"

namespace platform {

class TCustomForm;

class TScreen {
 public:
  int GetFormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* GetForm(int Index) const { return FForms.at(Index); }
  TCustomForm* GetActiveForm() const;
  // Face names of the installed font families, sorted, each once.
  std::vector<std::wstring> GetFonts() const;
  TRect GetDesktopRect() const;
  // The primary monitor without the task bar.
  TRect GetWorkAreaRect() const;
  int GetMonitorCount() const;
  TRect GetMonitorRect(int Index) const;
  // The monitor a rectangle lies on most (the nearest one when on none).
  TRect MonitorRectFor(const TRect& R) const;
  TPoint GetCursorPos() const;
  int GetPixelsPerInch() const;
  // The DPI of the monitor at a point (the nearest one when on none), as this process sees it.
  int MonitorPixelsPerInchAt(TPoint P) const;
  int GetWidth() const;
  int GetHeight() const;

  // Listener runs after one of the program's forms became active (what resumes work that
  // stopped while the program was inactive); the number given back removes it.
  int AddActivationListener(std::function<void()> Listener);
  void RemoveActivationListener(int Id);

  // For forms.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void FormActivated(TCustomForm* Form);

 private:
  std::vector<TCustomForm*> FForms;
  std::vector<std::pair<int, std::function<void()>>> FActivationListeners;
  int FLastListener = 0;
};

extern TScreen* const Screen;

}  // namespace platform
