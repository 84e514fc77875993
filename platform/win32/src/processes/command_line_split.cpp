/*
 * Turns one command line into an argument list in a single left-to-right pass over a shared index.
 * The program name is read first under its simpler quoting rule; then each round skips blanks and
 * reads one argument under the backslash rules. An empty line gives an empty list, and a line that
 * starts with a blank gives an empty program name.
 */
#include "processes/command_line_split.h"

namespace winlayer {
namespace {

bool Blank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The program name: no escapes, quotes only group.
size_t ReadProgram(std::wstring_view line, std::wstring& out) {
  size_t i = 0;
  bool quoted = false;
  for (; i < line.size(); ++i) {
    wchar_t c = line[i];
    if (c == L'"') {
      quoted = !quoted;
    } else if (!quoted && Blank(c)) {
      break;
    } else {
      out += c;
    }
  }
  return i;
}

}  // namespace

std::vector<std::wstring> SplitWindowsCommandLine(std::wstring_view line) {
  std::vector<std::wstring> arguments;
  if (line.empty()) return arguments;
  std::wstring current;
  size_t i = ReadProgram(line, current);
  arguments.push_back(current);
  for (;;) {
    while (i < line.size() && Blank(line[i])) ++i;
    if (i >= line.size()) break;
    current.clear();
    bool quoted = false;
    for (; i < line.size(); ++i) {
      wchar_t c = line[i];
      if (c == L'\\') {
        size_t run = 0;
        while (i < line.size() && line[i] == L'\\') ++run, ++i;
        if (i < line.size() && line[i] == L'"') {
          // For a run of 3 before a quote, 3 / 2 = 1 backslash is kept and the odd one makes the
          // quote literal. In both cases the loop's ++i steps over the quote.
          current.append(run / 2, L'\\');
          if (run % 2 == 1) {
            current += L'"';
            continue;
          }
          quoted = !quoted;
        } else {
          current.append(run, L'\\');
          // i already stands past the run; stepping back lets the loop's ++i land on the next
          // character instead of skipping it.
          --i;
        }
      } else if (c == L'"') {
        quoted = !quoted;
      } else if (!quoted && Blank(c)) {
        break;
      } else {
        current += c;
      }
    }
    arguments.push_back(current);
  }
  return arguments;
}

}  // namespace winlayer
