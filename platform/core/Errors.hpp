#pragma once
// The framework's error hierarchy. Messages are UTF-16, as the platform's are; what() gives
// a UTF-8 rendering for logs and test output.
#include <stdexcept>
#include <string>

#include "platform/core/TextEncoding.hpp"

namespace platform {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::wstring& message);
  const std::wstring& Message() const { return FMessage; }

 private:
  std::wstring FMessage;
};

// A file or console operation failed; Code is the system error code.
class EInOutError : public Exception {
 public:
  EInOutError(const std::wstring& message, unsigned long code) : Exception(message), Code(code) {}
  unsigned long Code;
};

// A system call failed; Code is the system error code.
class EOSError : public Exception {
 public:
  EOSError(const std::wstring& message, unsigned long code) : Exception(message), Code(code) {}
  unsigned long Code;
};

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

class EGraphicError : public Exception {
 public:
  using Exception::Exception;
};

// Text of a system error code, without the trailing line end (Windows only).
std::wstring SystemErrorMessage(unsigned long code);

}  // namespace platform
