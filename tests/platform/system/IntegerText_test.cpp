/*
 * Runs a table of texts through the integer parser, checking the success flag for each and the
 * number only where success is expected.
 */
#include <gtest/gtest.h>

#include "platform/system/IntegerText.hpp"

using platform::TryStrToInt;

TEST(TryStrToInt, DecimalAndHexadecimal) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int value;
  };
  // Decimals must fit a signed int, while hexadecimal may fill all 32 bits: 0xFFFFFFFF gives -1,
  // but 0x100000000 fails. The lowest int is spelled -2147483647 - 1 because 2147483648 does not
  // fit an int literal.
  const Case cases[] = {{L"1", true, 1},        {L"0", true, 0},          {L"0x1", true, 1},
                        {L"0X1f", true, 31},    {L"$10", true, 16},       {L"-5", true, -5},
                        {L"0xFFFFFFFF", true, -1}, {L"true", false, 0},   {L"", false, 0},
                        {L"1 2", false, 0},     {L"0x", false, 0},        {L"99999999999", false, 0},
                        {L"2147483647", true, 2147483647}, {L"-2147483648", true, -2147483647 - 1},
                        {L"2147483648", false, 0}, {L"-0x1", true, -1},  {L"0x100000000", false, 0},
                        {L"0x\xFF21", false, 0},  {L"\xFF11", false, 0}};  // full-width letters and digits
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}
