/*
 * Takes the first non-blank line off the machine's answers file and returns it, writing the
 * remaining text back. Reading and rewriting both happen after the lock is obtained, so two
 * processes don't get the same answer. A missing file or a failed lock counts as no answer.
 */
#include "dialogs/answers_file.h"

#include "core/machine.h"
#include "sync/state_file.h"

namespace winlayer {
namespace {

std::string Trim(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> TakeNextAnswer() {
  auto path = CurrentMachine().root / "answers.txt";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  auto file = StateFile::Lock(path);
  if (!file) return std::nullopt;
  std::string text = file->Read();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end == std::string::npos ? text.size() : end + 1;
    std::string answer = Trim(text.substr(start, next - start));
    if (!answer.empty()) {
      // Blank lines passed on the way are removed too.
      file->Write(text.substr(next));
      return answer;
    }
    start = next;
  }
  return std::nullopt;
}

}  // namespace winlayer
