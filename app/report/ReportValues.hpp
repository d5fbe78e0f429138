#pragma once
// The install report's value rules, apart from reading the file: which report version this
// uninstaller reads and how a boolean value is written.
#include <string>

namespace app {

inline constexpr wchar_t kReportVersion[] = L"1.0.0";

// Exactly "1.0.0": "1.0", "1.0.0.0" and any other text are another version.
bool IsKnownReportVersion(const std::wstring& Value);
// An integer (decimal, or hexadecimal after "0x") other than 0. Anything that is no integer,
// the word true among them, counts as a missing value: false.
bool IsReportFlagSet(const std::wstring& Value);

}  // namespace app
