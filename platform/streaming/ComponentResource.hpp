#pragma once
// Form descriptions compiled into the executable as RCDATA resources (Windows only; the rest
// of streaming is platform-free).
//
//   TUninstaller::TUninstaller(TComponent* AOwner) : FXForm(AOwner) {
//     ReadComponentRes(L"TUNINSTALLER", this);   // creates Button1 ..., sets the fields,
//   }                                            // binds OnClick = Button1Click
#include <windows.h>

#include <string>

#include "platform/core/Component.hpp"

namespace platform {

// An RCDATA resource of the program (or of Module), in the text form (UTF-8) or the binary
// one; EReadError when there is no such resource.
TComponent* ReadComponentRes(const std::wstring& ResName, TComponent* Instance, HMODULE Module = nullptr);

}  // namespace platform
