/*
 * Scans the process's parameters into switches on the first call; later calls return a reference
 * to that same object.
 */
#include "app/Switches.hpp"
#include "lumo/foundation/Parameters.hpp"

namespace app {

const TSwitches& CommandLineSwitches() {
  static const TSwitches switches = [] {
    std::vector<std::wstring> parameters;
    for (int i = 1; i <= lumo::GetParameterCount(); ++i) parameters.push_back(lumo::GetParameter(i));
    return ScanSwitches(std::move(parameters));
  }();
  return switches;
}

}  // namespace app
