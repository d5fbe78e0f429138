/*
 * Runs the main thread's message loop around one global TApplication. Initialize comes first, then
 * Run repeats HandleMessage until ProcessMessage meets WM_QUIT and sets FTerminated. Work handed
 * over from other threads runs through CheckSynchronize when the queue is empty.
 */
#include "platform/ui/Application.hpp"

#include <objbase.h>

#include "platform/core/ClassBuilder.hpp"
#include "platform/ui/Control.hpp"
#include "platform/graphics/GdiPlus.hpp"
#include "platform/core/CallbackException.hpp"
#include "platform/runtime/Thread.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TApplication) {}

namespace {
TApplication TheApplication;
}
TApplication* const Application = &TheApplication;

// Exceptions caught at every callback boundary, the lower parts' too, reach HandleException.
TApplication::TApplication() : TComponent(nullptr) {
  SetCallbackExceptionHandler([] { Application->HandleException(nullptr); });
}

TApplication::~TApplication() {
  SetCallbackExceptionHandler(nullptr);
  // Owned components are destroyed here, while this object is still a whole TApplication and COM
  // is still running.
  DestroyComponents();
  if (FComInitialized) CoUninitialize();
}

void TApplication::Initialize() {
  // S_FALSE, COM already started on this thread, counts as success as well and needs its own
  // CoUninitialize.
  if (!FComInitialized) FComInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  EnsureGdiPlus();
  InitSynchronize();
}

void TApplication::Run() {
  InitSynchronize();
  FTerminated = false;
  if (auto* form = dynamic_cast<TControl*>(FMainForm); form && ShowMainForm) form->Show();
  while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() { PostQuitMessage(0); }

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) {
    try {
      OnMessage(Msg, handled);
    } catch (...) {
      HandleException(this);
    }
  }
  if (!handled) {
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
  CheckSynchronize();
}

void TApplication::HandleMessage() {
  MSG msg;
  // Hand-overs wait until no message is left, and the thread sleeps only if there were none of
  // those either.
  if (ProcessMessage(msg)) return;
  // A hand-over queued after this posts a message, so WaitMessage cannot miss it.
  if (!CheckSynchronize()) WaitMessage();
}

void TApplication::HandleException(TObject* Sender) {
  // Taken first, so that if OnException itself throws, the original exception is the one reported.
  const std::exception_ptr e = std::current_exception();
  if (OnException) {
    try {
      OnException(Sender, e);
      return;
    } catch (...) {
    }
  }
  ReportUnhandledException(e);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

}  // namespace platform
