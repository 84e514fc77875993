/*
 * Decides whether a file name fits a wildcard pattern: MatchesPattern handles the special endings
 * and leaves the character work to Glob.
 */
#include "files/wildcard.h"

#include "core/unicode.h"

namespace winlayer {
namespace {

// Only the last star needs remembering: on a mismatch it takes one more character and matching
// resumes after it. "abab" fits "*ab" once the star holds "ab".
bool Glob(std::wstring_view name, std::wstring_view pattern) {
  size_t n = 0, p = 0, starP = std::wstring_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == L'?' || UpperChar(pattern[p]) == UpperChar(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::wstring_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern) {
  if (pattern == L"*" || pattern == L"*.*") return true;
  if (Glob(name, pattern)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == L".*")
    return Glob(name, pattern.substr(0, pattern.size() - 2));
  return false;
}

}  // namespace winlayer
