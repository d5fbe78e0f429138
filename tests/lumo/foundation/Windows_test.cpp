/*
 * Exercises process listing, polite ending and icon lookup against real Windows processes. The
 * test program itself serves as one known process, and a windowed helper program beside it
 * supplies others that may be ended. A helper is used only after its window exists, because the
 * polite end works through that window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lumo/foundation/Windows.hpp"
#include "platform/core/Errors.hpp"
#include "tests/support/Waits.hpp"

using lumo::TProcess;

namespace {

// The buffer starts at 32768 characters so that long paths fit, then shrinks to the length the
// call returns, which leaves out the terminator.
std::wstring OwnPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// Keeps the last backslash, so an empty name yields the folder itself with a trailing backslash.
std::wstring BesideSelf(const std::wstring& name) {
  const std::wstring own = OwnPath();
  return own.substr(0, own.find_last_of(L'\\') + 1) + name;
}

// The result points into the caller's list, so it is valid only while that list lives unchanged;
// null means the PID is not listed.
const TProcess* Find(const std::vector<TProcess>& list, DWORD pid) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const TProcess& p) { return p.PID == static_cast<std::int32_t>(pid); });
  return it == list.end() ? nullptr : &*it;
}

// A started instance of the windowed helper, ended by force if a test leaves it running.
struct Helper {
  platform::UniqueKernelHandle process;
  DWORD pid = 0;

  // CreateProcessW may write to its command line, hence the mutable string. If the start fails,
  // process stays empty and pid 0, which the caller has to check.
  explicit Helper(const std::wstring& program, const std::wstring& arguments = L"") {
    std::wstring command = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return;
    // Owned only so that the thread handle is closed on return; the process handle is kept for
    // waiting and the exit code.
    platform::UniqueKernelHandle thread(info.hThread);
    process.reset(info.hProcess);
    pid = info.dwProcessId;
    // A polite end finds only a process that has its window already.
    EXPECT_TRUE(testing_support::PollUntil([&] { return HasWindow(); }, "the helper's window"));
  }
  // The callback returns FALSE once a window of this PID turns up, which stops the enumeration
  // early. The outcome therefore travels in search.found and not in the result of EnumWindows.
  bool HasWindow() const {
    struct Search { DWORD pid; bool found; } search{pid, false};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
          auto* s = reinterpret_cast<Search*>(context);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == s->pid) s->found = true;
          return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  ~Helper() {
    // A zero timeout only asks whether the process is still running, so one that has already ended
    // is left alone.
    if (process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) {
      // Code 77 sets a forced end apart from the 0 expected of a polite one.
      TerminateProcess(process.get(), 77);
      (void)testing_support::WaitForProcess(process.get(), "the killed helper's end");
    }
  }
  // Hang guard only; a polite close is expected to finish well before it.
  testing::AssertionResult Exited() const {
    return testing_support::WaitForProcess(process.get(), "the helper's end", 60000);
  }
  DWORD ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return code;
  }
};

}  // namespace

TEST(GetProcessList, DescribesOwnProcess) {
  const auto list = lumo::GetProcessList();
  const TProcess* self = Find(list, GetCurrentProcessId());
  ASSERT_NE(self, nullptr);
  const std::wstring path = OwnPath();
  EXPECT_EQ(self->Module, path.substr(path.find_last_of(L'\\') + 1));
  // Windows paths ignore case, and the two sources may spell the same path differently.
  EXPECT_EQ(_wcsicmp(self->FileName.c_str(), path.c_str()), 0) << platform::ToUtf8(self->FileName);
  EXPECT_GE(self->Threads, 1);
  EXPECT_EQ(self->Modules, 0);
  EXPECT_EQ(self->Flags, 0);
}

TEST(GetProcessList, TwoInstancesAndEndingOne) {
  const std::wstring program = BesideSelf(L"test_window.exe");
  Helper first(program, L"first-instance");
  Helper second(program, L"second-instance");
  ASSERT_TRUE(first.process && second.process) << "cannot start " << platform::ToUtf8(program);

  // Both helpers share one module name, so PID and command line are what tell them apart.
  const auto before = lumo::GetProcessList();
  const TProcess* a = Find(before, first.pid);
  const TProcess* b = Find(before, second.pid);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Module, L"test_window.exe");
  EXPECT_EQ(a->Module, b->Module);
  EXPECT_NE(a->PID, b->PID);
  EXPECT_EQ(a->ParentPID, static_cast<std::int32_t>(GetCurrentProcessId()));
  EXPECT_EQ(_wcsicmp(a->FileName.c_str(), program.c_str()), 0);
  EXPECT_EQ(a->Command, L"\"" + program + L"\" first-instance");

  lumo::EndProcess(*a);
  ASSERT_TRUE(first.Exited());
  EXPECT_EQ(first.ExitCode(), 0u) << "closed through its window, not terminated";

  // The exited process's handle stays open, so its PID cannot be reused meanwhile.
  const auto after = lumo::GetProcessList();
  EXPECT_EQ(Find(after, first.pid), nullptr);
  EXPECT_NE(Find(after, second.pid), nullptr);
}

TEST(GetProcessIcon, NeedsAnExistingFile) {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  TProcess notepad;
  notepad.FileName = std::wstring(system) + L"\\notepad.exe";
  EXPECT_TRUE(lumo::GetProcessIcon(notepad));

  TProcess missing;
  EXPECT_FALSE(lumo::GetProcessIcon(missing));
  missing.FileName = BesideSelf(L"no such program.exe");
  EXPECT_FALSE(lumo::GetProcessIcon(missing));
  missing.FileName = BesideSelf(L"");  // a folder, not a file
  EXPECT_FALSE(lumo::GetProcessIcon(missing));
  // 400 letters exceed MAX_PATH, so this covers a name too long for a buffer of that size; the
  // answer must still be a plain false.
  missing.FileName = L"C:\\" + std::wstring(400, L'a') + L".exe";
  EXPECT_FALSE(lumo::GetProcessIcon(missing));
}
