#pragma once
// The older library's registry object: the platform's one-call operations on full key
// locations such as "HKEY_CURRENT_USER\Software\Vendor", with every root name and its
// abbreviations in any letter case. A failure gives the operation's empty result and, by
// default, a message box; ErrorKind can silence it or turn it into a system error exception.
//
//   lumo::TWinRegistry registry;
//   std::wstring folder = registry.GetStringValue(L"HKCU\\Software\\Vendor", L"Folder");
#include <functional>

#include "platform/system/KeyLocationRegistry.hpp"

namespace lumo {

using platform::TRegistryError;
using platform::TRegistryMode;

// The message of an error value in a plain message box titled with the program's name; None
// shows nothing. The default reaction of both libraries' registry objects.
void ShowRegistryError(TRegistryError Error);

// An integer value of a platform object's open key as a signed 32-bit number (negative
// values come back unchanged); raises when it is missing or of another type.
inline int ReadIntegerValue(const platform::TRegistry& Registry, const std::wstring& Name) {
  return Registry.ReadInteger(Name);
}

enum class TRegistryErrorKind { Disabled, Receive, OperatingSystem };

using TRegistryOnError = std::function<void(TRegistryError AError)>;

class TWinRegistry : public platform::TKeyLocationRegistry {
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
