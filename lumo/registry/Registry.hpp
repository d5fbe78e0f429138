#pragma once
// The older library's registry object: one-call operations on full key locations such as
// "HKEY_CURRENT_USER\Software\Vendor". A failure gives the operation's empty result and, by
// default, a message box; ErrorKind can silence it or turn it into a system error exception.
//
//   lumo::TWinRegistry registry;
//   std::wstring folder = registry.GetStringValue(L"HKCU\\Software\\Vendor", L"Folder");
#include <functional>

#include "lumo/registry/RegistryCore.hpp"

namespace lumo {

enum class TRegistryErrorKind { Disabled, Receive, OperatingSystem };

using TRegistryOnError = std::function<void(TRegistryError AError)>;

class TWinRegistry : public TRegistryCore {
 public:
  TWinRegistry();

  TRegistryError GetLastError() const { return FLastError; }
  TRegistryMode GetRegistryMode() const { return FRegistryMode; }
  void SetRegistryMode(TRegistryMode Value) { FRegistryMode = Value; }
  void SetNewRegistryMode(TRegistryMode AMode) { SetRegistryMode(AMode); }
  TRegistryErrorKind GetErrorKind() const { return FErrorKind; }
  void SetErrorKind(TRegistryErrorKind Value) { FErrorKind = Value; }

  // The default handler of errors of kind Receive: a message box with the error's text.
  void RegistryReceiveError(TRegistryError AError);

  // Errors of kind Receive; the object's own RegistryReceiveError at creation.
  TRegistryOnError OnRaiseError;

 protected:
  void HandleFailure(TRegistryError Error, unsigned long SystemError) override;

 private:
  TRegistryErrorKind FErrorKind = TRegistryErrorKind::Receive;
};

}  // namespace lumo
