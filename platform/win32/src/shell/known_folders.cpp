/*
 * Works out the Windows paths of a machine's shell folders from its user name and whether it is
 * 64-bit. FoldersOf builds the base paths, KnownFolderPath hangs the individual folders below
 * them, and SkeletonFolders gathers the results into the list for a new system drive. Everything
 * is string building: no folder is looked up or created, and nothing is cached, so a changed
 * machine setting shows in the next call.
 */
#include "shell/known_folders.h"

#include "win32/shellfolders.h"

namespace winlayer {
namespace {

// The base paths from which the other folders are derived, without trailing backslashes, so that
// each suffix begins with one.
struct Folders {
  std::wstring profile, roaming, local, programData, publicFolder, programFiles32, programFilesNative, windows;
};

Folders FoldersOf(const Machine& m) {
  Folders f;
  f.profile = L"C:\\Users\\" + m.userName;
  f.roaming = f.profile + L"\\AppData\\Roaming";
  f.local = f.profile + L"\\AppData\\Local";
  f.programData = L"C:\\ProgramData";
  f.publicFolder = L"C:\\Users\\Public";
  f.programFilesNative = L"C:\\Program Files";
  // On a 64-bit machine the 32-bit programs have their own folder, "C:\Program Files (x86)"; on a
  // 32-bit one both fields hold "C:\Program Files".
  f.programFiles32 = m.x64 ? L"C:\\Program Files (x86)" : f.programFilesNative;
  f.windows = L"C:\\Windows";
  return f;
}

}  // namespace

// Gives nullopt for an identifier without a case below; a path returned says nothing about whether
// the folder exists.
std::optional<std::wstring> KnownFolderPath(const Machine& m, int csidl) {
  Folders f = FoldersOf(m);
  const std::wstring startMenu = f.roaming + L"\\Microsoft\\Windows\\Start Menu";
  const std::wstring commonStartMenu = f.programData + L"\\Microsoft\\Windows\\Start Menu";
  // Callers may combine the folder number with flags such as CSIDL_FLAG_CREATE. They are masked
  // off, so CSIDL_APPDATA with that flag still reaches its own case.
  switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return f.profile + L"\\Desktop";
    case CSIDL_PROGRAMS: return startMenu + L"\\Programs";
    case CSIDL_PERSONAL: return f.profile + L"\\Documents";
    case CSIDL_FAVORITES: return f.profile + L"\\Favorites";
    case CSIDL_STARTUP: return startMenu + L"\\Programs\\Startup";
    case CSIDL_RECENT: return f.roaming + L"\\Microsoft\\Windows\\Recent";
    case CSIDL_SENDTO: return f.roaming + L"\\Microsoft\\Windows\\SendTo";
    case CSIDL_STARTMENU: return startMenu;
    case CSIDL_MYMUSIC: return f.profile + L"\\Music";
    case CSIDL_MYVIDEO: return f.profile + L"\\Videos";
    case CSIDL_FONTS: return f.windows + L"\\Fonts";
    case CSIDL_TEMPLATES: return f.roaming + L"\\Microsoft\\Windows\\Templates";
    case CSIDL_COMMON_STARTMENU: return commonStartMenu;
    case CSIDL_COMMON_PROGRAMS: return commonStartMenu + L"\\Programs";
    case CSIDL_COMMON_STARTUP: return commonStartMenu + L"\\Programs\\Startup";
    case CSIDL_COMMON_DESKTOPDIRECTORY: return f.publicFolder + L"\\Desktop";
    case CSIDL_APPDATA: return f.roaming;
    case CSIDL_LOCAL_APPDATA: return f.local;
    case CSIDL_COMMON_FAVORITES: return f.profile + L"\\Favorites";
    case CSIDL_INTERNET_CACHE: return f.local + L"\\Microsoft\\Windows\\INetCache";
    case CSIDL_COOKIES: return f.local + L"\\Microsoft\\Windows\\INetCookies";
    case CSIDL_HISTORY: return f.local + L"\\Microsoft\\Windows\\History";
    case CSIDL_COMMON_APPDATA: return f.programData;
    case CSIDL_WINDOWS: return f.windows;
    case CSIDL_SYSTEM: return f.windows + L"\\system32";
    // Both identifiers give the 32-bit folder, because the answer is meant for a 32-bit program.
    // The native folder is reachable only through FoldersOf.
    case CSIDL_PROGRAM_FILES:
    case CSIDL_PROGRAM_FILESX86: return f.programFiles32;
    case CSIDL_MYPICTURES: return f.profile + L"\\Pictures";
    case CSIDL_PROFILE: return f.profile;
    // The 32-bit system folder is SysWOW64 on a 64-bit machine; otherwise it is the same path as
    // CSIDL_SYSTEM.
    case CSIDL_SYSTEMX86: return f.windows + (m.x64 ? L"\\SysWOW64" : L"\\system32");
    case CSIDL_PROGRAM_FILES_COMMON:
    case CSIDL_PROGRAM_FILES_COMMONX86: return f.programFiles32 + L"\\Common Files";
    case CSIDL_COMMON_TEMPLATES: return f.programData + L"\\Microsoft\\Windows\\Templates";
    case CSIDL_COMMON_DOCUMENTS: return f.publicFolder + L"\\Documents";
    case CSIDL_COMMON_ADMINTOOLS: return commonStartMenu + L"\\Programs\\Administrative Tools";
    case CSIDL_ADMINTOOLS: return startMenu + L"\\Programs\\Administrative Tools";
    case CSIDL_COMMON_MUSIC: return f.publicFolder + L"\\Music";
    case CSIDL_COMMON_PICTURES: return f.publicFolder + L"\\Pictures";
    case CSIDL_COMMON_VIDEO: return f.publicFolder + L"\\Videos";
    case CSIDL_RESOURCES: return f.windows + L"\\resources";
    default: return std::nullopt;
  }
}

std::wstring TempFolderPath(const Machine& m) { return FoldersOf(m).local + L"\\Temp"; }

// Lists mostly the deepest folders. Parents such as "Start Menu\Programs" appear only inside
// longer paths, so whoever creates the folders must create missing parents too.
std::vector<std::wstring> SkeletonFolders(const Machine& m) {
  std::vector<std::wstring> folders;
  // The result is dereferenced without a check, so an identifier added here must have a case in
  // KnownFolderPath.
  for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_MYMUSIC, CSIDL_MYVIDEO, CSIDL_MYPICTURES,
                    CSIDL_FAVORITES, CSIDL_STARTUP, CSIDL_SENDTO, CSIDL_RECENT, CSIDL_TEMPLATES, CSIDL_APPDATA,
                    CSIDL_LOCAL_APPDATA, CSIDL_COMMON_STARTUP, CSIDL_COMMON_DESKTOPDIRECTORY,
                    CSIDL_COMMON_DOCUMENTS, CSIDL_COMMON_MUSIC, CSIDL_COMMON_PICTURES, CSIDL_COMMON_VIDEO,
                    CSIDL_COMMON_TEMPLATES, CSIDL_PROGRAM_FILES_COMMON, CSIDL_FONTS, CSIDL_SYSTEM,
                    CSIDL_SYSTEMX86, CSIDL_RESOURCES})
    folders.push_back(*KnownFolderPath(m, csidl));
  folders.push_back(TempFolderPath(m));
  // Adds the 64-bit programs' folder on a 64-bit machine. On a 32-bit one it repeats
  // CSIDL_PROGRAM_FILES_COMMON, just as the two system folders coincide, so the list can hold
  // duplicates.
  folders.push_back(FoldersOf(m).programFilesNative + L"\\Common Files");
  return folders;
}

}  // namespace winlayer
