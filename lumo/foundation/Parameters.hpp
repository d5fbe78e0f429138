#pragma once
// Command-line parameters as the uninstaller reads them.
#include <string>
#include <vector>

namespace lumo {

// The parameter at Index (1-based); a leading "/" reads as "-". Beyond the last: empty.
std::wstring GetParameter(int Index);
// Every parameter through GetParameter, those with a space in double quotes, joined by one space.
std::wstring GetAllParameters();
int GetParameterCount();
// Parameters joined as GetAllParameters joins them.
std::wstring JoinParameters(const std::vector<std::wstring>& Parameters);

}  // namespace lumo
