#include "app/Switches.hpp"

#include <algorithm>

namespace app {

TSwitches ScanSwitches(std::vector<std::wstring> Parameters) {
  TSwitches switches;
  switches.Parameters = std::move(Parameters);
  const std::vector<std::wstring>& p = switches.Parameters;
  if (auto r = std::find(p.begin(), p.end(), L"-r"); r != p.end() && r + 1 != p.end()) switches.ReportFile = *(r + 1);
  switches.Silent = std::find(p.begin(), p.end(), L"-silent") != p.end();
  return switches;
}

}  // namespace app
