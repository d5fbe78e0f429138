#include "app/Switches.hpp"

#include <algorithm>

namespace app {

namespace {

// The parameter after the first Switch; empty when there is none or nothing follows it.
std::wstring ValueAfter(const std::vector<std::wstring>& parameters, const wchar_t* Switch) {
  const auto it = std::find(parameters.begin(), parameters.end(), Switch);
  return it != parameters.end() && it + 1 != parameters.end() ? *(it + 1) : std::wstring();
}

bool Contains(const std::vector<std::wstring>& parameters, const wchar_t* Switch) {
  return std::find(parameters.begin(), parameters.end(), Switch) != parameters.end();
}

}  // namespace

TSwitches ScanSwitches(std::vector<std::wstring> Parameters) {
  TSwitches switches;
  switches.Parameters = std::move(Parameters);
  const std::vector<std::wstring>& p = switches.Parameters;
  switches.ReportFile = ValueAfter(p, L"-r");
  switches.Silent = Contains(p, L"-silent");
  switches.List = Contains(p, L"-list");
  switches.Log = Contains(p, L"-log");
  switches.LogFile = ValueAfter(p, L"-log");
  return switches;
}

}  // namespace app
