// Folders held open so that nobody can swap them for a link while the setup works inside
// them. The install folder lets ordinary users replace anything in it; a folder the setup
// opens without following a link and keeps open without delete sharing can no longer be
// renamed, deleted or replaced, so a path through it reaches what was checked.
#pragma once

#include "support/scoped_handle.h"
#include "win32/api.h"

class HeldFolder {
 public:
  enum State {
    Missing,   // nothing of that name
    Folder,    // a real folder, now held
    Link,      // a junction or symbolic link (to a folder or a file), or a folder reached
               // through one at a parent: not held
    NotFolder, // a file, or something that could not be opened: not held
  };

  // Opens path itself (a final link is not followed) and holds it while it is a folder;
  // the handle has `access` besides listing the folder.
  explicit HeldFolder(LPCWSTR path, DWORD access = 0);

  State GetState() const { return m_state; }
  // The held folder's handle (invalid unless the state is Folder).
  HANDLE Handle() const { return m_handle.Get(); }

 private:
  ScopedHandle m_handle;
  State m_state = NotFolder;
};

// Removes the link at path as a link, leaving what it points to alone.
bool RemoveLink(LPCWSTR path);
// True when the open file or folder is not what the full path names without a link: the
// handle's final path, links on the way resolved, is another path. No answer counts as false.
bool OpenedThroughLink(HANDLE object, LPCWSTR path);
// True when what the full path opens is reached through a link (the last component or a
// parent), also where the system shows links only by the final path of a handle; true as
// well when it cannot be opened to tell.
bool ReachedThroughLink(LPCWSTR path);
