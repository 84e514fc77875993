// Scripted dialog answers: answers.txt in the machine root, one answer per line. Whichever
// process of the machine shows the next dialog takes the first line (blank lines are
// skipped), under the file's lock.
#pragma once

#include <optional>
#include <string>

namespace winlayer {

// The next answer, trimmed; nullopt when none is left.
std::optional<std::string> TakeNextAnswer();

}  // namespace winlayer
