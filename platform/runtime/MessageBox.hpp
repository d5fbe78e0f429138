#pragma once
// The platform's message box. A handler can take its place (tests, windowless runs), so
// that nothing waits for a click.
#include <functional>
#include <string>

#include "platform/core/Set.hpp"

namespace platform {

// The standard dialog buttons and the modal results they give.
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = Set<TMsgDlgBtn>;
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                       mrClose = 8, mrHelp = 9, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

// Flags and results are those of the system's MessageBox (MB_OK, IDOK, ...).
int ShowMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags);

using TMessageBoxHandler = std::function<int(const std::wstring& text, const std::wstring& caption, unsigned flags)>;
// Installs a handler for every later message box; returns the one it replaces. An empty handler restores the system's.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

}  // namespace platform
