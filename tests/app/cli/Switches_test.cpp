// The one reading of the command line: each word a switch, a value or passed over, and what
// the run does with it.
#include "app/cli/Switches.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using K = TWordKind;

// Keeps the kinds alone, one for each word in the order given, so that a row can list them beside
// its words. The texts are compared separately through Texts().
std::vector<TWordKind> KindsOf(const TCommandLine& line) {
  std::vector<TWordKind> kinds;
  for (const TWord& w : line.Words) kinds.push_back(w.Kind);
  return kinds;
}

// A value follows its switch only when it is not another switch; otherwise the run refuses.
TEST(Switches, ValuesAreNeverSwitchesAndTheRunFollowsTheRecord) {
  // One command line and what must come of it. The kinds stand in the order of the words, so both
  // lists have the same length. An empty missing, report or log means that the record holds no
  // such text. These fields are filled independently of the run kind: a refused line can still
  // carry a log path.
  struct Case {
    const char* name;
    std::vector<std::wstring> words;
    std::vector<TWordKind> kinds;
    TRunKind run;
    std::wstring missing, report, log;
  };
  // Taken together, the rows fix which outcome wins: the help beats a refusal, a refusal beats the
  // listing, the listing beats the silent run, and the window is what remains. For example, -r
  // followed by -x.ini leaves -r without its value because the next word starts with a dash. That
  // word names no switch, so it is passed over, and the run is refused with -r as the missing
  // value. A plain word such as a trailing "silent" is passed over as well, but refuses nothing.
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
      {"the help over a missing value", {L"-log", L"-help"}, {K::Switch, K::Switch}, TRunKind::Help, L"-log", L"",
       L""},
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
      {"-json beside -list", {L"-JSON", L"-list"}, {K::Switch, K::Switch}, TRunKind::List, L"", L"", L""},
      {"-json without -list", {L"-silent", L"--json"}, {K::Switch, K::Switch}, TRunKind::Refused, L"", L"", L""},
      {"the help over -json alone", {L"-json", L"/?"}, {K::Switch, K::Switch}, TRunKind::Help, L"", L"", L""},
      {"a value that spells a switch stays a value",
       {L"-log", L"list", L"-r", L"silent"},
       {K::Switch, K::Value, K::Switch, K::Value},
       TRunKind::Window, L"", L"silent", L"list"},
      {"slashes read as dashes",
       {L"/r", L"x.ini", L"/keepappdata", L"/S"},
       {K::Switch, K::Value, K::Switch, K::Switch},
       TRunKind::Silent, L"", L"x.ini", L""},
      {"letter case and a doubled dash do not count",
       {L"--silent", L"-R", L"x.ini", L"-LIST", L"/Log", L"run.log", L"silent"},
       {K::Switch, K::Switch, K::Value, K::Switch, K::Switch, K::Value, K::PassedOver},
       TRunKind::List, L"", L"x.ini", L"run.log"},
      {"a misspelt switch refuses", {L"-slient", L"-r", L"x.ini"}, {K::PassedOver, K::Switch, K::Value},
       TRunKind::Refused, L"", L"x.ini", L""},
      {"the help over a misspelt switch", {L"-slient", L"/?"}, {K::PassedOver, K::Switch}, TRunKind::Help, L"", L"",
       L""},
  };
  for (const Case& c : cases) {
    // The rows share the checks below, so a failure needs the row's name to be found.
    SCOPED_TRACE(c.name);
    const TCommandLine line = ParseCommandLine(c.words);
    // The record must give back the words unchanged, including the empty ones, the misspelt ones
    // and those passed over, in their own letter case.
    EXPECT_EQ(line.Texts(), c.words);
    EXPECT_EQ(KindsOf(line), c.kinds);
    // The run kind is worked out from the finished record, so the position of -help or -list among
    // the words makes no difference.
    EXPECT_EQ(RunKindOf(line), c.run);
    EXPECT_EQ(line.MissingValue, c.missing);
    // With -r given twice, both paths are recorded as values, yet this must return the first,
    // one.ini.
    EXPECT_EQ(line.Value(TSwitch::Report), c.report);
    // In the row with a second, bare -log, a.log from the first one is still returned, while
    // MissingValue makes the run refuse.
    EXPECT_EQ(line.Value(TSwitch::Log), c.log);
  }
}

// The spelling test and the parser are asked about the same words, since a spelling known to one
// of them alone would make a caller's silent run open a window or be refused.
TEST(Switches, SilentSpellingsOfTheInstallerSuites) {
  for (const wchar_t* word : {L"-silent", L"/silent", L"--silent", L"-Silent", L"/SILENT", L"-sIlEnT", L"/S", L"/s", L"-S",
                              L"/VERYSILENT", L"/verysilent", L"/SUPPRESSMSGBOXES", L"/quiet", L"/QUIET", L"/q",
                              L"/Q", L"/qn", L"/QN"}) {
    // PrintToString puts the wide text in quotes and narrow characters, so that a failure shows
    // exactly which spelling it was.
    SCOPED_TRACE(testing::PrintToString(std::wstring(word)));
    EXPECT_TRUE(IsSilentSpelling(word));
    const TCommandLine line = ParseCommandLine({word});
    EXPECT_TRUE(line.Has(TSwitch::Silent));
    // The spelling must be enough by itself to choose the silent run, with no second switch beside
    // it.
    EXPECT_EQ(RunKindOf(line), TRunKind::Silent);
  }
  // Near misses: three dashes, no mark at all, a longer or a shortened word, a mark with nothing
  // after it, and the empty word. The test wants whole words, so "-si" does not pass as the start
  // of "-silent", nor "/qb" as a kind of "/q".
  for (const wchar_t* word : {L"---silent", L"silent", L"S", L"-silently", L"-si", L"/qb", L"/passive", L"-", L"/", L""})
    EXPECT_FALSE(IsSilentSpelling(word)) << testing::PrintToString(std::wstring(word));
}

// Every word written as a switch is one, in any letter case and with "-", "/" or "--", or it
// refuses the run; the help has the spellings other programs taught callers.
TEST(Switches, EveryWordWrittenAsASwitchIsOneOrRefuses) {
  struct Case {
    const wchar_t* word;
    TSwitch named;
  };
  for (const Case& c : {Case{L"-List", TSwitch::List}, Case{L"/LIST", TSwitch::List}, Case{L"--list", TSwitch::List},
                        Case{L"-KeepAppData", TSwitch::KeepAppData}, Case{L"/KEEPAPPDATA", TSwitch::KeepAppData},
                        Case{L"-?", TSwitch::Help}, Case{L"/?", TSwitch::Help}, Case{L"/h", TSwitch::Help},
                        Case{L"-H", TSwitch::Help}, Case{L"--help", TSwitch::Help}, Case{L"-HELP", TSwitch::Help},
                        Case{L"/norestart", TSwitch::NoRestart}, Case{L"/NoRestart", TSwitch::NoRestart},
                        Case{L"-AD", TSwitch::SelfDelete}, Case{L"/Start", TSwitch::Start},
                        Case{L"-CloseAfterFinish", TSwitch::CloseWhenFinished}}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.word)));
    const TSwitchInfo* info = SwitchNamed(c.word);
    // Stops the test here when the lookup finds nothing, because the next line reads through the
    // pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Switch, c.named);
    // The parser must agree with the lookup: a word that SwitchNamed knows may not be recorded as
    // unknown.
    EXPECT_TRUE(ParseCommandLine({c.word}).UnknownSwitch.empty());
  }
  // Each of these starts with a switch mark but names no switch, down to the bare marks and a
  // known name with one letter missing or one character added.
  for (const wchar_t* word : {L"-slient", L"---list", L"--", L"-", L"/", L"-??", L"-r2", L"/keepapdata", L"-x.ini"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(word)));
    EXPECT_EQ(SwitchNamed(word), nullptr);
    // The word stands between a good switch and another bad one. Without it and -bad the line
    // would run silently, so the refusal is shown to outweigh -silent, and -bad must not replace
    // the word as the one reported.
    const TCommandLine line = ParseCommandLine({L"-silent", word, L"-bad"});
    EXPECT_EQ(line.UnknownSwitch, word);  // the first one is named
    EXPECT_EQ(RunKindOf(line), TRunKind::Refused);
  }
  // Words that are not written as switches stay passed over, as deployment tools' extra words do.
  EXPECT_EQ(RunKindOf(ParseCommandLine({L"-silent", L"silent", L"x=1", L"C:\\a"})), TRunKind::Silent);
}

// The text shown to the user must follow the switch table row by row, so that a switch added there
// appears in the help without a second edit.
TEST(Switches, TheHelpTextIsBuiltFromTheTable) {
  const std::wstring help = BuildHelpText();
  // Lines of the help end in a lone carriage return, which the comparison below requires exactly.
  std::wstring expected = L"Available parameters:\r\r------------------------\r";
  for (const TSwitchInfo& info : kSwitchTable) expected += std::wstring(info.HelpLine) + L"\r";
  EXPECT_EQ(help, expected + kExitStatusHelpLine + L"\r");
  // The comparison above takes both sides from the same table and would accept a changed row. This
  // literal text holds the silent row to the spellings that callers are told about.
  EXPECT_NE(help.find(L"-silent (or /S, /SILENT, /VERYSILENT, /SUPPRESSMSGBOXES, /quiet, /q, /qn) -> Uninstalls"),
            std::wstring::npos);
  // The blanks around each number matter: without them " 1 " would also be found inside 1602 or
  // 1618, and a missing status 1 would go unnoticed.
  for (const wchar_t* status : {L" 0 ", L" 1 ", L" 2 ", L" 1602 ", L" 1618 ", L" 3010 "})
    EXPECT_NE(std::wstring(kExitStatusHelpLine).find(status), std::wstring::npos) << status;
  for (const TSwitchInfo& info : kSwitchTable) {
    // Comparing addresses shows that the lookup returns the table's own row. It also rules out two
    // rows for one switch, since the lookup could match just one of them.
    EXPECT_EQ(&SwitchInfo(info.Switch), &info);
    // The name in the table must itself be a spelling that the parser accepts. For a switch that
    // takes a value the value is missing here, but the word still counts as a switch.
    EXPECT_EQ(ParseCommandLine({info.Name}).Words.front().Kind, TWordKind::Switch) << testing::PrintToString(std::wstring(info.Name));
  }
}

}  // namespace
}  // namespace app
