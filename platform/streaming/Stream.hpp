#pragma once
// Byte streams for the binary component format: the abstract stream and the one over memory.
//
//   TMemoryStream s;
//   WriteComponent(s, *item);              // platform/streaming/Streaming.hpp
//   s.SetPosition(0);
//   ReadComponent(s, other);               // leaves s right after the record
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Errors.hpp"

namespace platform {

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// A description or stream that cannot be read; Line is its line in a text form (0 otherwise).
class EReadError : public EStreamError {
 public:
  EReadError(const std::wstring& Message, int LineNumber);
  int Line;
};

class TStream {
 public:
  virtual ~TStream() = default;
  virtual std::size_t Read(void* Buffer, std::size_t Count) = 0;
  virtual std::size_t Write(const void* Buffer, std::size_t Count) = 0;
  virtual std::uint64_t GetPosition() const = 0;
  virtual void SetPosition(std::uint64_t Value) = 0;
  virtual std::uint64_t GetSize() const = 0;

  // All of Count or EReadError / EStreamError.
  void ReadBuffer(void* Buffer, std::size_t Count);
  void WriteBuffer(const void* Buffer, std::size_t Count);
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string Bytes) : FBytes(std::move(Bytes)) {}

  std::size_t Read(void* Buffer, std::size_t Count) override;
  std::size_t Write(const void* Buffer, std::size_t Count) override;
  std::uint64_t GetPosition() const override { return FPosition; }
  void SetPosition(std::uint64_t Value) override;
  std::uint64_t GetSize() const override { return FBytes.size(); }

  const std::string& GetBytes() const { return FBytes; }

 private:
  std::string FBytes;
  std::size_t FPosition = 0;
};

}  // namespace platform
