#include "platform/system/Environment.hpp"

#include <windows.h>

#include "platform/system/Files.hpp"

namespace platform {

std::optional<std::wstring> GetEnvVar(const std::wstring& name) {
  SetLastError(ERROR_SUCCESS);
  const DWORD size = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::wstring();
  }
  std::wstring value(size, L'\0');
  value.resize(::GetEnvironmentVariableW(name.c_str(), value.data(), size));
  return value;
}

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
  std::vector<std::wstring> parts;
  size_t i = 0;
  const size_t n = commandLine.size();
  for (;;) {
    while (i < n && commandLine[i] <= L' ') ++i;
    if (i >= n) break;
    std::wstring part;
    bool quoted = false;
    for (; i < n && (quoted || commandLine[i] > L' '); ++i) {
      if (commandLine[i] == L'"') quoted = !quoted;
      else part += commandLine[i];
    }
    parts.push_back(std::move(part));
  }
  return parts;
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
