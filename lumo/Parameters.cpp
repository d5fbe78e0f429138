/*
 * Wraps the platform's command-line calls, and GetAllParameters rebuilds the line through
 * GetParameter, so its "/" to "-" change shows there too.
 */
#include "lumo/Parameters.hpp"

#include "platform/system/Environment.hpp"

namespace lumo {

int GetParameterCount() { return platform::ParamCount(); }

std::wstring GetParameter(int Index) {
  if (Index < 1 || Index > platform::ParamCount()) return {};
  std::wstring value = platform::ParamStr(Index);
  if (!value.empty() && value.front() == L'/') value.front() = L'-';
  return value;
}

std::wstring GetAllParameters() {
  std::wstring all;
  for (int i = 1; i <= platform::ParamCount(); ++i) {
    const std::wstring p = GetParameter(i);
    if (i > 1) all += L' ';
    // Quotes already inside a parameter are not escaped.
    all += p.find(L' ') != std::wstring::npos ? L"\"" + p + L"\"" : p;
  }
  return all;
}

}  // namespace lumo
