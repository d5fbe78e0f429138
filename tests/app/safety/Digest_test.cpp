/*
 * Checks the SHA-256 routine against fixed digests and, on Windows, against the system's own
 * implementation. The helpers turn a digest into lower-case hex text, so that a mismatch can be
 * read in the test output. The chosen lengths end a message at different places in the 64-byte
 * block, where padding is easiest to get wrong.
 */
#include <gtest/gtest.h>

#include <string>
#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#endif

#include "app/safety/Digest.hpp"

namespace {

std::string Hex(const app::TSha256Digest& Digest) {
  const std::wstring hex = app::HexText(Digest.data(), Digest.size());
  // Narrowing character by character loses nothing, since hex digits are plain ASCII.
  return std::string(hex.begin(), hex.end());
}

std::string Sha256Hex(const std::string& Text) { return Hex(app::Sha256(Text.data(), Text.size())); }

}  // namespace

// The published test vectors, and lengths around the block and padding boundaries.
TEST(Digest, Sha256OfTheStandardVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes plus the 0x80 byte and the 8-byte length make 65, one more than a block holds, so the
  // padding spills into a second block.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"),
            "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
  // One million bytes are exactly 15625 blocks, so the padding gets a block of its own.
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Digest, Sha256AroundThePaddingBoundaries) {
  // 55 + 1 + 8 = 64: the longest message that still fits in one block with its padding.
  EXPECT_EQ(Sha256Hex(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  EXPECT_EQ(Sha256Hex(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
  EXPECT_EQ(Sha256Hex(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

#ifdef _WIN32
// The run guard's name of a given application is the one that earlier versions, which asked
// the system's cryptography library, gave it: runs of both exclude each other.
TEST(Digest, Sha256AsTheSystemComputesIt) {
  const std::wstring text = L"BENCH APP\nC:\\PROGRAM FILES\\BENCH APP";
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  ASSERT_TRUE(BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)));
  app::TSha256Digest expected{};
  BCRYPT_HASH_HANDLE hash = nullptr;
  ASSERT_TRUE(BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)));
  // The cast is there because the call takes a non-const pointer, though it only reads the input.
  ASSERT_TRUE(BCRYPT_SUCCESS(BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(text.data())),
                                            static_cast<ULONG>(text.size() * sizeof(wchar_t)), 0)));
  ASSERT_TRUE(BCRYPT_SUCCESS(BCryptFinishHash(hash, expected.data(), static_cast<ULONG>(expected.size()), 0)));
  BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  // The size is in bytes: 36 characters of two bytes give 72. Passing the character count would
  // hash half the text.
  EXPECT_EQ(Hex(app::Sha256(text.data(), text.size() * sizeof(wchar_t))), Hex(expected));
}
#endif
