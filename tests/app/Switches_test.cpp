// The one reading of the command line: each word a switch, a value or passed over, and what
// the run does with it.
#include "app/Switches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using K = TWordKind;

// Keeps the kinds in word order, so one comparison checks both how many words came out and how
// each was read.
std::vector<TWordKind> KindsOf(const TCommandLine& line) {
  std::vector<TWordKind> kinds;
  for (const TWord& w : line.Words) kinds.push_back(w.Kind);
  return kinds;
}

// A value follows its switch only when it is not another switch; otherwise the run refuses.
TEST(Switches, ValuesAreNeverSwitchesAndTheRunFollowsTheRecord) {
  // Kinds holds one entry per word. Missing is the switch a refused run names, and an empty report
  // or log means that switch took no value.
  struct Case {
    const char* name;
    std::vector<std::wstring> words;
    std::vector<TWordKind> kinds;
    TRunKind run;
    std::wstring missing, report, log;
  };
  // The rows fix a precedence: a missing value refuses even beside -help, then -help beats -list,
  // -list beats -silent, and the window is what remains. A word that starts with a dash is no
  // value even when it is no switch: in "-r -x.ini" the second word is passed over and -r is
  // missing. An empty word is passed over too, and the -silent after it stays a switch.
  const std::vector<Case> cases = {
      {"none", {}, {}, TRunKind::Window, L"", L"", L""},
      {"report and silent",
       {L"-silent", L"-r", L"C:\\a b\\report.ini"},
       {K::Switch, K::Switch, K::Value},
       TRunKind::Silent, L"", L"C:\\a b\\report.ini", L""},
      {"the first -r counts",
       {L"-r", L"one.ini", L"-r", L"two.ini"},
       {K::Switch, K::Value, K::Switch, K::Value},
       TRunKind::Window, L"", L"one.ini", L""},
      {"-silent -log -list", {L"-silent", L"-log", L"-list"}, {K::Switch, K::Switch, K::Switch}, TRunKind::Refused,
       L"-log", L"", L""},
      {"-log -silent", {L"-log", L"-silent"}, {K::Switch, K::Switch}, TRunKind::Refused, L"-log", L"", L""},
      {"-log -help", {L"-log", L"-help"}, {K::Switch, K::Switch}, TRunKind::Refused, L"-log", L"", L""},
      {"-r -silent", {L"-r", L"-silent"}, {K::Switch, K::Switch}, TRunKind::Refused, L"-r", L"", L""},
      {"-r /silent", {L"-r", L"/silent"}, {K::Switch, K::Switch}, TRunKind::Refused, L"-r", L"", L""},
      {"-r naming a dash word", {L"-r", L"-x.ini"}, {K::Switch, K::PassedOver}, TRunKind::Refused, L"-r", L"", L""},
      {"-r as the last word", {L"-start", L"-r"}, {K::Switch, K::Switch}, TRunKind::Refused, L"-r", L"", L""},
      {"-r with an empty value", {L"-r", L"", L"-silent"}, {K::Switch, K::PassedOver, K::Switch}, TRunKind::Refused,
       L"-r", L"", L""},
      {"the first missing value is named",
       {L"-log", L"-r"},
       {K::Switch, K::Switch},
       TRunKind::Refused, L"-log", L"", L""},
      {"a later -log without its value", {L"-log", L"a.log", L"-silent", L"-log"},
       {K::Switch, K::Value, K::Switch, K::Switch}, TRunKind::Refused, L"-log", L"", L"a.log"},
      {"-list anywhere lists",
       {L"-silent", L"-log", L"run.log", L"-keepappdata", L"-list"},
       {K::Switch, K::Switch, K::Value, K::Switch, K::Switch},
       TRunKind::List, L"", L"", L"run.log"},
      {"-help over -list and -silent", {L"-list", L"-silent", L"-help"}, {K::Switch, K::Switch, K::Switch},
       TRunKind::Help, L"", L"", L""},
      {"a value that spells a switch stays a value",
       {L"-log", L"list", L"-r", L"silent"},
       {K::Switch, K::Value, K::Switch, K::Value},
       TRunKind::Window, L"", L"silent", L"list"},
      {"slashes read as dashes",
       {L"/r", L"x.ini", L"/keepappdata", L"/S"},
       {K::Switch, K::Value, K::Switch, K::Switch},
       TRunKind::Silent, L"", L"x.ini", L""},
      {"other spellings are passed over",
       {L"--silent", L"-R", L"x.ini", L"-LIST", L"-Log", L"-Help", L"silent"},
       {K::PassedOver, K::PassedOver, K::PassedOver, K::PassedOver, K::PassedOver, K::PassedOver, K::PassedOver},
       TRunKind::Window, L"", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TCommandLine line = ParseCommandLine(c.words);
    // Passed-over and empty words must come back as well, unchanged and in their places.
    EXPECT_EQ(line.Texts(), c.words);
    EXPECT_EQ(KindsOf(line), c.kinds);
    EXPECT_EQ(RunKindOf(line), c.run);
    EXPECT_EQ(line.MissingValue, c.missing);
    // With "-r one.ini -r two.ini" both file names are of kind Value, but the first is the one
    // returned.
    EXPECT_EQ(line.Value(TSwitch::Report), c.report);
    EXPECT_EQ(line.Value(TSwitch::Log), c.log);
  }
}

// Case is ignored for these spellings alone: -sIlEnT is accepted here, while -R, -LIST and -Log
// are passed over in the table above.
TEST(Switches, SilentSpellingsOfTheInstallerSuites) {
  for (const wchar_t* word : {L"-silent", L"/silent", L"-Silent", L"/SILENT", L"-sIlEnT", L"/S", L"/s", L"-S",
                              L"/VERYSILENT", L"/verysilent", L"/SUPPRESSMSGBOXES", L"/quiet", L"/QUIET", L"/q",
                              L"/Q", L"/qn", L"/QN"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(word)));
    EXPECT_TRUE(IsSilentSpelling(word));
    const TCommandLine line = ParseCommandLine({word});
    EXPECT_TRUE(line.Has(TSwitch::Silent));
    EXPECT_EQ(RunKindOf(line), TRunKind::Silent);
  }
  // The whole word has to match, so -silently and -si fail, as do two dashes or none. In Windows
  // Installer /qb and /passive still show progress, so they do not count as silent. The last three
  // leave no name after the prefix, or have no prefix at all.
  for (const wchar_t* word : {L"--silent", L"silent", L"S", L"-silently", L"-si", L"/qb", L"/passive", L"-", L"/", L""})
    EXPECT_FALSE(IsSilentSpelling(word)) << testing::PrintToString(std::wstring(word));
}

TEST(Switches, TheHelpTextIsBuiltFromTheTableAsItStands) {
  // Compared as one string, so line order, wording and the lone carriage return ending each line
  // all count. The parser knows -log and -list, yet neither has a line here.
  EXPECT_EQ(BuildHelpText(),
            L"Avalabile Parameters:\r"
            L"\r"
            L"------------------------\r"
            L"-help -> Shows this information\r"
            L"-silent -> Installs the program in the background with no GUI\r"
            L"-start -> Starts the instalation process after opening the program\r"
            L"-closeafterfinish -> Close the installer after the installation is finnished\r"
            L"-keepappdata -> Set the install path\r"
            L"-ad -> Auto-delete installer when closed\r"
            L"-r <filename> -> Load installer report\r");
  for (const TSwitchInfo& info : kSwitchTable) {
    // Comparing addresses demands the table's own entry, not an equal copy, which is why the loop
    // takes a reference. Two entries sharing one Switch would fail here, since one lookup cannot
    // return both.
    EXPECT_EQ(&SwitchInfo(info.Switch), &info);
    // Each name must parse exactly as the table spells it. A switch that wants a value, such as
    // -r, is still of kind Switch when it stands alone, though that run would be refused.
    EXPECT_EQ(ParseCommandLine({info.Name}).Words.front().Kind, TWordKind::Switch) << testing::PrintToString(std::wstring(info.Name));
  }
}

}  // namespace
}  // namespace app
