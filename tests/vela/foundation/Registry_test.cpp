/*
 * Checks reads, writes and key handling through FXRegistry objects and the static calls of
 * FXQuickReg. Each test first makes its keys with a support object, then passes locations that
 * mostly start with a full root name. MessageCapture collects the error texts a call shows, so a
 * test can compare them or require that none came.
 */
#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "tests/support/RegistryTestSupport.hpp"
#include "vela/foundation/Registry.hpp"

using vela::FXQuickReg;
using vela::FXRegistry;
using vela::TRegistryError;
using vela::TRegistryMode;

TEST(FXRegistry, OnlyFullRootNamesAsWritten) {
  test::LocationKeys keys(L"VelaLocations", {L"HKLM", L"hkey_local_machine", L"HKEY_MACHINE"});
  const std::wstring& p = keys.Path;
  struct Case { std::wstring location; std::wstring marker; };
  const Case cases[] = {
      {L"HKEY_LOCAL_MACHINE\\" + p, L"HKLM"},
      {L"Computer\\HKEY_LOCAL_MACHINE\\" + p, L"HKLM"},
      {L"HKEY_CURRENT_USER\\" + p + L"\\", L"HKCU"},
      {L"HKLM\\" + p, L"relative"},
      {L"hkey_local_machine\\" + p, L"relative"},
      {L"HKEY_MACHINE\\" + p, L"relative"},
      {L"Computer\\HKLM\\" + p, L"relative"},
      {p, L"relative"},
  };
  FXRegistry registry;
  registry.SetDefaultHive(keys.Base());
  for (const auto& c : cases) EXPECT_EQ(registry.GetStringValue(c.location, L"Marker"), c.marker) << platform::ToUtf8(c.location);
  EXPECT_TRUE(registry.KeyExists(L"HKEY_CLASSES_ROOT\\exefile"));
  EXPECT_FALSE(registry.KeyExists(L"HKCR\\exefile"));
}

TEST(FXRegistry, ShowsEveryFailureAtOnce) {
  test::TestKey key(HKEY_CURRENT_USER, L"VelaErrors");
  key.Open().WriteInteger(L"Number", 7);
  const std::wstring location = L"HKEY_CURRENT_USER\\" + key.Path();
  test::MessageCapture messages;
  FXRegistry registry;
  EXPECT_TRUE(registry.GetErrorMessage());
  EXPECT_EQ(registry.GetRegistryMode(), TRegistryMode::rmUnloaded);
  // Number holds an integer, so reading it as a string gives an empty text and the first message;
  // the write below a missing key gives the second. GetLastError is still reNone after both.
  EXPECT_EQ(registry.GetStringValue(location, L"Number"), L"");
  registry.WriteStringValue(location + L"\\Missing", L"Text", L"x");
  EXPECT_EQ(messages.Texts, (std::vector<std::wstring>{test::kReadErrorText, test::kAccessDeniedText}));
  EXPECT_EQ(registry.GetLastError(), TRegistryError::reNone);
  EXPECT_EQ(vela::ReadIntegerValue(key.Open(), L"Number"), 7);
}

TEST(FXQuickReg, OneCallEach) {
  test::TestKey key(HKEY_CURRENT_USER, L"VelaQuick");
  key.Open().WriteString(L"Name", L"value");
  const std::wstring location = L"HKEY_CURRENT_USER\\" + key.Path();
  test::MessageCapture messages;

  EXPECT_EQ(FXQuickReg::GetStringValue(location, L"Name"), L"value");
  EXPECT_TRUE(FXQuickReg::GetValueExists(location, L"Name"));
  EXPECT_TRUE(FXQuickReg::DeleteValue(location, L"Name"));
  EXPECT_FALSE(FXQuickReg::GetValueExists(location, L"Name"));

  // The steps build on each other: the rename needs Made, the delete needs Renamed.
  EXPECT_TRUE(FXQuickReg::CreateKey(location + L"\\Made"));
  EXPECT_TRUE(FXQuickReg::RenameKey(location + L"\\Made", L"Renamed"));
  EXPECT_FALSE(FXQuickReg::KeyExists(location + L"\\Made"));
  EXPECT_TRUE(FXQuickReg::KeyExists(location + L"\\Renamed"));
  EXPECT_TRUE(FXQuickReg::DeleteKey(location + L"\\Renamed"));
  EXPECT_FALSE(key.Exists(L"Renamed"));
  EXPECT_TRUE(messages.Texts.empty());
}
