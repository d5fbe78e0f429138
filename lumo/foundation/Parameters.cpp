/*
 * Serves command-line parameters with a leading slash turned into a dash, singly or rejoined into
 * one line.
 */
#include "lumo/foundation/Parameters.hpp"

#include "platform/system/Environment.hpp"

namespace lumo {

int GetParameterCount() { return platform::ParamCount(); }

std::wstring GetParameter(int Index) {
  if (Index < 1 || Index > platform::ParamCount()) return {};
  std::wstring value = platform::ParamStr(Index);
  // Only the first character changes, so /x/y becomes -x/y.
  if (!value.empty() && value.front() == L'/') value.front() = L'-';
  return value;
}

std::wstring GetAllParameters() {
  std::vector<std::wstring> parameters;
  for (int i = 1; i <= platform::ParamCount(); ++i) parameters.push_back(GetParameter(i));
  return JoinParameters(parameters);
}

}  // namespace lumo
