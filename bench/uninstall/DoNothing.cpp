// Start-up baseline of the uninstall benchmark: a GUI program built as the uninstaller is
// (static, GUI subsystem) that does nothing.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
