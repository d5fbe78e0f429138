#pragma once
// SHA-256 (FIPS 180-4) over a byte string, computed here rather than through the system's
// cryptography library: the run guard needs one short digest, and under Wine that library
// loads its whole TLS back end first, which costs a silent run a third of its start.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

using TSha256Digest = std::array<std::uint8_t, 32>;

TSha256Digest Sha256(const void* Data, std::size_t Size);
// Count bytes as lower-case hexadecimal, two digits a byte.
std::wstring HexText(const std::uint8_t* Bytes, std::size_t Count);

}  // namespace app
