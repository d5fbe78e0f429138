#pragma once
// Command-line parameters as the uninstaller reads them.
#include <string>
#include <vector>

#include "platform/system/CommandLine.hpp"

namespace lumo {

// The parameter at Index (1-based); a leading "/" reads as "-". Beyond the last: empty.
std::wstring GetParameter(int Index);
// Every parameter through GetParameter, joined by one space; those that are empty or hold a
// space (or any character the split takes for one) in double quotes, so that a second split
// gives the same parameters.
std::wstring GetAllParameters();
int GetParameterCount();
// Parameters joined as GetAllParameters joins them (the platform's join).
inline std::wstring JoinParameters(const std::vector<std::wstring>& Parameters) {
  return platform::JoinCommandLine(Parameters);
}

}  // namespace lumo
