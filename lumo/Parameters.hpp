#pragma once
// Command-line parameters as the uninstaller reads them.
#include <string>

namespace lumo {

// The parameter at Index (1-based); a leading "/" reads as "-". Beyond the last: empty.
std::wstring GetParameter(int Index);
// Every parameter through GetParameter, those with a space in double quotes, joined by one space.
std::wstring GetAllParameters();
int GetParameterCount();

}  // namespace lumo
