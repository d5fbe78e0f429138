#pragma once
// The uninstaller's command line, read in one pass into one record that start-up, the switch
// pass, the relocation, the dry run and the relayed copy all read. Each word is a switch, the
// value of the switch before it, or passed over; a switch that takes a value never takes
// another switch as its value.
#include <array>
#include <string>
#include <vector>

namespace app {

enum class TSwitch {
  Help,
  Silent,
  Start,
  CloseWhenFinished,
  KeepAppData,
  SelfDelete,
  Report,
  List,
  Json,
  Log,
  NoRestart,
};

struct TSwitchInfo {
  TSwitch Switch;
  const wchar_t* Name;      // in lower case, written with "-"; "/" and "--" read the same
  bool TakesValue;          // the next word is its value
  const wchar_t* HelpLine;  // its line of the help text
};

// Every switch, in the order of the help text.
// A new switch takes three files: its TSwitch value and row here; its handler in the switch
// pass (SwitchPass.cpp, whose switch over TSwitch does not compile without it); its line in
// the README's command line. What changes the kind of run goes in RunKindOf too.
inline constexpr auto kSwitchTable = std::to_array<TSwitchInfo>({
    {TSwitch::Help, L"-help", false, L"-help, -?, /? -> Shows this information and ends"},
    {TSwitch::Silent, L"-silent", false,
     L"-silent (or /S, /SILENT, /VERYSILENT, /SUPPRESSMSGBOXES, /quiet, /q, /qn) -> Uninstalls the program "
     L"without a window, reporting to the console"},
    {TSwitch::Start, L"-start", false, L"-start -> Starts the uninstall as soon as the window opens"},
    {TSwitch::CloseWhenFinished, L"-closeafterfinish", false,
     L"-closeafterfinish -> Closes the window when the uninstall has finished"},
    {TSwitch::KeepAppData, L"-keepappdata", false, L"-keepappdata -> Keeps the program's data folder"},
    {TSwitch::SelfDelete, L"-ad", false, L"-ad -> Deletes this uninstaller when it has ended"},
    {TSwitch::Report, L"-r", true, L"-r <filename> -> Uses this install report"},
    {TSwitch::List, L"-list", false, L"-list -> Lists what an uninstall would remove, and removes nothing"},
    {TSwitch::Json, L"-json", false,
     L"-json -> With -list: writes the listing as one JSON document (UTF-8) on standard output, and nothing else"},
    {TSwitch::Log, L"-log", true, L"-log <filename> -> Appends a line for each action to this file"},
    {TSwitch::NoRestart, L"-norestart", false,
     L"/norestart -> Accepted for deployment tools: the uninstaller never restarts Windows"},
});

// The help's last switch-like line: what the exit status says.
inline constexpr wchar_t kExitStatusHelpLine[] =
    L"Exit status -> 0 uninstalled, 1 a step failed, 2 refused at start-up, 1602 cancelled, "
    L"1618 another uninstall is running, 3010 uninstalled, some files go when Windows restarts";

const TSwitchInfo& SwitchInfo(TSwitch Switch);

// The help text: a heading, then each help line of the table and the exit statuses, every
// line ended by a carriage return, and an empty last line.
std::wstring BuildHelpText();

// The switch that Word names, or null. Switches are matched without regard to letter case and
// may begin with "-", "/" or "--"; "-?" and "-h" name the help, and the silent switches of the
// other installer suites ("/S", "/VERYSILENT", "/SUPPRESSMSGBOXES", "/quiet", "/q", "/qn") name
// "-silent".
const TSwitchInfo* SwitchNamed(const std::wstring& Word);

// True when Word asks for a silent run: "-silent" or the silent switch of another installer
// suite, in any letter case.
bool IsSilentSpelling(const std::wstring& Word);

// True when Word is written as a switch: it begins with "-" or "/". Such a word that names no
// switch refuses the run: a misspelt "-list" must not uninstall.
bool LooksLikeSwitch(const std::wstring& Word);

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
  // The first word written as a switch that names none ("-slient"); empty when none.
  std::wstring UnknownSwitch;
  // A switch that means something only beside another, given without it ("-json" without
  // "-list"); empty when none.
  std::wstring WithoutItsPartner;

  bool Has(TSwitch Switch) const;
  // The value of the first occurrence of Switch; empty when Switch is not given.
  std::wstring Value(TSwitch Switch) const;
  std::vector<std::wstring> Texts() const;
  // Why the line is refused ("-log needs a file name", "Unknown switch ..."); empty when it is not.
  std::wstring Refusal() const;
};

// Words are the parameters as lumo::GetParameter gives them (a leading "/" read as "-").
// A value is the next word when it is not empty and does not begin with "-" or "/"; otherwise
// the switch misses its value.
TCommandLine ParseCommandLine(const std::vector<std::wstring>& Words);

// What a run does with its command line, before the report is looked at.
enum class TRunKind {
  Help,     // the help anywhere, whatever else the line holds: nothing else happens
  Refused,  // a switch misses its value, a word names no switch, or "-json" stands without
            // "-list": nothing else happens
  List,     // "-list" anywhere: nothing is removed, whatever else the line asks for
  Silent,   // the uninstall without a window
  Window,   // the wizard
};
TRunKind RunKindOf(const TCommandLine& CommandLine);

// This process's command line, parsed at the first call.
const TCommandLine& CommandLineSwitches();

}  // namespace app
