#pragma once
// Resources compiled into a module: the one place that finds, loads and locks them.
#include <windows.h>

#include <optional>
#include <string_view>

namespace platform {

// The bytes of resource Name of Type in Module (null: the program itself), in the module's
// memory, valid as long as the module stays loaded; nothing when it holds no such resource.
std::optional<std::string_view> FindResourceData(HMODULE Module, const wchar_t* Name, const wchar_t* Type);

}  // namespace platform
