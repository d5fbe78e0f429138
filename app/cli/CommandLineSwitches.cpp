/*
 * Collects the process's parameters from index 1 and parses them once; later calls return the same
 * stored record.
 */
#include "app/cli/Switches.hpp"
#include "lumo/foundation/Parameters.hpp"

namespace app {

const TCommandLine& CommandLineSwitches() {
  static const TCommandLine line = [] {
    std::vector<std::wstring> parameters;
    for (int i = 1; i <= lumo::GetParameterCount(); ++i) parameters.push_back(lumo::GetParameter(i));
    return ParseCommandLine(parameters);
  }();
  return line;
}

}  // namespace app
