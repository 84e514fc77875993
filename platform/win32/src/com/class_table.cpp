#include "com/class_table.h"

namespace winlayer {
namespace {

struct ClassEntry {
  const CLSID* clsid;
  CreateObject create;
};

constexpr ClassEntry kClasses[] = {
    {nullptr, nullptr},
};

}  // namespace

CreateObject FindInprocClass(REFCLSID clsid) {
  for (const auto& entry : kClasses)
    if (entry.clsid && *entry.clsid == clsid) return entry.create;
  return nullptr;
}

}  // namespace winlayer
