#include "app/Switches.hpp"

#include <algorithm>

namespace app {

TSwitches ScanSwitches(std::vector<std::wstring> Parameters) {
  TSwitches switches;
  switches.Parameters = std::move(Parameters);
  const std::vector<std::wstring>& p = switches.Parameters;
  if (auto r = std::find(p.begin(), p.end(), L"-r"); r != p.end() && r + 1 != p.end()) switches.ReportFile = *(r + 1);
  switches.Silent = std::find(p.begin(), p.end(), L"-silent") != p.end();
  switches.List = std::find(p.begin(), p.end(), L"-list") != p.end();
  if (auto log = std::find(p.begin(), p.end(), L"-log"); log != p.end()) {
    switches.Log = true;
    if (log + 1 != p.end()) switches.LogFile = *(log + 1);
  }
  return switches;
}

}  // namespace app
