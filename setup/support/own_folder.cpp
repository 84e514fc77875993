#include "support/own_folder.h"

#include "support/folder_helpers.h"

std::unique_ptr<HeldFolder> HoldOwnFolder(const std::wstring& path, bool shared, std::vector<std::wstring>* notes) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto held = std::make_unique<HeldFolder>(path.c_str());
    switch (held->GetState()) {
      case HeldFolder::Folder:
        return held;
      case HeldFolder::Link:
        notes->push_back(L"A link in the place of the setup's folder is removed: " + path);
        ClearLinkPlace(path.c_str());
        break;
      case HeldFolder::NotFolder:
        notes->push_back(L"What is in the place of the setup's folder is moved aside to .moved: " + path);
        MoveFileExW(path.c_str(), (path + L".moved").c_str(), 0);
        break;
      case HeldFolder::Missing:
        break;
    }
    if (shared)
      CreateSharedFolder(path.c_str());
    else
      CreateFolder(path.c_str(), true);
  }
  notes->push_back(L"The setup's folder cannot be held as a folder: " + path);
  return nullptr;
}
