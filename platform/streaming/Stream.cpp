/*
 * Turns short reads and writes into exceptions, and keeps a memory stream in a string that grows
 * as it is written.
 */
#include "platform/streaming/Stream.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

EReadError::EReadError(const std::wstring& Message, int LineNumber)
    : EStreamError(LineNumber > 0 ? L"Line " + std::to_wstring(LineNumber) + L": " + Message : Message),
      Line(LineNumber) {}

void TStream::ReadBuffer(void* Buffer, std::size_t Count) {
  if (Read(Buffer, Count) != Count) throw EReadError(L"Stream read error", 0);
}

void TStream::WriteBuffer(const void* Buffer, std::size_t Count) {
  if (Write(Buffer, Count) != Count) throw EStreamError(L"Stream write error");
}

std::size_t TMemoryStream::Read(void* Buffer, std::size_t Count) {
  // The inner min keeps the subtraction from wrapping when the position lies past the end: 3 bytes
  // at position 5 give 0.
  const std::size_t n = std::min(Count, FBytes.size() - std::min(FPosition, FBytes.size()));
  if (n) std::memcpy(Buffer, FBytes.data() + FPosition, n);
  FPosition += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* Buffer, std::size_t Count) {
  // Grows only when the write passes the end; a gap left by SetPosition is filled with zeros.
  if (FPosition + Count > FBytes.size()) FBytes.resize(FPosition + Count);
  if (Count) std::memcpy(FBytes.data() + FPosition, Buffer, Count);
  FPosition += Count;
  return Count;
}

void TMemoryStream::SetPosition(std::uint64_t Value) { FPosition = static_cast<std::size_t>(Value); }

}  // namespace platform
