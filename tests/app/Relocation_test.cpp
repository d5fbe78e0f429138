// The run that deployment tools and scripts make: the uninstall record's command, which names
// the uninstaller inside the install folder. It restarts from a private temporary copy; the
// first process waits for the copy and hands its status and console lines on to the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "lumo/foundation/Windows.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Handle.hpp"
#include "platform/system/Files.hpp"
#include "platform/system/Registry.hpp"
#include "platform/system/SystemInfo.hpp"
#include "tests/support/RelocatedRuns.hpp"

using namespace testing_support;
using platform::ToUtf8;

namespace {


// What the install folder still holds.
std::vector<std::wstring> InstallFolderContents(const SampleInstallation& app) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  platform::UniqueFindHandle find(FindFirstFileW((app.InstallPath() + L"\\*").c_str(), &data));
  if (find)
    do
      if (std::wstring(data.cFileName) != L"." && std::wstring(data.cFileName) != L"..") names.push_back(data.cFileName);
    while (FindNextFileW(find.get(), &data));
  return names;
}

}  // namespace

TEST(Relocation, TheRecordsQuietCommandEndsWithTheCopysOutcome) {
  struct Case {
    const char* name;
    void (*prepare)(SampleInstallation&);
    DWORD status;
    std::string result;  // empty: one "<!> " line
    bool removes;
  };
  const Case cases[] = {
      {"succeeds", [](SampleInstallation&) {}, 0, kSucceededLine, true},
      {"read-only shortcut",
       [](SampleInstallation& app) { SetFileAttributesW(app.MenuShortcut().c_str(), FILE_ATTRIBUTE_READONLY); }, 1,
       kFailedLine, true},
      {"unsafe data folder",
       [](SampleInstallation& app) {
         WritePrivateProfileStringW(L"Application", L"Data Path", KnownFolder(FOLDERID_Profile).c_str(),
                                    app.Report().c_str());
       },
       2, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleInstallation app;
    ASSERT_TRUE(app.Created()) << app.ToolOutput();
    c.prepare(app);
    const std::wstring command = QuietUninstallString(app);
    ASSERT_EQ(command, L"\"" + app.Uninstaller() + L"\" -silent");
    // The log names the copy that this run made: other tests make copies of their own meanwhile.
    TempFolder logs(L"logs");
    const std::wstring log = logs / L"u.log";

    const ProcessResult run = RunCommand(command + L" -log \"" + log + L"\"");
    // When cmd returns, the status and the lines are final and only the first process's file is left.
    EXPECT_EQ(run.ExitCode, c.status) << run.Output;
    const std::vector<std::string> lines = Lines(run.Output);
    if (c.result.empty()) {
      ASSERT_EQ(lines.size(), 1u) << run.Output;
      EXPECT_EQ(lines[0].rfind("<!> ", 0), 0u);
    } else {
      EXPECT_EQ(lines, app.SilentLines({c.result}));
    }
    const std::string written = ReadTextFile(log);
    const std::string started = "Relocated: started \"";
    const std::size_t at = written.find(started);
    if (!c.removes) {
      EXPECT_TRUE(Exists(app.Report()));
      EXPECT_TRUE(app.RecordExists());
      EXPECT_EQ(at, std::string::npos) << "a copy was made: " << written;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << written;
    const std::size_t from = at + started.size();
    const std::wstring copyFolder =
        platform::ExtractFilePath(platform::FromUtf8(written.substr(from, written.find('"', from) - from)));
    if (c.status == 1) {
      // A failed run keeps what the record's command needs to finish the job, and the record.
      std::vector<std::wstring> left = InstallFolderContents(app);
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, (std::vector<std::wstring>{L"InstallReport.ini", L"uninstaller.exe"}));
      EXPECT_TRUE(app.RecordExists());
      EXPECT_TRUE(PollUntil([&] { return !Exists(copyFolder); }, "the removal of the copy's folder", 30000));
      continue;
    }
    for (const std::wstring& name : InstallFolderContents(app)) EXPECT_EQ(name, L"uninstaller.exe");
    EXPECT_FALSE(app.RecordExists());
    EXPECT_FALSE(Exists(app.DataPath()));
    EXPECT_FALSE(Exists(app.DesktopShortcut()) && c.status == 0);
    // Within a few seconds the first process's file and folder go, and the copy with its folder.
    EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 30000));
    EXPECT_TRUE(PollUntil([&] { return !Exists(copyFolder); }, "the removal of the copy's folder", 30000));
    EXPECT_TRUE(PollUntil([&] { return CopiesNaming(app.Report()).empty(); }, "the end of the copy", 5000));
  }
}

TEST(Relocation, AReportOutsideTheInstallFolderReachesTheCopyQuoted) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  TempFolder reports(L"my reports");
  const std::wstring report = reports / L"Report Copy.ini";
  platform::CopyFileTo(app.Report(), report);
  const ProcessResult run = RunFromCmd(app.Uninstaller(), L"-r \"" + report + L"\" -silent");
  EXPECT_EQ(run.ExitCode, 0u);
  EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
  EXPECT_FALSE(app.RecordExists());
  EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 30000));
}

TEST(Relocation, ACopyThatDiesWithoutReportingEndsTheFirstProcessWithOne) {
  SampleInstallation app;
  ASSERT_TRUE(app.Created());
  // The windowed run keeps the copy open, and the first process waiting for it.
  ProcessResult run;
  std::thread first([&] { run = RunFromCmd(app.Uninstaller(), L""); });
  std::vector<lumo::TProcess> copies;
  const bool started = static_cast<bool>(
      // A process just started may be listed before its executable's path can be read.
      PollUntil([&] { return !(copies = CopiesNaming(app.Report())).empty() && !copies[0].FileName.empty(); },
                "the start of the relocated copy", 20000));
  if (started) {
    platform::UniqueKernelHandle copy(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, copies[0].PID));
    TerminateProcess(copy.get(), 9);
    WaitForSingleObject(copy.get(), 10000);
  }
  first.join();
  ASSERT_TRUE(started) << "no relocated copy started";
  EXPECT_EQ(run.ExitCode, 1u);
  const std::vector<std::string> lines = Lines(run.Output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("<!> ", 0), 0u) << run.Output;
  EXPECT_TRUE(Exists(app.Report()));  // nothing was uninstalled
  // The killed copy could not delete itself.
  const std::wstring folder = platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(copies[0].FileName));
  EXPECT_EQ(platform::ExtractFileName(folder).rfind(L"uninstall-", 0), 0u);
  (void)PollUntil([&] { return platform::RemoveFile(copies[0].FileName); }, "the removal of the killed copy", 5000);
  RemoveDirectoryW(folder.c_str());
}

// The hand-over variable is no way into another process's handles: a run that was not started
// by its own first process, whatever the variable names, writes nothing to it and runs as it
// would without it.
TEST(Relocation, AStrayHandOverVariableIsIgnored) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readRaw = nullptr, writeRaw = nullptr;
  ASSERT_TRUE(CreatePipe(&readRaw, &writeRaw, &inherit, 0));
  platform::UniqueKernelHandle callerRead(readRaw), callerWrite(writeRaw);
  // A pipe named as the hand-over names it after the program's own folder, served by the
  // program's parent: only the program's own image tells the parent apart from a first process.
  TempFolder home(L"handover");
  const std::wstring exe = home / L"uninstaller.exe";
  platform::CopyFileTo(BuiltUninstaller(), exe);
  const std::wstring pipeName = L"\\\\.\\pipe\\" + platform::ExtractFileName(home.Path());
  platform::UniqueFileHandle pipe(CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                                   PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 64, 0, nullptr));
  ASSERT_TRUE(pipe);
  platform::UniqueKernelHandle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED connect{};
  connect.hEvent = connected.get();
  ConnectNamedPipe(pipe.get(), &connect);

  struct Case {
    const char* name;
    std::wstring variable;
    bool fromCmd;
  };
  const Case cases[] = {
      {"an inherited pipe handle", std::to_wstring(reinterpret_cast<UINT_PTR>(callerWrite.get())) + L",1", true},
      {"a pipe served by the parent", pipeName + L",1", false},
      {"a pipe served by another process", pipeName + L",1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    const std::wstring arguments = L"-silent " + app.ReportSwitch();
    SetEnvironmentVariableW(L"UNINSTALLER_HANDOVER", c.variable.c_str());
    const ProcessResult run = c.fromCmd ? RunFromCmd(exe, arguments) : RunProcess(L"\"" + exe + L"\" " + arguments);
    SetEnvironmentVariableW(L"UNINSTALLER_HANDOVER", nullptr);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    // Without a command interpreter for a parent, the run has no console lines to give.
    if (c.fromCmd || !run.Output.empty()) {
      EXPECT_EQ(Lines(run.Output), app.SilentLines({kSucceededLine}));
    }
    EXPECT_FALSE(Exists(app.InstallPath()));
    DWORD waiting = 0;
    EXPECT_TRUE(PeekNamedPipe(callerRead.get(), nullptr, 0, nullptr, &waiting, nullptr));
    EXPECT_EQ(waiting, 0u) << "the run wrote to the handle that the variable named";
    EXPECT_EQ(WaitForSingleObject(connected.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the run connected to the pipe that the variable named";
  }
  CancelIoEx(pipe.get(), &connect);
  DWORD ignored = 0;
  GetOverlappedResult(pipe.get(), &connect, &ignored, TRUE);
}

// Every switch reaches the copy, or the run refuses: a line that the system would cut could
// lose "-keepappdata" at its end and remove the data folder.
TEST(Relocation, ACommandLineTooLongForTheCopyIsRefused) {
  struct Case {
    const char* name;
    std::size_t length;  // of the first process's command line
    DWORD status;
  };
  const Case cases[] = {
      {"fits", 30000, 0},
      {"too long for the copy", 32700, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleInstallation app;
    ASSERT_TRUE(app.Created());
    TempFolder logs(L"logs");
    const std::wstring log = logs / L"u.log";
    std::wstring line = L"\"" + app.Uninstaller() + L"\" -silent -log \"" + log + L"\"";
    const std::wstring last = L" -keepappdata";
    while (line.size() + last.size() < c.length) line += L" " + std::wstring(std::min<std::size_t>(99, c.length - line.size() - last.size() - 1), L'x');
    line += last;
    ASSERT_EQ(line.size(), c.length);
    const ProcessResult run = RunProcess(line);
    EXPECT_EQ(run.ExitCode, c.status) << run.Output;
    const std::string written = ReadTextFile(log);
    EXPECT_TRUE(Exists(app.DataPath())) << written;
    if (c.status == 0) {
      EXPECT_FALSE(app.RecordExists());
      EXPECT_TRUE(PollUntil([&] { return !Exists(app.InstallPath()); }, "the removal of the install folder", 30000));
      // The copy keeps the log open until it ends.
      EXPECT_TRUE(PollUntil([&] { return CopiesNaming(app.Report()).empty(); }, "the end of the copy", 15000));
    } else {
      EXPECT_NE(written.find("Relocation refused: The command line is too long"), std::string::npos) << written;
      EXPECT_TRUE(app.RecordExists() && Exists(app.Report()) && Exists(app.MenuShortcut()));
    }
  }
}
