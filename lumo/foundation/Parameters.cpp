/*
 * Reads the program's parameters one by one and rebuilds them as a single text. GetAllParameters
 * takes each one through GetParameter, so a leading slash is already a dash when JoinParameters
 * adds quotes and spaces.
 */
#include "lumo/foundation/Parameters.hpp"

#include <algorithm>

#include "platform/system/Environment.hpp"

namespace lumo {

int GetParameterCount() { return platform::ParamCount(); }

std::wstring GetParameter(int Index) {
  if (Index < 1 || Index > platform::ParamCount()) return {};
  std::wstring value = platform::ParamStr(Index);
  // Only the first character changes: "/a/b" becomes "-a/b".
  if (!value.empty() && value.front() == L'/') value.front() = L'-';
  return value;
}

std::wstring GetAllParameters() {
  std::vector<std::wstring> parameters;
  for (int i = 1; i <= platform::ParamCount(); ++i) parameters.push_back(GetParameter(i));
  return JoinParameters(parameters);
}

std::wstring JoinParameters(const std::vector<std::wstring>& Parameters) {
  std::wstring all;
  for (const std::wstring& p : Parameters) {
    // Compares addresses, not texts, so a later parameter equal to the first still gets its space.
    if (&p != &Parameters.front()) all += L' ';
    // Every character up to the space separates parameters, and an empty one would vanish.
    const bool blank = p.empty() || std::any_of(p.begin(), p.end(), [](wchar_t c) { return c <= L' '; });
    all += blank ? L"\"" + p + L"\"" : p;
  }
  return all;
}

}  // namespace lumo
