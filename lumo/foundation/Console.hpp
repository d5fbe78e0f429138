#pragma once
// The console of the command interpreter that started this GUI program, or the pipe or file
// that its caller gave as standard output: the platform's console under the library's names.
// Never instantiated: every operation is a class method and the only state is whether the
// console is attached.
#include <string>

#include "platform/system/Console.hpp"

namespace lumo {

class sysconsole {
 public:
  sysconsole() = delete;

  // Full path of the executable of the process that started this one, or empty.
  static std::wstring GetParentProcessName() { return platform::GetParentProcessImagePath(); }
  // True when that parent is cmd.exe, powershell.exe or pwsh.exe (asked once a run).
  static bool ConsoleCalled() { return platform::StartedFromCommandInterpreter(); }
  // True when the standard output that this process was started with is a pipe or a file.
  static bool OutputRedirected() { return platform::StandardOutputRedirected(); }
  // Attaches the parent's console when it is a command interpreter or when forced.
  static bool Connect(bool Force) { return platform::AttachParentConsole(Force); }
  // Writes Text and a line end to the given standard output when it is a pipe or a file
  // (in UTF-8), else to the console, attaching first when needed.
  // Raises EInOutError when the write fails.
  static void QuickOutput(const std::wstring& Text) { platform::WriteConsoleLine(Text); }
  static void Disconnect() { platform::DetachParentConsole(); }

  static constexpr bool& ConsoleAttached = platform::ParentConsoleAttached;
};

}  // namespace lumo
