/*
 * Turns the words of a command line into one record and decides from it what kind of run follows.
 * ParseCommandLine looks each word up through SwitchNamed, binds a value to the switch before it
 * and notes the first problem of each sort. Refusal turns those notes into a message, and
 * RunKindOf weighs that message against the switches present. The lookup and the help text read
 * the same table, so a row added there reaches both.
 */
#include "app/cli/Switches.hpp"

#include <algorithm>

#include "lumo/foundation/PathExpansion.hpp"

namespace app {

namespace {

// The word as the table spells a switch: one leading "-" (for "/", "-" or "--"), lower case.
std::wstring Normalised(const std::wstring& word) {
  std::wstring text = word;
  if (!text.empty() && text.front() == L'/') text.front() = L'-';
  // The slash is already a dash here, so "/list", "--list" and "-LIST" all end as "-list". The
  // length test leaves a bare "--" as it is.
  if (text.size() > 2 && text.starts_with(L"--")) text.erase(0, 1);
  return lumo::AsciiLower(text);
}

bool CanBeValue(const std::wstring& word) { return !word.empty() && word.front() != L'-' && word.front() != L'/'; }

}  // namespace

// Each TSwitch value needs a row in the table, because the search result is dereferenced without a
// test for the end.
const TSwitchInfo& SwitchInfo(TSwitch Switch) {
  return *std::find_if(kSwitchTable.begin(), kSwitchTable.end(),
                       [&](const TSwitchInfo& info) { return info.Switch == Switch; });
}

std::wstring BuildHelpText() {
  std::wstring text = L"Available parameters:\r\r------------------------\r";
  for (const TSwitchInfo& info : kSwitchTable) text += std::wstring(info.HelpLine) + L'\r';
  return text + kExitStatusHelpLine + L"\r";
}

const TSwitchInfo* SwitchNamed(const std::wstring& Word) {
  if (!LooksLikeSwitch(Word)) return nullptr;
  const std::wstring name = Normalised(Word);
  // The other spellings are tried before the table, which holds a single name for each switch.
  if (IsSilentSpelling(name)) return &SwitchInfo(TSwitch::Silent);
  if (name == L"-?" || name == L"-h") return &SwitchInfo(TSwitch::Help);
  for (const TSwitchInfo& info : kSwitchTable)
    if (name == info.Name) return &info;
  return nullptr;
}

bool IsSilentSpelling(const std::wstring& Word) {
  static const wchar_t* const spellings[] = {L"-silent", L"-s",  L"-verysilent", L"-suppressmsgboxes",
                                             L"-quiet",  L"-q", L"-qn"};
  const std::wstring name = Normalised(Word);
  return LooksLikeSwitch(Word) &&
         std::any_of(std::begin(spellings), std::end(spellings), [&](const wchar_t* s) { return name == s; });
}

bool LooksLikeSwitch(const std::wstring& Word) { return !Word.empty() && (Word.front() == L'-' || Word.front() == L'/'); }

bool TCommandLine::Has(TSwitch Switch) const {
  return std::any_of(Words.begin(), Words.end(),
                     [&](const TWord& w) { return w.Kind == TWordKind::Switch && w.Switch == Switch; });
}

std::wstring TCommandLine::Value(TSwitch Switch) const {
  // Stops one word early, since a switch in last place has nothing after it. The first occurrence
  // decides: "-log -log a.txt" gives an empty value.
  for (std::size_t i = 0; i + 1 < Words.size(); ++i)
    if (Words[i].Kind == TWordKind::Switch && Words[i].Switch == Switch)
      return Words[i + 1].Kind == TWordKind::Value ? Words[i + 1].Text : std::wstring();
  return {};
}

std::vector<std::wstring> TCommandLine::Texts() const {
  std::vector<std::wstring> texts;
  for (const TWord& w : Words) texts.push_back(w.Text);
  return texts;
}

TCommandLine ParseCommandLine(const std::vector<std::wstring>& Words) {
  TCommandLine line;
  for (std::size_t i = 0; i < Words.size(); ++i) {
    TWord word{Words[i]};
    const TSwitchInfo* info = SwitchNamed(word.Text);
    if (info) {
      word.Kind = TWordKind::Switch;
      word.Switch = info->Switch;
    }
    else if (LooksLikeSwitch(word.Text) && line.UnknownSwitch.empty())
      line.UnknownSwitch = word.Text;
    line.Words.push_back(word);
    if (!info || !info->TakesValue) continue;
    if (i + 1 < Words.size() && CanBeValue(Words[i + 1])) {
      // Advancing i here keeps the value from being read again as a word of its own.
      line.Words.push_back({Words[++i], TWordKind::Value, info->Switch});
    } else if (line.MissingValue.empty()) {
      // With "-log -list" this notes "-log", and the next turn of the loop still reads "-list" as
      // a switch.
      line.MissingValue = info->Name;
    }
  }
  // Tested after the loop, so that "-json" may stand before or after "-list".
  if (line.Has(TSwitch::Json) && !line.Has(TSwitch::List)) line.WithoutItsPartner = L"-json needs -list";
  return line;
}

std::wstring TCommandLine::Refusal() const {
  // Only one reason is given; a missing value comes first, even when an unknown switch stands
  // earlier on the line.
  if (!MissingValue.empty()) return MissingValue + L" needs a file name";
  if (!UnknownSwitch.empty()) return L"Unknown switch " + UnknownSwitch + L": -help lists the switches";
  return WithoutItsPartner;
}

TRunKind RunKindOf(const TCommandLine& CommandLine) {
  // The order of these tests is the precedence: "-slient -help" still gives Help, and "-silent
  // -list" gives List.
  if (CommandLine.Has(TSwitch::Help)) return TRunKind::Help;
  if (!CommandLine.Refusal().empty()) return TRunKind::Refused;
  if (CommandLine.Has(TSwitch::List)) return TRunKind::List;
  if (CommandLine.Has(TSwitch::Silent)) return TRunKind::Silent;
  return TRunKind::Window;
}

}  // namespace app
