#include "platform/system/Shell.hpp"

#include <windows.h>
#include <shellapi.h>

namespace platform {

bool ShellExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                  const std::wstring& directory, int showCommand) {
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                    parameters.empty() ? nullptr : parameters.c_str(), directory.empty() ? nullptr : directory.c_str(),
                    showCommand));
  return result > 32;
}

}  // namespace platform
