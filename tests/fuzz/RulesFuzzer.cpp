// libFuzzer target over the rules that judge outside input without the system: which folders
// may be removed, the placeholder expansion of paths, the split of a command line and the
// install report's value rules (its version and its booleans), and the reading of the
// uninstaller's command line. Each rule runs on every input,
// and the properties that callers rely on are checked; a broken property aborts, so the
// fuzzer reports it like a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/report/ReportValues.hpp"
#include "app/cli/Switches.hpp"
#include "app/safety/TargetSafety.hpp"
#include "lumo/foundation/PathExpansion.hpp"
#include "platform/system/CommandLine.hpp"
#include "platform/system/IntegerText.hpp"

namespace {

void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

// Two bytes make one UTF-16 unit, as a report written in UTF-16 gives them.
std::wstring Decode(const uint8_t* data, size_t size) {
  std::wstring text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  return text;
}

std::wstring AsciiUpper(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return text;
}

const app::TProtectedFolders& Protected() {
  static const app::TProtectedFolders folders{
      {L"C:\\Windows"},
      {L"C:\\Program Files", L"C:\\ProgramData", L"C:\\Users\\ann", L"C:\\Users\\ann\\AppData\\Roaming",
       L"C:\\Users\\ann\\Desktop", L"C:\\Users\\ann\\AppData\\Local\\Temp"},
      {L"C:\\Users"}};
  return folders;
}

void TargetRules(const std::wstring& path) {
  const bool safe = app::IsSafeTarget(path, Protected());
  app::IsPlainName(path);
  const bool literal = app::IsLiteralPath(path);
  // The file system does not tell case apart, and "/" separates as "\" does.
  Require(app::IsSafeTarget(AsciiUpper(path), Protected()) == safe, "safety ignores case");
  std::wstring backslashed = path;
  for (wchar_t& c : backslashed)
    if (c == L'/') c = L'\\';
  Require(app::IsSafeTarget(backslashed, Protected()) == safe, "safety ignores the kind of separator");
  Require(app::IsLiteralPath(backslashed) == literal, "literal paths ignore the kind of separator");
  // A trailing separator names the same folder; so does a doubled one.
  Require(app::IsSafeTarget(path + L"\\", Protected()) == safe || path.empty(), "a trailing separator changes nothing");
  // (unless the separators complete the long-path prefix "\\?\", which is no component)
  const auto prefixed = [](const std::wstring& p) { return p.rfind(L"\\\\?\\", 0) == 0; };
  if (prefixed(backslashed) == prefixed(backslashed + L"\\\\"))
    Require(app::IsLiteralPath(path + L"\\\\") == literal, "a doubled separator is allowed");
  // What lies inside a folder that may go may go too: no protected folder is inside it.
  if (safe) Require(app::IsSafeTarget(path + L"\\sub", Protected()), "inside a safe folder is safe");
  // What lies in a folder, by name, is within it, whatever the letter case.
  if (app::IsWithin(path, path)) {
    Require(app::IsWithin(path + L"\\x", path) && app::IsWithin(AsciiUpper(path), path), "a child is within its folder");
    if (path.back() != L'\\' && path.back() != L'/')
      Require(!app::IsWithin(path + L"x", path), "a longer name is no child");
  }
  // A parent step is never followed out of the folder.
  Require(!app::IsSafeTarget(path + L"\\..", Protected()), "a '..' component is refused");
  Require(!app::IsLiteralPath(path + L"\\..") && !app::IsLiteralPath(path + L"\\x."), "'..' and a dot end are not literal");
}

std::optional<std::wstring> Environment(const std::wstring& name) {
  if (lumo::AsciiLower(name) == L"temp") return L"C:\\Users\\ann\\AppData\\Local\\Temp";
  if (lumo::AsciiLower(name) == L"loop") return L"%LOOP%";  // a value is never expanded again
  if (lumo::AsciiLower(name) == L"empty") return L"";
  return std::nullopt;
}

void ExpansionRules(const std::wstring& text) {
  const auto none = [](const std::wstring&) { return std::optional<std::wstring>(); };
  Require(lumo::ExpandEnvironmentVarsWith(text, none) == text, "no variable, no change");
  const std::wstring expanded = lumo::ExpandEnvironmentVarsWith(text, Environment);
  // Each pair of "%" expands at most once, to a value of at most 34 characters.
  size_t percents = 0;
  for (wchar_t c : text) percents += c == L'%';
  Require(expanded.size() <= text.size() + percents * 34, "expansion is bounded");

  const std::vector<std::wstring> names{L"Desktop", L"Local AppData", L"Personal", L"X"};
  const auto read = [](const std::wstring& name) { return L"C:\\Users\\ann\\" + name; };
  const std::wstring shell = lumo::ExpandShellFoldersWith(text, names, read, lumo::AsciiLower);
  if (text.find(L"shell:") == std::wstring::npos) Require(shell == text, "no \"shell:\", no change");
  lumo::ExpandShellFoldersWith(text, names, [](const std::wstring&) { return L"shell:X"; }, lumo::AsciiLower);
}

bool NamesASwitch(const std::wstring& word) {
  if (word.empty() || (word.front() != L'-' && word.front() != L'/')) return false;
  std::wstring name = lumo::AsciiLower(word);
  name.front() = L'-';
  if (name.size() > 2 && name[1] == L'-') name.erase(0, 1);
  if (app::IsSilentSpelling(name) || name == L"-?" || name == L"-h") return true;
  for (const app::TSwitchInfo& info : app::kSwitchTable)
    if (name == info.Name) return true;
  return false;
}

void SwitchRules(const std::vector<std::wstring>& words) {
  const app::TCommandLine line = app::ParseCommandLine(words);
  Require(line.Texts() == words, "the record holds every word in order");
  for (std::size_t i = 0; i < line.Words.size(); ++i) {
    const app::TWord& word = line.Words[i];
    const bool takesValue = app::SwitchInfo(word.Switch).TakesValue;
    switch (word.Kind) {
      case app::TWordKind::Switch:
        Require(NamesASwitch(word.Text), "a switch is spelt as one");
        // Its value follows, or the run refuses.
        if (takesValue)
          Require((i + 1 < line.Words.size() && line.Words[i + 1].Kind == app::TWordKind::Value) ||
                      !line.MissingValue.empty(),
                  "a switch that takes a value has one, or the run refuses");
        break;
      case app::TWordKind::Value:
        Require(i > 0 && line.Words[i - 1].Kind == app::TWordKind::Switch && line.Words[i - 1].Switch == word.Switch &&
                    takesValue,
                "a value follows its own switch");
        Require(!word.Text.empty() && word.Text.front() != L'-' && word.Text.front() != L'/',
                "a value is never another switch");
        break;
      case app::TWordKind::PassedOver:
        Require(!NamesASwitch(word.Text), "no switch is passed over");
        Require(word.Text.empty() || (word.Text.front() != L'-' && word.Text.front() != L'/') ||
                    !line.UnknownSwitch.empty(),
                "a word written as a switch that names none refuses the run");
        break;
    }
  }
  const app::TRunKind kind = app::RunKindOf(line);
  const bool deletes = kind == app::TRunKind::Silent || kind == app::TRunKind::Window;
  Require(!(line.Has(app::TSwitch::List) && deletes), "no command line both lists and deletes");
  Require(line.MissingValue.empty() || kind == app::TRunKind::Refused || kind == app::TRunKind::Help,
          "a missing value refuses the run");
  Require(line.UnknownSwitch.empty() || !deletes, "an unknown switch deletes nothing");
  Require(!line.Has(app::TSwitch::Help) || kind == app::TRunKind::Help, "the help ends the run");
  // The relocated copy reads the same record from the quoted words it is given.
  std::wstring relayed;
  for (const std::wstring& word : words) relayed += L"\"" + word + L"\" ";
  const app::TCommandLine again = app::ParseCommandLine(platform::SplitCommandLine(relayed));
  Require(again.Texts() == line.Texts() && app::RunKindOf(again) == kind && again.MissingValue == line.MissingValue &&
              again.Value(app::TSwitch::Report) == line.Value(app::TSwitch::Report) &&
              again.Value(app::TSwitch::Log) == line.Value(app::TSwitch::Log),
          "the relayed copy reads the same command line");
}

void CommandLineRules(const std::wstring& line) {
  const std::vector<std::wstring> parts = platform::SplitCommandLine(line);
  std::wstring quoted;
  for (const std::wstring& part : parts) {
    Require(part.find(L'"') == std::wstring::npos, "quotes are dropped");
    quoted += L"\"" + part + L"\" ";
  }
  // What a restarted copy is given in quotes reaches it unchanged.
  Require(platform::SplitCommandLine(quoted) == parts, "quoted parameters survive a second split");
  SwitchRules(parts);
}

void ReportValueRules(const std::wstring& text) {
  app::IsKnownReportVersion(text);
  const bool flag = app::IsReportFlagSet(text);
  int value = 0;
  if (!platform::TryStrToInt(text, value)) return;
  // The number counts, not how it is written: "1", "0x1" and "+1" set a flag alike.
  int again = 0;
  const std::wstring decimal = std::to_wstring(value);
  Require(platform::TryStrToInt(decimal, again) && again == value, "decimal round trip");
  Require(app::IsReportFlagSet(decimal) == flag, "a flag depends on the number only");
  wchar_t hex[16];
  std::swprintf(hex, 16, L"0x%X", static_cast<unsigned>(value));
  Require(platform::TryStrToInt(hex, again) && again == value, "hexadecimal round trip");
  Require(app::IsReportFlagSet(hex) == flag, "a flag depends on the number only");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::wstring text = Decode(data, size);
  TargetRules(text);
  ExpansionRules(text);
  CommandLineRules(text);
  ReportValueRules(text);
  return 0;
}
