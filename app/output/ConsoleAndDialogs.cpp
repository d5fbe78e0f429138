// The console channel and the message dialog.
#include "app/output/ConsoleAndDialogs.hpp"

#include <windows.h>

#include "lumo/foundation/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/ui/Application.hpp"
#include "vela/forms/Dialogs.hpp"

namespace app {

namespace {

bool DialogsOnConsole = false;
bool Relayed = false;
std::function<void(const std::wstring&)> Capture;

}  // namespace

void ShowDialogsOnConsole() { DialogsOnConsole = true; }
void RelayConsole() { Relayed = true; }
void CaptureConsoleLines(std::function<void(const std::wstring&)> Sink) { Capture = std::move(Sink); }

bool ConsoleListens() {
  // A relocated copy writes to the console of the process that it took over from; a caller
  // that captures the output through a pipe or a file gets the lines whoever it is. The
  // output's type is one question to the system; the caller's name needs its process opened
  // and its memory read, so it is asked last.
  return Relayed || lumo::sysconsole::OutputRedirected() || lumo::sysconsole::ConsoleCalled();
}

void ConsoleWrite(const std::wstring& Text) {
  if (Capture) {
    Capture(Text);
    return;
  }
  if (!ConsoleListens()) return;
  try {
    lumo::sysconsole::QuickOutput(Text);
  } catch (const platform::EInOutError&) {
    // A caller that closed its end of the console gets no text; the exit status still tells.
  }
}

platform::TModalResult ShowDialog(const std::wstring& Title, const std::wstring& Text,
                                  platform::TMsgDlgButtons Buttons) {
  if (DialogsOnConsole) {
    ConsoleWrite(L"<!> " + Text);
    return platform::mrOk;
  }
  vela::FXDialog dialog;
  dialog.SetTitle(Title);
  dialog.SetText(Text);
  dialog.SetButtons(Buttons);
  // Over the main window once it is up; the dialogs of start-up have no parent.
  if (auto* main = dynamic_cast<platform::TCustomForm*>(platform::Application->GetMainForm());
      main && main->GetVisible())
    dialog.SetParentForm(main);
  return dialog.Execute();
}

}  // namespace app
