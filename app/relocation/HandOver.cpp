#include "app/relocation/HandOver.hpp"

#include <windows.h>

#include <cstring>
#include <vector>

#include "app/output/ConsoleAndDialogs.hpp"
#include "app/steps/LockedFiles.hpp"
#include "app/run/RunState.hpp"
#include "app/output/UninstallLog.hpp"
#include "lumo/foundation/Console.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/FolderEntries.hpp"
#include "platform/system/Process.hpp"

namespace app {
namespace {

// Names the report pipe, whether the first process writes to a console, and the digest of the
// report it checked: "<pipe>,<0|1>,<digest>". The copy removes it from its environment, so
// its own children never see it.
const wchar_t* const kChannelVariable = L"UNINSTALLER_HANDOVER";
const wchar_t* const kPipePrefix = L"\\\\.\\pipe\\";

struct TCopySide {
  platform::UniqueFileHandle Report;     // client end of the report pipe
  platform::UniqueKernelHandle First;    // the first process, for the wait before removing its file
  std::wstring FirstFile;                // its executable, when it lies directly in the install folder
  std::wstring ReportDigest;  // of the report that the first process checked
  bool Console = false;
  bool Offered = false;  // the variable named this copy's own channel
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

// The report pipe of a copy: named after the copy's private folder, whose name is random and
// made for this run alone.
std::wstring PipeNameFor(const std::wstring& Copy) {
  return kPipePrefix + platform::ExtractFileName(platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(Copy)));
}

// The status, once the copy has written all four bytes of it. The pipe is opened for
// overlapped use, so the read is too (Event is free for it); with the bytes there, it
// completes at once.
bool TryReadStatus(HANDLE pipe, HANDLE event, int& status, bool& broken) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
    broken = GetLastError() != ERROR_PIPE_LISTENING;
    return false;
  }
  if (available < sizeof(DWORD)) return false;
  DWORD value = 0, got = 0;
  OVERLAPPED reading{};
  reading.hEvent = event;
  ResetEvent(event);
  if (!ReadFile(pipe, &value, sizeof value, nullptr, &reading) && GetLastError() != ERROR_IO_PENDING) return false;
  if (!GetOverlappedResult(pipe, &reading, &got, TRUE) || got != sizeof value) return false;
  status = static_cast<int>(value);
  return true;
}

// The connected client is the copy that this process started; anyone else is sent away and
// the pipe waits again.
bool ConnectedToCopy(HANDLE pipe, HANDLE connected, OVERLAPPED& connect, DWORD copyId) {
  if (WaitForSingleObject(connected, 0) != WAIT_OBJECT_0) return false;
  ULONG client = 0;
  if (GetNamedPipeClientProcessId(pipe, &client) && client == copyId) return true;
  DisconnectNamedPipe(pipe);
  ResetEvent(connected);
  if (!ConnectNamedPipe(pipe, &connect) && GetLastError() == ERROR_PIPE_CONNECTED) SetEvent(connected);
  return false;
}

// True when the files at A and B hold the same bytes.
bool SameContents(const std::wstring& a, const std::wstring& b) {
  const auto open = [](const std::wstring& path) {
    return platform::UniqueFileHandle(CreateFileW(platform::ToLongPath(path).c_str(), GENERIC_READ,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  };
  platform::UniqueFileHandle fa = open(a), fb = open(b);
  LARGE_INTEGER sa{}, sb{};
  if (!fa || !fb || !GetFileSizeEx(fa.get(), &sa) || !GetFileSizeEx(fb.get(), &sb) || sa.QuadPart != sb.QuadPart)
    return false;
  std::vector<char> ba(1 << 16), bb(1 << 16);
  for (;;) {
    DWORD ga = 0, gb = 0;
    if (!ReadFile(fa.get(), ba.data(), static_cast<DWORD>(ba.size()), &ga, nullptr) ||
        !ReadFile(fb.get(), bb.data(), static_cast<DWORD>(bb.size()), &gb, nullptr) || ga != gb)
      return false;
    if (ga == 0) return true;
    if (std::memcmp(ba.data(), bb.data(), ga) != 0) return false;
  }
}


}  // namespace

int StartCopyAndWait(const std::wstring& Copy, const std::wstring& Parameters, const std::wstring& Directory,
                     const std::wstring& ReportDigest) {
  // The copy writes to the caller's console or pipe itself; attach first, so that a console
  // that is not redirected is there for the copy to attach too.
  const bool console = lumo::sysconsole::ConsoleCalled();
  if (console) lumo::sysconsole::Connect(false);

  // A pipe of this run alone: the first instance of its name, local clients only, and
  // not inherited by the copy, which opens it by name.
  const std::wstring pipeName = PipeNameFor(Copy);
  platform::UniqueFileHandle pipe(CreateNamedPipeW(pipeName.c_str(),
                                                   PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                                   1, 0, 64, 0, nullptr));
  if (!pipe) throw platform::EOSError(L"Cannot create the report pipe", GetLastError());
  platform::UniqueKernelHandle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!connected) throw platform::EOSError(L"Cannot create the report pipe", GetLastError());
  OVERLAPPED connect{};
  connect.hEvent = connected.get();
  if (!ConnectNamedPipe(pipe.get(), &connect) && GetLastError() == ERROR_PIPE_CONNECTED) SetEvent(connected.get());
  // A pending connection must end before the structure it writes to goes.
  platform::ScopeExit cancel([&] {
    CancelIoEx(pipe.get(), &connect);
    DWORD ignored = 0;
    GetOverlappedResult(pipe.get(), &connect, &ignored, TRUE);
  });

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

  SetEnvironmentVariableW(kChannelVariable, (pipeName + (console ? L",1," : L",0,") + ReportDigest).c_str());
  std::wstring line = L"\"" + Copy + L"\" " + Parameters;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(Copy.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      Directory.c_str(), &startup, &info);
  const DWORD startError = GetLastError();
  SetEnvironmentVariableW(kChannelVariable, nullptr);
  if (!started) throw platform::EOSError(L"Cannot start \"" + Copy + L"\": " + platform::SystemErrorMessage(startError), startError);
  platform::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
  out.reset();
  err.reset();
  in.reset();
  LogLine(L"Relocated: started \"" + Copy + L"\" (process " + std::to_wstring(info.dwProcessId) + L"), waiting for it");

  // Poll the pipe and the copy together: the copy may end before it connects.
  int status = 0;
  for (bool broken = false, copyConnected = false;;) {
    if (!copyConnected) copyConnected = ConnectedToCopy(pipe.get(), connected.get(), connect, info.dwProcessId);
    if (copyConnected && TryReadStatus(pipe.get(), connected.get(), status, broken)) {
      LogLine(L"Relocated: the copy reported status " + std::to_wstring(status));
      return status;
    }
    const bool ended = WaitForSingleObject(process.get(), broken ? INFINITE : 50) == WAIT_OBJECT_0;
    if (ended || broken) {
      bool ignored = false;
      if (copyConnected && TryReadStatus(pipe.get(), connected.get(), status, ignored)) return status;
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

void AcceptHandOver(TRunState& Run) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(kChannelVariable, value, MAX_PATH);
  if (length == 0) return;
  SetEnvironmentVariableW(kChannelVariable, nullptr);
  if (length >= MAX_PATH) return;
  // Only the first process that made this copy offers a hand-over: the pipe is the one named
  // after this copy's private folder, the parent runs this very program, and the pipe's
  // server is that parent. A stray variable is ignored, and nothing is written anywhere.
  const std::wstring channel = value;
  const std::wstring exe = platform::GetExecutablePath();
  const std::wstring pipeName = PipeNameFor(exe);
  constexpr size_t kDigestLength = 64;
  if (channel.size() != pipeName.size() + 3 + kDigestLength || !channel.starts_with(pipeName + L",") ||
      (channel[pipeName.size() + 1] != L'0' && channel[pipeName.size() + 1] != L'1') ||
      channel[pipeName.size() + 2] != L',')
    return;
  CopySide.Offered = true;
  const unsigned long parent = platform::GetParentProcessId();
  if (!parent) return;
  platform::UniqueKernelHandle first(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent));
  const std::wstring firstFile = platform::GetProcessImagePath(parent);
  if (!first || firstFile.empty() || !SameContents(firstFile, exe)) return;
  // Identification only: the server may learn who connects, never act as this process.
  platform::UniqueFileHandle report(CreateFileW(pipeName.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                                SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
  ULONG server = 0;
  if (!report || !GetNamedPipeServerProcessId(report.get(), &server) || server != parent) return;
  CopySide.Report = std::move(report);
  CopySide.First = std::move(first);
  CopySide.FirstFile = firstFile;
  CopySide.Console = channel[pipeName.size() + 1] == L'1';
  CopySide.ReportDigest = channel.substr(pipeName.size() + 3);
  CopySide.Accepted = true;
  Run.FirstProcessFile = firstFile;
  if (CopySide.Console) {
    lumo::sysconsole::Connect(true);
    RelayConsole();
  }
}

bool HandOverAccepted() { return CopySide.Accepted; }
bool HandOverLost() { return CopySide.Offered && !CopySide.Accepted; }
const std::wstring& HandedOverReportDigest() {
  static const std::wstring none;
  return CopySide.Accepted ? CopySide.ReportDigest : none;
}
void* HandOverFirstProcess() { return CopySide.Accepted ? CopySide.First.get() : nullptr; }

void CompleteHandOver(TRunState& Run, int Status) {
  if (!CopySide.Accepted || CopySide.Completed) return;
  CopySide.Completed = true;
  // The whole status: deployment tools read values such as 1602 and 3010.
  const DWORD value = static_cast<DWORD>(Status);
  DWORD written = 0;
  if (!WriteFile(CopySide.Report.get(), &value, sizeof value, &written, nullptr) || written != sizeof value)
    LogLine(L"Relocated: the status " + std::to_wstring(Status) + L" did not reach the first process: " +
            ErrorText(GetLastError()));
  CopySide.Report.reset();

  // The first process ends as soon as it has the status: this copy, which then sums the run
  // up, ends last.
  if (CopySide.First) WaitForSingleObject(CopySide.First.get(), 30000);
  // The first process's file goes only with the install folder, and only when it lies
  // directly in it; a failed run keeps it, to be run again from the record.
  if (!Run.FolderStepRun || Run.KeptForRunAgain || CopySide.FirstFile.empty()) return;
  const std::wstring install = platform::IncludeTrailingPathDelimiter(Run.Options.InstallPath);
  if (!platform::SameFileName(platform::ExtractFilePath(CopySide.FirstFile), install)) return;
  // Deleted as the tree was: relative to a handle on the install folder, checked to stand
  // where its name says. A folder swapped for a link meanwhile is left, and so is what lies
  // behind it. An executable stays locked for a moment after its process has ended (seconds
  // on a busy machine); this copy runs on its own by now, so it can afford to wait.
  const std::wstring name = platform::ExtractFileName(CopySide.FirstFile);
  DWORD error = 0;
  for (int attempt = 0; attempt < 150; ++attempt) {
    const platform::UniqueFileHandle folder = platform::OpenCheckedFolder(Run.Options.InstallPath, false);
    error = folder ? platform::DeleteFileInFolder(folder.get(), name) : GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) error = 0;
    if (error == 0 || error == ERROR_CANT_ACCESS_FILE) break;
    Sleep(100);
  }
  if (error == 0) {
    LogLine(L"Removed the first uninstaller \"" + CopySide.FirstFile + L"\"");
    Run.FirstUninstallerRemoved = true;
  } else if (error == ERROR_CANT_ACCESS_FILE) {
    LogLine(L"The first uninstaller \"" + CopySide.FirstFile +
            L"\" is left: its folder is no longer the install folder it was (a link, or moved), and what lies there "
            L"now is not this uninstall's");
  } else {
    LogLine(L"Cannot remove the first uninstaller \"" + CopySide.FirstFile + L"\": " + ErrorText(error));
    const std::wstring folder = platform::ExcludeTrailingPathDelimiter(platform::ToLongPath(Run.Options.InstallPath));
    if (ScheduleAtRestart(CopySide.FirstFile) && !ScheduleAtRestart(folder))
      LogLine(L"The install folder \"" + Run.Options.InstallPath + L"\" stays after the restart");
  }
}

}  // namespace app
