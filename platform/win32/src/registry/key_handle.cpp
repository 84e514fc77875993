/*
 * Turns an HKEY and an optional subkey into a KeyTarget, and a KeyTarget into a new handle. Locate
 * copies the target of a predefined root or of the KeyObject behind the handle, then extends the
 * copy with the subkey and the requested view, so the original handle keeps its own path. Nothing
 * here reads a hive: a successful Locate says nothing about whether the key exists, which callers
 * find out by walking Physical() inside the store.
 */
#include "registry/key_handle.h"

#include "core/handles.h"
#include "registry/view.h"
#include "win32/errors.h"

namespace winlayer {
namespace {

class KeyObject : public KernelObject {
 public:
  explicit KeyObject(KeyTarget target) : target_(std::move(target)) {}
  const KeyTarget& target() const { return target_; }

 private:
  KeyTarget target_;
};

std::optional<KeyTarget> Predefined(HKEY key) {
  KeyTarget target;
  target.predefined = true;
  target.access = KEY_ALL_ACCESS;
  if (key == HKEY_LOCAL_MACHINE) return target;
  if (key == HKEY_CLASSES_ROOT) {
    // An alias into the local machine hive, which is the default of KeyTarget::hive, so its path
    // is not empty although it is a root.
    target.logical = {L"SOFTWARE", L"Classes"};
    return target;
  }
  if (key == HKEY_CURRENT_USER) {
    target.hive = Hive::CurrentUser;
    return target;
  }
  return std::nullopt;
}

// Splits at backslashes and drops empty parts, so "A\\B\" written with a doubled and a trailing
// separator appends just A and B.
void AppendPath(std::vector<std::wstring>& path, std::wstring_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L'\\', start);
    if (end == std::wstring_view::npos) end = text.size();
    if (end > start) path.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::vector<std::wstring> KeyTarget::Physical() const { return PhysicalPath(hive, logical, view); }

LSTATUS Locate(HKEY key, LPCWSTR subKey, REGSAM sam, KeyTarget* target) {
  if (auto root = Predefined(key)) {
    *target = *root;
  } else if (auto object = ReferenceHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key))) {
    *target = object->target();
  } else {
    return ERROR_INVALID_HANDLE;
  }
  if (subKey && *subKey) {
    if (*subKey == L'\\') return ERROR_BAD_PATHNAME;
    AppendPath(target->logical, subKey);
    // The access copied from the root or handle stays; only the root's special treatment ends, so
    // a key below a root can be deleted.
    target->predefined = false;
  }
  // Without a view flag in `sam` the target keeps the view of the handle it came from.
  if (sam & (KEY_WOW64_64KEY | KEY_WOW64_32KEY)) target->view = sam & (KEY_WOW64_64KEY | KEY_WOW64_32KEY);
  return ERROR_SUCCESS;
}

HKEY NewKeyHandle(const KeyTarget& target) {
  return reinterpret_cast<HKEY>(InsertHandle(std::make_shared<KeyObject>(target)));
}

bool CloseKeyHandle(HKEY key) {
  // Predefined roots have no entry in the handle table, so closing one succeeds and changes
  // nothing.
  if (Predefined(key)) return true;
  auto object = ReferenceHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key));
  // The typed lookup comes first so that a handle of another kind is refused instead of being
  // removed.
  return object && RemoveHandle(reinterpret_cast<HANDLE>(key));
}

bool Allows(const KeyTarget& target, REGSAM needed) {
  if (target.predefined) return true;
  REGSAM access = target.access;
  if (access & MAXIMUM_ALLOWED) return true;
  // All needed bits must be present; a partial match is not enough.
  return (access & needed) == needed;
}

}  // namespace winlayer
