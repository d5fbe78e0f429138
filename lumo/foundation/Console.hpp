#pragma once
// The console of the command interpreter that started this GUI program, or the pipe or file
// that its caller gave as standard output. Never instantiated:
// every operation is a class method and the only state is whether the console is attached.
#include <string>

namespace lumo {

class sysconsole {
 public:
  sysconsole() = delete;

  // Full path of the executable of the process that started this one, or empty.
  static std::wstring GetParentProcessName();
  // True when that parent is cmd.exe, powershell.exe or pwsh.exe (asked once a run).
  static bool ConsoleCalled();
  // True when the standard output that this process was started with is a pipe or a file.
  static bool OutputRedirected();
  // Attaches the parent's console when it is a command interpreter or when forced.
  static bool Connect(bool Force);
  // Writes Text and a line end to the given standard output when it is a pipe or a file
  // (in UTF-8), else to the console, attaching first when needed.
  // Raises EInOutError when the write fails.
  static void QuickOutput(const std::wstring& Text);
  static void Disconnect();

  static bool ConsoleAttached;
};

}  // namespace lumo
