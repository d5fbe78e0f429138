#include "lumo/registry/AccentColor.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <functional>

namespace {

using lumo::CAccentColor;
using lumo::ResolveAccentColor;
using namespace std::chrono_literals;

const wchar_t kDwmKey[] = L"Software\\Microsoft\\Windows\\DWM";

// The value as the registry holds it: its type and its bytes.
void WriteValue(DWORD Type, const void* Data, DWORD Size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kDwmKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, L"AccentColor", 0, Type, static_cast<const BYTE*>(Data), Size);
  RegCloseKey(key);
}

void WriteAccent(DWORD Value) { WriteValue(REG_DWORD, &Value, sizeof Value); }
void WriteText(const wchar_t* Text) {
  WriteValue(REG_SZ, Text, static_cast<DWORD>((std::wcslen(Text) + 1) * sizeof(wchar_t)));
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

TEST_F(AccentColor, EachStoredValueGivesItsAccentAndAdjustedColour) {
  const struct {
    const char* what;
    std::function<void()> store;
    lumo::TColor accent, adjusted;
  } cases[] = {
      // Brightness 230: every channel darkened by 75 into the band.
      {"a light accent", [] { WriteAccent(0xFFE6E6E6); }, 0xE6E6E6, 0x9B9B9B},
      {"no value", [] { DeleteAccent(); }, 0xD77800, 0xD77800},
      {"a value of another type", [] { WriteText(L"blue"); }, 0xD77800, 0xD77800},
  };
  for (const auto& c : cases) {
    c.store();
    Advance(100s);
    EXPECT_EQ(lumo::ReadSystemAccentColor(), c.accent) << c.what;
    EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccent), c.accent) << c.what;
    EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccentAdjust), c.adjusted) << c.what;
  }
}

TEST_F(AccentColor, FixedKinds) {
  WriteAccent(0x00112233);
  Advance(100s);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acNone), 0xD47800u);
  EXPECT_EQ(ResolveAccentColor(CAccentColor::acAccentCustom), 0xC57517u);
}

}  // namespace
