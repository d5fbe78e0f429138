/*
 * Hands files or programs to the Windows shell, either returning once the request is made or
 * blocking until the started process ends. Empty parameters and directory are passed as null,
 * meaning not given.
 */
#include "platform/system/Shell.hpp"

#include <windows.h>
#include <shellapi.h>

#include "platform/core/Handle.hpp"

namespace platform {

bool ShellExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                  const std::wstring& directory, int showCommand) {
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                    parameters.empty() ? nullptr : parameters.c_str(), directory.empty() ? nullptr : directory.c_str(),
                    showCommand));
  // The returned value is no real handle: above 32 means success, anything lower is an error code.
  return result > 32;
}

bool ShellExecuteAndWait(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                         const std::wstring& directory, int showCommand, unsigned long& ExitCode) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Without SEE_MASK_NOCLOSEPROCESS the shell would not fill hProcess, and there would be nothing
  // to wait on.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = verb.c_str();
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
  info.nShow = showCommand;
  // The shell can succeed without giving a process handle; that also returns false, and ExitCode
  // is left untouched.
  if (!::ShellExecuteExW(&info) || !info.hProcess) return false;
  UniqueKernelHandle process(info.hProcess);
  WaitForSingleObject(process.get(), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  ExitCode = code;
  return true;
}

}  // namespace platform
