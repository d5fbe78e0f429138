#pragma once
// The placeholder rules of the path services ("%NAME%" environment placeholders and
// "shell:<folder>" names, over injected lookups): the platform's rules under the library's names.
#include "platform/system/PathPlaceholders.hpp"

namespace lumo {

using platform::AsciiLower;
using platform::ExpandEnvironmentVarsWith;
using platform::ExpandShellFoldersWith;
using platform::ReplaceAllIgnoreCase;
using platform::ReplaceFirstIgnoreCase;
using platform::TEnvironmentLookup;
using platform::TLowerCase;

}  // namespace lumo
