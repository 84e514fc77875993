// Under Wine: the extraction's table of entry names against Windows' own path functions,
// which are an implementation independent of the layer's. Prints each name that is handled
// otherwise than the table says, then "<n> names, <m> wrong"; exits 1 when any was.
#include <cstdio>
#include <string>

#include "entry_name_cases.h"
#include "install/extract/entry_name.h"

int wmain() {
  int total = 0;
  int wrong = 0;
  for (const NameCase& entry : kNames) {
    ++total;
    std::wstring path;
    const bool accepted = EntryOutputPath(L"C:\\dest", entry.name, &path);
    if (entry.path == nullptr ? !accepted : accepted && path == entry.path) continue;
    ++wrong;
    std::printf("wrong: entry %d (%ls) %ls\n", total, entry.name, accepted ? path.c_str() : L"refused");
  }
  std::printf("%d names, %d wrong\n", total, wrong);
  return wrong == 0 ? 0 : 1;
}
