#pragma once
// The placeholder rules of the path services, over injected lookups so that they need no
// system: "%NAME%" environment placeholders and "shell:<folder>" names.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using TEnvironmentLookup = std::function<std::optional<std::wstring>(const std::wstring& name)>;
using TLowerCase = std::function<std::wstring(const std::wstring&)>;

// Replaces each "%NAME%" whose variable exists and is not empty. Candidates are found in the
// text as given; each replaces its first occurrence in the working copy, ignoring case. The
// closing "%" of one candidate may open the next. Unknown placeholders and a lone "%" stay.
std::wstring ExpandEnvironmentVarsWith(const std::wstring& text, const TEnvironmentLookup& lookup);

// Replaces "shell:" + name by the folder's path (read only when the name occurs) for each
// name in order, ignoring case, but only when the text holds "shell:" in exactly that spelling.
std::wstring ExpandShellFoldersWith(const std::wstring& text, const std::vector<std::wstring>& names,
                                    const std::function<std::wstring(const std::wstring& name)>& readPath,
                                    const TLowerCase& lower);

// Case-insensitive replacement helpers (case folded by lower).
std::wstring ReplaceFirstIgnoreCase(const std::wstring& text, const std::wstring& find, const std::wstring& by,
                                    const TLowerCase& lower);
std::wstring ReplaceAllIgnoreCase(const std::wstring& text, const std::wstring& find, const std::wstring& by,
                                  const TLowerCase& lower);
// Lower-cases ASCII letters only.
std::wstring AsciiLower(const std::wstring& text);

}  // namespace platform
