#pragma once
// The uninstaller's command line, read in one pass into one record that start-up, the switch
// pass, the relocation, the dry run and the relayed copy all read. Each word is a switch, the
// value of the switch before it, or passed over; a switch that takes a value never takes
// another switch as its value.
#include <array>
#include <string>
#include <vector>

namespace app {

enum class TSwitch { Help, Silent, Start, CloseWhenFinished, KeepAppData, SelfDelete, Report, List, Log };

struct TSwitchInfo {
  TSwitch Switch;
  const wchar_t* Name;      // written with "-"; a leading "/" reads the same
  bool TakesValue;          // the next word is its value
  const wchar_t* HelpLine;  // its line of the help text; empty: the help text does not show it
};

// Every switch, in the order of the help text. The help lines keep the product's wording,
// which users and scripts already know, misspellings included.
// A new switch takes three files: its TSwitch value and row here; its handler in the switch
// pass (SwitchPass.cpp, whose switch over TSwitch does not compile without it); its line in
// the README's command line. What changes the kind of run goes in RunKindOf too.
inline constexpr auto kSwitchTable = std::to_array<TSwitchInfo>({
    {TSwitch::Help, L"-help", false, L"-help -> Shows this information"},
    {TSwitch::Silent, L"-silent", false, L"-silent -> Installs the program in the background with no GUI"},
    {TSwitch::Start, L"-start", false, L"-start -> Starts the instalation process after opening the program"},
    {TSwitch::CloseWhenFinished, L"-closeafterfinish", false,
     L"-closeafterfinish -> Close the installer after the installation is finnished"},
    {TSwitch::KeepAppData, L"-keepappdata", false, L"-keepappdata -> Set the install path"},
    {TSwitch::SelfDelete, L"-ad", false, L"-ad -> Auto-delete installer when closed"},
    {TSwitch::Report, L"-r", true, L"-r <filename> -> Load installer report"},
    {TSwitch::List, L"-list", false, L""},
    {TSwitch::Log, L"-log", true, L""},
});

const TSwitchInfo& SwitchInfo(TSwitch Switch);

// The help text: a heading, then each help line of the table, every line ended by a carriage
// return, and an empty last line.
std::wstring BuildHelpText();

// True when Word asks for a silent run: "-silent" in any letter case, or the silent switch of
// another installer suite ("-S", "-VERYSILENT", "-SUPPRESSMSGBOXES", "-quiet", "-q", "-qn"),
// likewise in any letter case. Words come with "/" already read as "-".
bool IsSilentSpelling(const std::wstring& Word);

enum class TWordKind { Switch, Value, PassedOver };

struct TWord {
  std::wstring Text;
  TWordKind Kind = TWordKind::PassedOver;
  TSwitch Switch = TSwitch::Help;  // the switch it is, or the one whose value it is
};

struct TCommandLine {
  std::vector<TWord> Words;  // every parameter, from the first to the last
  // The first switch that takes a value but is not followed by one ("-log"); empty when none.
  std::wstring MissingValue;

  bool Has(TSwitch Switch) const;
  // The value of the first occurrence of Switch; empty when Switch is not given.
  std::wstring Value(TSwitch Switch) const;
  std::vector<std::wstring> Texts() const;
};

// Words are the parameters as lumo::GetParameter gives them (a leading "/" read as "-").
// Switches are spelt exactly, but for the silent spellings. A value is the next word when it
// is not empty and does not begin with "-" or "/"; otherwise the switch misses its value.
TCommandLine ParseCommandLine(const std::vector<std::wstring>& Words);

// What a run does with its command line, before the report is looked at.
enum class TRunKind {
  Refused,  // a switch misses its value: nothing else happens
  Help,     // "-help" anywhere
  List,     // "-list" anywhere: nothing is removed, whatever else the line asks for
  Silent,   // the uninstall without a window
  Window,   // the wizard
};
TRunKind RunKindOf(const TCommandLine& CommandLine);

// This process's command line, parsed at the first call.
const TCommandLine& CommandLineSwitches();

}  // namespace app
