/*
 * Walks the text once, skipping blanks and then collecting one parameter at a time until a blank
 * outside quotes.
 */
#include "platform/system/CommandLine.hpp"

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

}  // namespace platform
