#pragma once
// The application: COM and GDI+ start-up, the main thread's message loop and the main form.
//
//   Application->Initialize();
//   Application->CreateForm(MainWindow);   // the first form created becomes the main form
//   Application->Run();                    // until Terminate() (the main form's close) or WM_QUIT
//
// ProcessMessages empties the queue (hand-overs included) and returns, for long work on the
// main thread. Exceptions caught at a window procedure, a timer or a hand-over boundary
// (HandleCallbackException) go to HandleException, which gives them to OnException (or to the
// debugger output).
#include <windows.h>

#include <exception>
#include <functional>
#include <utility>

#include "platform/core/CallbackException.hpp"
#include "platform/core/Component.hpp"

namespace platform {

class TApplication : public TComponent {
  PLATFORM_CLASS(TApplication, TComponent)

 public:
  TApplication();
  ~TApplication() override;

  // Starts COM (apartment-threaded) and GDI+ and the main thread's hand-over window.
  void Initialize();
  void Run();
  // Ends Run (and any modal loop) by posting WM_QUIT.
  void Terminate();
  bool GetTerminated() const { return FTerminated; }
  void ProcessMessages();
  // One message, or when there is none: hand-overs, then sleep until a message comes.
  void HandleMessage();

  void HandleException(TObject* Sender);

  TComponent* GetMainForm() const { return FMainForm; }
  void SetMainForm(TComponent* Value) { FMainForm = Value; }
  // The form is made with this application as its owner and the further Arguments.
  template <typename T, typename... Arguments>
  void CreateForm(T*& Reference, Arguments&&... More) {
    Reference = new T(this, std::forward<Arguments>(More)...);
    if (!FMainForm) FMainForm = Reference;
    // A form runs its OnCreate once it is fully constructed.
    if constexpr (requires { Reference->AfterConstruction(); }) Reference->AfterConstruction();
  }
  // Run shows the main form before it starts handling messages.
  bool ShowMainForm = true;

  std::function<void(TObject* Sender, std::exception_ptr E)> OnException;
  // Sees every message before it is dispatched; Handled true drops it.
  std::function<void(MSG& Msg, bool& Handled)> OnMessage;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool ProcessMessage(MSG& Msg);
  bool FTerminated = false;
  bool FComInitialized = false;
  TComponent* FMainForm = nullptr;
};

extern TApplication* const Application;

}  // namespace platform
