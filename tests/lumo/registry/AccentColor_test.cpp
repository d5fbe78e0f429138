#include "lumo/registry/AccentColor.hpp"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using lumo::CAccentColor;
using lumo::ResolveAccentColor;
using namespace std::chrono_literals;

const wchar_t kDwmKey[] = L"Software\\Microsoft\\Windows\\DWM";

void WriteAccent(DWORD Value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kDwmKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, L"AccentColor", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&Value), sizeof Value);
  RegCloseKey(key);
}

void DeleteAccent() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kDwmKey, L"AccentColor"); }

// A clock the tests move by hand.
class AccentColor : public testing::Test {
 protected:
  void SetUp() override {
    lumo::SetAccentClock([] { return now_; });
  }
  void TearDown() override {
    lumo::SetAccentClock(nullptr);
    DeleteAccent();
  }
  static void Advance(std::chrono::seconds S) { now_ += S; }

  // Shared by the tests, as the accent state is; it only moves forward.
  static inline std::chrono::system_clock::time_point now_ = std::chrono::system_clock::time_point{} + 10s;
};

TEST_F(AccentColor, FirstCallReadsAndLaterOnesWaitThirtyWholeSeconds) {
  WriteAccent(0xFFD47800);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccent), 0xD47800u);
  // Brightness 110 lies inside the band: the adjusted colour is the same.
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccentAdjust), 0xD47800u);

  WriteAccent(0x00283C14);
  Advance(30s);
  now_ += 999ms;  // 30.999 s count as 30: no read
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccent), 0xD47800u);
  now_ += 1ms;  // 31
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccent), 0x283C14u);
  // Brightness 40: every channel lightened by 70.
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccentAdjust), 0x6E825Au);
}

TEST_F(AccentColor, LightAccentIsDarkenedIntoTheBand) {
  WriteAccent(0xFFE6E6E6);
  Advance(100s);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccent), 0xE6E6E6u);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccentAdjust), 0x9B9B9Bu);
}

TEST_F(AccentColor, MissingValueGivesTheDefaultBlue) {
  DeleteAccent();
  Advance(100s);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccent), 0xD77800u);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccentAdjust), 0xD77800u);
}

TEST_F(AccentColor, FixedKinds) {
  WriteAccent(0x00112233);
  Advance(100s);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acNone), 0xD47800u);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccentCustom), 0xC57517u);
}

TEST_F(AccentColor, AValueOfAnotherTypeKeepsTheDefault) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kDwmKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
  const wchar_t text[] = L"blue";
  RegSetValueExW(key, L"AccentColor", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  RegCloseKey(key);
  Advance(100s);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccent), 0xD77800u);
}

}  // namespace
