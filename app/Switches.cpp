/*
 * Turns a list of words into tagged words and answers questions about them. ParseCommandLine looks
 * each word up in kSwitchTable and places a switch's value directly behind it; Has and Value rely
 * on that layout when they scan the list. RunKindOf then reduces the record to one kind of run.
 * The table also feeds the help text, so names, values and help lines stay in step.
 */
#include "app/Switches.hpp"

#include <algorithm>

#include "lumo/foundation/PathExpansion.hpp"

namespace app {

namespace {

// A leading "/" reads as "-", as lumo::GetParameter reads it.
std::wstring Dashed(std::wstring word) {
  if (!word.empty() && word.front() == L'/') word.front() = L'-';
  return word;
}

const TSwitchInfo* SwitchNamed(const std::wstring& word) {
  const std::wstring dashed = Dashed(word);
  // Goes first because the table loop compares exactly: "-S" finds its row only through the silent
  // spellings, while "-LOG" finds none.
  if (IsSilentSpelling(dashed)) return &SwitchInfo(TSwitch::Silent);
  for (const TSwitchInfo& info : kSwitchTable)
    if (dashed == info.Name) return &info;
  return nullptr;
}

bool CanBeValue(const std::wstring& word) { return !word.empty() && word.front() != L'-' && word.front() != L'/'; }

}  // namespace

const TSwitchInfo& SwitchInfo(TSwitch Switch) {
  // The result is dereferenced unchecked, so each TSwitch value needs a row in the table.
  return *std::find_if(kSwitchTable.begin(), kSwitchTable.end(),
                       [&](const TSwitchInfo& info) { return info.Switch == Switch; });
}

std::wstring BuildHelpText() {
  std::wstring text = L"Avalabile Parameters:\r\r------------------------\r";
  for (const TSwitchInfo& info : kSwitchTable)
    if (*info.HelpLine) text += std::wstring(info.HelpLine) + L'\r';
  return text;
}

bool IsSilentSpelling(const std::wstring& Word) {
  // Keep these in lower case: the word is lowered before the comparison, so a capital here could
  // never match.
  static const wchar_t* const spellings[] = {L"-silent", L"-s",  L"-verysilent", L"-suppressmsgboxes",
                                             L"-quiet",  L"-q", L"-qn"};
  const std::wstring lower = lumo::AsciiLower(Dashed(Word));
  return std::any_of(std::begin(spellings), std::end(spellings), [&](const wchar_t* s) { return lower == s; });
}

bool TCommandLine::Has(TSwitch Switch) const {
  return std::any_of(Words.begin(), Words.end(),
                     [&](const TWord& w) { return w.Kind == TWordKind::Switch && w.Switch == Switch; });
}

std::wstring TCommandLine::Value(TSwitch Switch) const {
  // The first occurrence decides: "-log a -log b" gives "a". Writing i + 1 < size() also keeps an
  // empty list from wrapping around.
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
    line.Words.push_back(word);
    if (!info || !info->TakesValue) continue;
    if (i + 1 < Words.size() && CanBeValue(Words[i + 1])) {
      // Advancing i consumes the value, so the loop doesn't look it up as a switch.
      line.Words.push_back({Words[++i], TWordKind::Value, info->Switch});
    } else if (line.MissingValue.empty()) {
      // The next word isn't consumed: in "-log -silent", "-log" is recorded here and "-silent" is
      // still read as a switch.
      line.MissingValue = info->Name;
    }
  }
  return line;
}

TRunKind RunKindOf(const TCommandLine& CommandLine) {
  // The order of these tests is the precedence: "-silent -list" gives List, and a missing value
  // outranks even "-help".
  if (!CommandLine.MissingValue.empty()) return TRunKind::Refused;
  if (CommandLine.Has(TSwitch::Help)) return TRunKind::Help;
  if (CommandLine.Has(TSwitch::List)) return TRunKind::List;
  if (CommandLine.Has(TSwitch::Silent)) return TRunKind::Silent;
  return TRunKind::Window;
}

}  // namespace app
