#include "platform/system/CommandLine.hpp"

#include <algorithm>

namespace platform {

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
  std::vector<std::wstring> parts;
  size_t i = 0;
  const size_t n = commandLine.size();
  for (;;) {
    while (i < n && commandLine[i] <= L' ') ++i;
    if (i >= n) break;
    std::wstring part;
    bool quoted = false;
    for (; i < n && (quoted || commandLine[i] > L' '); ++i) {
      if (commandLine[i] == L'"') quoted = !quoted;
      else part += commandLine[i];
    }
    // Pushed even when empty: a bare pair of quotes gives an empty parameter.
    parts.push_back(std::move(part));
  }
  return parts;
}

std::wstring JoinCommandLine(const std::vector<std::wstring>& parameters) {
  std::wstring all;
  for (const std::wstring& p : parameters) {
    if (&p != &parameters.front()) all += L' ';
    // Every character up to the space separates parameters, and an empty one would vanish.
    const bool blank = p.empty() || std::any_of(p.begin(), p.end(), [](wchar_t c) { return c <= L' '; });
    all += blank ? L"\"" + p + L"\"" : p;
  }
  return all;
}

}  // namespace platform
