/*
 * Turns the shared state of a mutex into lines of text and back, and finds or prunes its holders.
 * Parse and Format have to agree on keywords and field order, because one process reads what
 * another wrote.
 */
#include "sync/named_mutex_state.h"

#include <algorithm>
#include <sstream>

#include "processes/host_process.h"
#include "sync/line_escape.h"

namespace winlayer {

NamedMutexState NamedMutexState::Parse(const std::string& text) {
  NamedMutexState state;
  std::istringstream lines(text);
  std::string line;
  // Lines with an unknown keyword or incomplete numbers are skipped, so an empty, newly created
  // file gives a free mutex with no holders.
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string keyword;
    fields >> keyword;
    if (keyword == "name") {
      // Cut from the raw line because >> would stop at the first space in the name; 5 is the
      // length of "name " with its space.
      state.name = UnescapeLine(line.size() > 5 ? line.substr(5) : std::string());
    } else if (keyword == "owner") {
      Owner owner;
      if (fields >> owner.process.pid >> owner.process.start >> owner.tid >> owner.count) state.owner = owner;
    } else if (keyword == "abandoned") {
      state.abandoned = true;
    } else if (keyword == "holder") {
      Holder holder;
      if (fields >> holder.process.pid >> holder.process.start >> holder.objects) state.holders.push_back(holder);
    }
  }
  return state;
}

std::string NamedMutexState::Format() const {
  std::ostringstream out;
  out << "name " << EscapeLine(name) << '\n';
  if (owner)
    out << "owner " << owner->process.pid << ' ' << owner->process.start << ' ' << owner->tid << ' ' << owner->count
        << '\n';
  if (abandoned) out << "abandoned\n";
  for (const auto& holder : holders)
    out << "holder " << holder.process.pid << ' ' << holder.process.start << ' ' << holder.objects << '\n';
  return out.str();
}

bool NamedMutexState::DropDeadHolders() {
  return std::erase_if(holders, [](const Holder& h) { return h.objects == 0 || !ProcessKeyAlive(h.process); }) > 0;
}

// The pointer leads into `holders` and is good only until that vector changes.
NamedMutexState::Holder* NamedMutexState::FindHolder(const ProcessKey& process) {
  for (auto& holder : holders)
    if (holder.process == process) return &holder;
  return nullptr;
}

}  // namespace winlayer
