// Start-up cost: each command line given is started and waited for, the commands taking turns,
// for the given number of rounds. Prints the median wall time of each and its ratio against
// the first command.
//   startup_bench ROUNDS "baseline command" "command" ...
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/Timing.hpp"
#include "platform/core/Handle.hpp"

static double RunOnce(std::wstring line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const auto start = bench::Clock::now();
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return -1;
  const platform::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
  // A start that hangs is ended and named, not waited for forever.
  if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 1);
    std::fwprintf(stderr, L"startup_bench: \"%ls\" did not end within 60 s\n", line.c_str());
    return -1;
  }
  return bench::Ms(bench::Clock::now() - start);
}

using bench::Median;

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const int rounds = _wtoi(argv[1]);
  std::vector<std::vector<double>> times(argc - 2);
  for (int r = 0; r < rounds; ++r)
    for (int c = 2; c < argc; ++c) times[c - 2].push_back(RunOnce(argv[c]));
  const double base = Median(times[0]);
  for (int c = 2; c < argc; ++c) {
    const double m = Median(times[c - 2]);
    std::wprintf(L"  %8.1f ms   %5.2f x   %ls\n", m, m / base, argv[c]);
  }
  return 0;
}
