#pragma once
// The console of the command interpreter that started this GUI program. Never instantiated:
// every operation is a class method and the only state is whether the console is attached.
#include <string>

namespace lumo {

class sysconsole {
 public:
  sysconsole() = delete;

  // Full path of the executable of the process that started this one, or empty.
  static std::wstring GetParentProcessName();
  // True when that parent is cmd.exe or powershell.exe.
  static bool ConsoleCalled();
  // Attaches the parent's console when it is a command interpreter or when forced.
  static bool Connect(bool Force);
  // Writes Text and a line end to standard output, attaching first when needed.
  // Raises EInOutError when the write fails.
  static void QuickOutput(const std::wstring& Text);
  static void Disconnect();

  static bool ConsoleAttached;
};

}  // namespace lumo
