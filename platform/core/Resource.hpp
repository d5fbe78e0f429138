#pragma once
// Resources compiled into a module: the one place that finds, loads and locks them.
#include <windows.h>

#include <optional>
#include <string>

namespace platform {

// A copy of the bytes of resource Name of Type in Module (null: the program itself); nothing
// when the module holds no such resource.
std::optional<std::string> FindResourceBytes(HMODULE Module, const wchar_t* Name, const wchar_t* Type);

}  // namespace platform
