#include "app/HandOver.hpp"

#include <windows.h>

#include <cwchar>

#include "app/MainUnit.hpp"
#include "app/UninstallLog.hpp"
#include "app/LockedFiles.hpp"
#include "lumo/Console.hpp"
#include "lumo/PathExpansion.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Process.hpp"

namespace app {
namespace {

// Names the copy's end of the report pipe and whether the first process writes to a console:
// "<handle>,<0|1>". The copy removes it from its environment, so its own children never see it.
const wchar_t* const kChannelVariable = L"UNINSTALLER_HANDOVER";

struct TCopySide {
  platform::UniqueKernelHandle Report;   // write end of the report pipe
  platform::UniqueKernelHandle First;    // the first process, for the wait before removing its file
  std::wstring FirstFile;                // its executable, when it lies directly in the install folder
  bool Console = false;
  bool Accepted = false;
  bool Completed = false;
};
TCopySide CopySide;

HANDLE InheritableCopy(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

// The status byte, when the copy has written it.
bool TryReadStatus(HANDLE pipe, int& status, bool& broken) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
    broken = true;
    return false;
  }
  if (available == 0) return false;
  unsigned char byte = 0;
  DWORD got = 0;
  if (!ReadFile(pipe, &byte, 1, &got, nullptr) || got != 1) return false;
  status = byte;
  return true;
}

bool SamePath(const std::wstring& a, const std::wstring& b) { return lumo::AsciiLower(a) == lumo::AsciiLower(b); }

}  // namespace

int StartCopyAndWait(const std::wstring& Copy, const std::wstring& Parameters, const std::wstring& Directory) {
  // The copy writes to the caller's console or pipe itself; attach first, so that a console
  // that is not redirected is there for the copy to attach too.
  const bool console = lumo::sysconsole::ConsoleCalled();
  if (console) lumo::sysconsole::Connect(false);

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readRaw = nullptr, writeRaw = nullptr;
  if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0))
    throw platform::EOSError(L"Cannot create the report pipe", GetLastError());
  platform::UniqueKernelHandle read(readRaw), write(writeRaw);
  SetHandleInformation(read.get(), HANDLE_FLAG_INHERIT, 0);

  platform::UniqueKernelHandle out(InheritableCopy(GetStdHandle(STD_OUTPUT_HANDLE)));
  platform::UniqueKernelHandle err(InheritableCopy(GetStdHandle(STD_ERROR_HANDLE)));
  platform::UniqueKernelHandle in(InheritableCopy(GetStdHandle(STD_INPUT_HANDLE)));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  if (out || err) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
  }

  wchar_t channel[64];
  std::swprintf(channel, 64, L"%llu,%d", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(write.get())),
                console ? 1 : 0);
  SetEnvironmentVariableW(kChannelVariable, channel);
  std::wstring line = L"\"" + Copy + L"\" " + Parameters;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(Copy.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      Directory.c_str(), &startup, &info);
  const DWORD startError = GetLastError();
  SetEnvironmentVariableW(kChannelVariable, nullptr);
  if (!started) throw platform::EOSError(L"Cannot start \"" + Copy + L"\": " + platform::SystemErrorMessage(startError), startError);
  platform::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
  write.reset();
  out.reset();
  err.reset();
  in.reset();
  LogLine(L"Relocated: started \"" + Copy + L"\" (process " + std::to_wstring(info.dwProcessId) + L"), waiting for it");

  // Poll rather than block on the pipe: a child of the copy that inherited the write end
  // would keep the pipe open after the copy has gone.
  int status = 0;
  for (bool broken = false;;) {
    if (TryReadStatus(read.get(), status, broken)) {
      LogLine(L"Relocated: the copy reported status " + std::to_wstring(status));
      return status;
    }
    const bool ended = WaitForSingleObject(process.get(), broken ? INFINITE : 50) == WAIT_OBJECT_0;
    if (ended || broken) {
      bool ignored = false;
      if (TryReadStatus(read.get(), status, ignored)) return status;
      DWORD code = 0;
      GetExitCodeProcess(process.get(), &code);
      const std::wstring text = L"The uninstaller's temporary copy ended without finishing the uninstall (status " +
                                std::to_wstring(code) + L")";
      LogLine(L"Relocated: " + text);
      ConsoleWrite(L"<!> " + text);
      return kExitStepFailed;
    }
  }
}

void AcceptHandOver() {
  wchar_t value[64] = {};
  const DWORD length = GetEnvironmentVariableW(kChannelVariable, value, 64);
  if (length == 0 || length >= 64) return;
  SetEnvironmentVariableW(kChannelVariable, nullptr);
  unsigned long long raw = 0;
  int console = 0;
  if (std::swscanf(value, L"%llu,%d", &raw, &console) != 2) return;
  // Only a pipe counts: a stray variable must not make this process write to some other handle.
  const HANDLE report = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(raw));
  if (GetFileType(report) != FILE_TYPE_PIPE) return;
  SetHandleInformation(report, HANDLE_FLAG_INHERIT, 0);
  CopySide.Report.reset(report);
  CopySide.Console = console == 1;
  CopySide.Accepted = true;
  const unsigned long parent = platform::GetParentProcessId();
  if (parent) {
    CopySide.First.reset(OpenProcess(SYNCHRONIZE, FALSE, parent));
    CopySide.FirstFile = platform::GetProcessImagePath(parent);
  }
  if (CopySide.Console) lumo::sysconsole::Connect(true);
}

bool HandOverAccepted() { return CopySide.Accepted; }
bool RelaysConsole() { return CopySide.Accepted && CopySide.Console; }
std::wstring HandOverFirstFile() { return CopySide.Accepted ? CopySide.FirstFile : std::wstring(); }

void CompleteHandOver(int Status) {
  if (!CopySide.Accepted || CopySide.Completed) return;
  CopySide.Completed = true;
  const unsigned char byte = static_cast<unsigned char>(Status);
  DWORD written = 0;
  WriteFile(CopySide.Report.get(), &byte, 1, &written, nullptr);
  CopySide.Report.reset();

  // The first process's file goes only with the install folder, and only when it lies directly in it.
  if (!FolderStepRun || CopySide.FirstFile.empty()) return;
  const std::wstring install = platform::IncludeTrailingPathDelimiter(Options.InstallPath);
  if (!SamePath(platform::ExtractFilePath(CopySide.FirstFile), install)) return;
  if (CopySide.First) WaitForSingleObject(CopySide.First.get(), 30000);
  // An executable stays locked for a moment after its process has ended (seconds on a busy
  // machine); this copy runs on its own by now, so it can afford to wait.
  const std::wstring file = platform::ToLongPath(CopySide.FirstFile);
  bool removed = false;
  for (int attempt = 0; attempt < 150 && !removed; ++attempt) {
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    removed = DeleteFileW(file.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    if (!removed) Sleep(100);
  }
  const DWORD error = removed ? 0 : GetLastError();
  const std::wstring folder = platform::ExcludeTrailingPathDelimiter(platform::ToLongPath(Options.InstallPath));
  if (removed) {
    LogLine(L"Removed the first uninstaller \"" + CopySide.FirstFile + L"\"");
    LeaveInstallFolderToCopy();
  } else {
    LogLine(L"Cannot remove the first uninstaller \"" + CopySide.FirstFile + L"\": " + platform::SystemErrorMessage(error));
    if (ScheduleAtRestart(CopySide.FirstFile)) ScheduleAtRestart(folder);
  }
}

}  // namespace app
