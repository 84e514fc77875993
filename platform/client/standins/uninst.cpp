// Stand-in for the installed client's "uninst.exe": records that it ran (one line with its
// arguments in "uninst.ran" beside itself) and ends.
#include "record.h"

int main(int argc, char** argv) {
  RecordArguments("uninst.ran", argc, argv);
  return 0;
}
