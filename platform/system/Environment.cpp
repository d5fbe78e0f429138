/*
 * Reads environment variables with a size query and a second call, and splits the command line
 * once, on first use, for ParamCount and ParamStr to share.
 */
#include "platform/system/Environment.hpp"

#include <windows.h>

#include "platform/system/Files.hpp"

namespace platform {

std::optional<std::wstring> GetEnvVar(const std::wstring& name) {
  // Cleared so that an old ERROR_ENVVAR_NOT_FOUND cannot make a zero size look like a missing
  // variable.
  SetLastError(ERROR_SUCCESS);
  const DWORD size = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::wstring();
  }
  std::wstring value(size, L'\0');
  // The size asked for counted the closing null and this result does not, so the resize drops it.
  value.resize(::GetEnvironmentVariableW(name.c_str(), value.data(), size));
  return value;
}

namespace {
const std::vector<std::wstring>& Parameters() {
  static const std::vector<std::wstring> parts = SplitCommandLine(GetCommandLineW());
  return parts;
}
}  // namespace

int ParamCount() { return Parameters().empty() ? 0 : static_cast<int>(Parameters().size()) - 1; }

std::wstring ParamStr(int index) {
  if (index == 0) return GetExecutablePath();
  if (index < 0 || index >= static_cast<int>(Parameters().size())) return {};
  return Parameters()[index];
}

}  // namespace platform
