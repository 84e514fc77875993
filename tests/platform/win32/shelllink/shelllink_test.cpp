// Shell links written through IShellLinkW/IPersistFile, read back through them and by
// Debian's lnkinfo, and the bytes Windows' format puts where.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "core/paths.h"
#include "core/unicode.h"
#include "temp_machine.h"
#include "win32/api.h"

namespace {

namespace fs = std::filesystem;
using winlayer::FromUtf8;
using winlayer::ToUtf8;

// Saves shell links through the COM interfaces of a simulated Windows machine and checks them from
// several sides: read back by a new link object, parsed by lnkinfo, printed by the winlayer tool,
// and compared at fixed byte offsets. CreateLink turns a LinkFields into a file and LoadLink turns
// a file back into a LinkFields, so a round trip is a comparison of two such values. Each test has
// its own TempMachine built from this text, and Windows paths reach the host's disk through Host.
// COM must be initialized before a link object is created, and the pointers must be gone before it
// is shut down.
constexpr const char* kMachine = "[System]\nAnsiCodePage=1252\nUILanguage=1033\n[Drives]\nC=drive_c,fixed\n";

// A COM interface pointer released when it goes out of scope.
template <class T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
  // Hands the address of the pointer to a function that fills it. What p already holds is not
  // released first, so call this only while p is null.
  void** out() { return reinterpret_cast<void**>(&p); }
  T* operator->() const { return p; }
};

class ShellLinkTest : public ::testing::Test {
 protected:
  // COM lives from here to TearDown. The Ref variables are locals of the test bodies, so their
  // destructors run before CoUninitialize.
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override { CoUninitialize(); }

  // The result of HostPath is dereferenced without a check, so the path must be one the machine
  // can map; kMachine defines drive C: alone.
  fs::path Host(const std::wstring& path) { return *winlayer::HostPath(path); }
  // Creates the missing parent folders first, because an ofstream does not. The stream is a
  // temporary that closes at the end of its statement, so the content is on disk when the method
  // returns.
  void MakeFile(const std::wstring& path, const std::string& content) {
    fs::create_directories(Host(path).parent_path());
    std::ofstream(Host(path), std::ios::binary) << content;
  }
  // A file that cannot be opened gives an empty string rather than a failure, so check the size
  // before reading at an offset.
  std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(Host(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the machine outlasts
  // everything COM does in a test.
  TempMachine machine_{kMachine};
};

// An empty string or a zero hotkey means "not set": CreateLink then skips the setter, and LoadLink
// is expected to bring back the same empty value.
struct LinkFields {
  std::wstring target, arguments, workingDirectory, description;
  WORD hotkey = 0;
};

// Builds a link the way the setup program's shortcut helper does.
HRESULT CreateLink(const LinkFields& f, const std::wstring& linkPath) {
  // Two references to one object are held here, one per interface. The first failing HRESULT of
  // creation, query or save is returned; the results of the setters are not looked at.
  Ref<IShellLinkW> link;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out());
  if (FAILED(hr)) return hr;
  Ref<IPersistFile> file;
  if (FAILED(hr = link->QueryInterface(IID_IPersistFile, file.out()))) return hr;
  link->SetPath(f.target.c_str());
  if (!f.workingDirectory.empty()) link->SetWorkingDirectory(f.workingDirectory.c_str());
  if (f.hotkey) link->SetHotkey(f.hotkey);
  if (!f.description.empty()) link->SetDescription(f.description.c_str());
  // Set for every link, which is why the tests expect a show command of 1 without having it in
  // LinkFields.
  link->SetShowCmd(1);
  if (!f.arguments.empty()) link->SetArguments(f.arguments.c_str());
  // TRUE also makes linkPath the object's current file, the one a later Save with a null name
  // writes to.
  return file->Save(linkPath.c_str(), TRUE);
}

// Loads into a new object, so the values come from the file and not from the memory of the link
// that wrote it. A failed step is recorded by EXPECT and the function goes on, since a function
// returning a value cannot use ASSERT.
LinkFields LoadLink(const std::wstring& linkPath, int* showCommand = nullptr) {
  Ref<IShellLinkW> link;
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out()), S_OK);
  Ref<IPersistFile> file;
  EXPECT_EQ(link->QueryInterface(IID_IPersistFile, file.out()), S_OK);
  EXPECT_EQ(file->Load(linkPath.c_str(), STGM_READ), S_OK);
  // Zeroed, so a getter that writes nothing leaves an empty string instead of random text.
  WCHAR text[4][MAX_PATH] = {};
  LinkFields f;
  link->GetPath(text[0], MAX_PATH, nullptr, 0);
  link->GetArguments(text[1], MAX_PATH);
  link->GetWorkingDirectory(text[2], MAX_PATH);
  link->GetDescription(text[3], MAX_PATH);
  link->GetHotkey(&f.hotkey);
  if (showCommand) link->GetShowCmd(showCommand);
  f.target = text[0];
  f.arguments = text[1];
  f.workingDirectory = text[2];
  f.description = text[3];
  return f;
}

// lnkinfo's "Key : value" lines.
std::map<std::string, std::string> LnkInfo(const fs::path& file) {
  std::map<std::string, std::string> fields;
  // The single quotes keep spaces and parentheses in the path from the shell; a path with a single
  // quote in it would end the quoting early. Error output joins the normal output, and its lines
  // are dropped below unless they look like fields.
  std::string command = "lnkinfo '" + file.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr) << "lnkinfo (package liblnk-utils) is needed";
  if (!pipe) return fields;
  char line[4096];
  while (fgets(line, sizeof line, pipe)) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // A field line: a tab, the key, one or more tabs, ": ", the value.
    if (text.size() < 2 || text[0] != '\t' || text[1] == '\t') continue;
    // For "\tLocal path\t\t: C:\\a" keyEnd is 11 and valueStart 13, so the key is the ten
    // characters from 1 and the value starts at 15. Without a second tab keyEnd is npos, the next
    // search gives npos as well, and the line is skipped.
    size_t keyEnd = text.find('\t', 1);
    size_t valueStart = text.find_first_not_of('\t', keyEnd);
    if (keyEnd == std::string_view::npos || valueStart == std::string_view::npos) continue;
    if (text.substr(valueStart, 2) != ": ") continue;
    // emplace keeps the first value when a key comes twice, so later sections of the output cannot
    // replace it.
    fields.emplace(text.substr(1, keyEnd - 1), text.substr(valueStart + 2));
  }
  // A nonzero exit fails the test even if some fields were read; this also catches a missing
  // lnkinfo, because popen itself succeeds as long as the shell starts.
  EXPECT_EQ(pclose(pipe), 0);
  return fields;
}

TEST_F(ShellLinkTest, SavedLinksReadBackThroughTheInterfacesAndLnkinfo) {
  MakeFile(L"C:\\Program Files (x86)\\Corvexa\\Launch.exe", "MZ launcher");
  MakeFile(L"C:\\Program Files (x86)\\科维萨\\uninst.exe", "MZ");
  fs::create_directories(Host(L"C:\\Links"));
  struct Case {
    LinkFields fields;
    std::wstring linkPath;
    // The way from the link's folder to the target: from C:\Links one step up to the root and down
    // again, or ".\" when both share a folder.
    std::string relative;
  } cases[] = {
      {{L"C:\\Program Files (x86)\\Corvexa\\Launch.exe", L"/startmenu", L"C:\\Program Files (x86)\\Corvexa", L"Corvexa",
        MAKEWORD('C', HOTKEYF_CONTROL | HOTKEYF_ALT)},
       L"C:\\Links\\Corvexa.lnk",
       "..\\Program Files (x86)\\Corvexa\\Launch.exe"},
      {{L"C:\\Program Files (x86)\\科维萨\\uninst.exe", L"", L"C:\\Program Files (x86)\\科维萨", L"科维萨 卸载程序"},
       L"C:\\Links\\卸载 科维萨.lnk",
       "..\\Program Files (x86)\\科维萨\\uninst.exe"},
      {{L"C:\\Links\\notyet.exe", L"--flag \"quoted arg\"", L"", L""}, L"C:\\Links\\Later.lnk", ".\\notyet.exe"},
  };
  // The last target does not exist on disk, so saving and reading back must also work from the
  // path text alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.linkPath));
    ASSERT_EQ(CreateLink(c.fields, c.linkPath), S_OK);
    int show = 0;
    LinkFields back = LoadLink(c.linkPath, &show);
    EXPECT_EQ(back.target, c.fields.target);
    EXPECT_EQ(back.arguments, c.fields.arguments);
    EXPECT_EQ(back.workingDirectory, c.fields.workingDirectory);
    EXPECT_EQ(back.description, c.fields.description);
    // The low byte holds the key and the high byte the modifiers, as MAKEWORD packs them; the
    // cases without a hotkey must give 0.
    EXPECT_EQ(back.hotkey, c.fields.hotkey);
    EXPECT_EQ(show, 1);

    auto info = LnkInfo(Host(c.linkPath));
    EXPECT_EQ(info["Local path"], ToUtf8(c.fields.target));
    EXPECT_EQ(info["Relative path"], c.relative);
    // A field that lnkinfo leaves out counts as empty, which matches a LinkFields string that was
    // never set.
    auto optional = [&](const char* key) { return info.count(key) ? info[key] : std::string(); };
    EXPECT_EQ(optional("Command line arguments"), ToUtf8(c.fields.arguments));
    EXPECT_EQ(optional("Working directory"), ToUtf8(c.fields.workingDirectory));
    EXPECT_EQ(optional("Description"), ToUtf8(c.fields.description));
    // Follows from "C=drive_c,fixed" in kMachine; 3 is the value of DRIVE_FIXED.
    EXPECT_EQ(info["Drive type"], "Fixed (3)");
  }
}

// Copies instead of casting, because the offset need not be aligned for a DWORD. The caller must
// make sure that four bytes exist at the offset. The bytes are taken in the host's order, which
// has to be little-endian as in the file.
DWORD DwordAt(const std::string& bytes, size_t offset) {
  DWORD value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST_F(ShellLinkTest, HeaderAndItemsRecordTheTargetAsWindowsDoes) {
  // The length is chosen by the test and comes back as the file size at offset 0x34.
  MakeFile(L"C:\\Program Files (x86)\\Corvexa\\Launch.exe", std::string(1234, 'x'));
  LinkFields f{L"C:\\Program Files (x86)\\Corvexa\\Launch.exe", L"/desktop", L"C:\\Program Files (x86)\\Corvexa",
               L"Corvexa", MAKEWORD('K', HOTKEYF_SHIFT)};
  ASSERT_EQ(CreateLink(f, L"C:\\Users\\Public\\Desktop\\Corvexa.lnk"), S_OK);
  std::string bytes = ReadBytes(L"C:\\Users\\Public\\Desktop\\Corvexa.lnk");
  // Stops here if the file is missing or no longer than the header, since the reads below do not
  // check their offsets.
  ASSERT_GT(bytes.size(), 0x4Cu);
  const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  EXPECT_EQ(DwordAt(bytes, 0), 0x4Cu);
  EXPECT_EQ(std::memcmp(bytes.data() + 4, clsid, 16), 0);
  // Target list, LinkInfo, description, relative path, working folder, arguments, Unicode.
  EXPECT_EQ(DwordAt(bytes, 0x14), 0xBFu);
  EXPECT_EQ(DwordAt(bytes, 0x18), DWORD(FILE_ATTRIBUTE_ARCHIVE));
  // The time is a FILETIME in two halves; joining them with OR gives zero only if both are zero,
  // that is, if no time was recorded.
  EXPECT_NE(DwordAt(bytes, 0x2C) | DwordAt(bytes, 0x30), 0u);  // write time of the target
  EXPECT_EQ(DwordAt(bytes, 0x34), 1234u);
  EXPECT_EQ(DwordAt(bytes, 0x3C), 1u);
  // The hotkey word is stored low byte first: the key, then the modifier.
  EXPECT_EQ(bytes[0x40], 'K');
  EXPECT_EQ(bytes[0x41], HOTKEYF_SHIFT);
  EXPECT_EQ(DwordAt(bytes, bytes.size() - 4), 0u);  // the extra-data terminator ends the file

  // The item list: computer, drive, then short names beside long ones ("Program Files"
  // exists too, so this one is the second PROGRA~).
  const unsigned char root[] = {0x14, 0, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10};
  // The list's first item starts at 0x4E, after the 0x4C bytes of header and the two-byte length
  // of the list.
  EXPECT_EQ(std::memcmp(bytes.data() + 0x4E, root, sizeof root), 0);
  // The first item is 0x14 bytes long, so the second starts at 0x4E + 0x14 = 0x62. The explicit
  // length of 6 is needed because the literal contains a zero, where the string would otherwise
  // end.
  EXPECT_EQ(bytes.substr(0x62, 6), std::string("\x19\0/C:\\", 6));
  // Nine characters are the eight of the short name and its terminating zero, so a longer name
  // that merely begins this way does not match.
  EXPECT_NE(bytes.find(std::string("PROGRA~2\0", 9)), std::string::npos);
  EXPECT_NE(bytes.find(winlayer::ToUtf16Bytes(L"Program Files (x86)")), std::string::npos);
}

TEST_F(ShellLinkTest, LoadsTheFormatsPublishedSample) {
  // The shortcut to C:\test\a.txt from the format's documentation.
  const unsigned char sample[] = {
      0x4C, 0x00, 0x00, 0x00, 0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x46, 0x9B, 0x00, 0x08, 0x00, 0x20, 0x00, 0x00, 0x00, 0xD0, 0xE9, 0xEE, 0xF2, 0x15, 0x15, 0xC9, 0x01,
      0xD0, 0xE9, 0xEE, 0xF2, 0x15, 0x15, 0xC9, 0x01, 0xD0, 0xE9, 0xEE, 0xF2, 0x15, 0x15, 0xC9, 0x01, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0xBD, 0x00, 0x14, 0x00, 0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
      0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D, 0x19, 0x00, 0x2F, 0x43, 0x3A, 0x5C, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0x00, 0x31,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x39, 0x69, 0xA3, 0x10, 0x00, 0x74, 0x65, 0x73, 0x74, 0x00, 0x00, 0x32,
      0x00, 0x07, 0x00, 0x04, 0x00, 0xEF, 0xBE, 0x2C, 0x39, 0x65, 0xA3, 0x2C, 0x39, 0x69, 0xA3, 0x26, 0x00, 0x00,
      0x00, 0x03, 0x1E, 0x00, 0x00, 0x00, 0x00, 0xF5, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x74, 0x00, 0x65, 0x00, 0x73, 0x00, 0x74, 0x00, 0x00, 0x00, 0x14, 0x00, 0x48, 0x00, 0x32, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x2C, 0x39, 0x69, 0xA3, 0x20, 0x00, 0x61, 0x2E, 0x74, 0x78, 0x74, 0x00, 0x34, 0x00, 0x07,
      0x00, 0x04, 0x00, 0xEF, 0xBE, 0x2C, 0x39, 0x69, 0xA3, 0x2C, 0x39, 0x69, 0xA3, 0x26, 0x00, 0x00, 0x00, 0x2D,
      0x6E, 0x00, 0x00, 0x00, 0x00, 0x96, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x61,
      0x00, 0x2E, 0x00, 0x74, 0x00, 0x78, 0x00, 0x74, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00,
      0x00, 0x1C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x2D, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x3B, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x81, 0x8A, 0x7A,
      0x30, 0x10, 0x00, 0x00, 0x00, 0x00, 0x43, 0x3A, 0x5C, 0x74, 0x65, 0x73, 0x74, 0x5C, 0x61, 0x2E, 0x74, 0x78,
      0x74, 0x00, 0x00, 0x07, 0x00, 0x2E, 0x00, 0x5C, 0x00, 0x61, 0x00, 0x2E, 0x00, 0x74, 0x00, 0x78, 0x00, 0x74,
      0x00, 0x07, 0x00, 0x43, 0x00, 0x3A, 0x00, 0x5C, 0x00, 0x74, 0x00, 0x65, 0x00, 0x73, 0x00, 0x74, 0x00, 0x60,
      0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0xA0, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x63, 0x68, 0x72,
      0x69, 0x73, 0x2D, 0x78, 0x70, 0x73, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x78, 0xC7, 0x94, 0x47,
      0xFA, 0xC7, 0x46, 0xB3, 0x56, 0x5C, 0x2D, 0xC6, 0xB6, 0xD1, 0x15, 0xEC, 0x46, 0xCD, 0x7B, 0x22, 0x7F, 0xDD,
      0x11, 0x94, 0x99, 0x00, 0x13, 0x72, 0x16, 0x87, 0x4A, 0x40, 0x78, 0xC7, 0x94, 0x47, 0xFA, 0xC7, 0x46, 0xB3,
      0x56, 0x5C, 0x2D, 0xC6, 0xB6, 0xD1, 0x15, 0xEC, 0x46, 0xCD, 0x7B, 0x22, 0x7F, 0xDD, 0x11, 0x94, 0x99, 0x00,
      0x13, 0x72, 0x16, 0x87, 0x4A, 0x00, 0x00, 0x00, 0x00};
  // Only the link is written and a.txt is never created, so the target has to come out of the
  // link's own data.
  fs::create_directories(Host(L"C:\\test"));
  std::ofstream(Host(L"C:\\test\\sample.lnk"), std::ios::binary)
      .write(reinterpret_cast<const char*>(sample), sizeof sample);
  int show = 0;
  LinkFields f = LoadLink(L"C:\\test\\sample.lnk", &show);
  EXPECT_EQ(f.target, L"C:\\test\\a.txt");
  EXPECT_EQ(f.workingDirectory, L"C:\\test");
  EXPECT_EQ(f.arguments, L"");
  EXPECT_EQ(show, 1);
}

TEST_F(ShellLinkTest, ItemListAndFindDataOfTheTarget) {
  MakeFile(L"C:\\Program Files (x86)\\Corvexa\\Launch.exe", "12345");
  Ref<IShellLinkW> first, second;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, first.out()), S_OK);
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_ALL, IID_IShellLinkW, second.out()), S_OK);
  WCHAR path[MAX_PATH];
  // With no target set the call reports S_FALSE, which FAILED does not treat as an error, and
  // still writes an empty string.
  EXPECT_EQ(first->GetPath(path, MAX_PATH, nullptr, 0), S_FALSE);
  EXPECT_STREQ(path, L"");
  // The slashes, the lower case and the "." are deliberate: the path read back below has
  // backslashes, no "." and the folder's case as on disk.
  ASSERT_EQ(first->SetPath(L"c:/program files (x86)/Corvexa/./Launch.exe"), S_OK);
  PIDLIST_ABSOLUTE list = nullptr;
  ASSERT_EQ(first->GetIDList(&list), S_OK);
  ASSERT_EQ(second->SetIDList(list), S_OK);
  // The caller owns the list from GetIDList. It is freed before second is read, so second must be
  // keeping its own copy.
  CoTaskMemFree(list);
  WIN32_FIND_DATAW found{};
  EXPECT_EQ(second->GetPath(path, MAX_PATH, &found, 0), S_OK);
  EXPECT_STREQ(path, L"C:\\Program Files (x86)\\Corvexa\\Launch.exe");
  EXPECT_STREQ(found.cFileName, L"Launch.exe");
  EXPECT_EQ(found.nFileSizeLow, 5u);
  EXPECT_EQ(found.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
  // Only the folder that does not fit 8.3 changes; Corvexa and Launch.exe are short enough to
  // stay.
  EXPECT_EQ(second->GetPath(path, MAX_PATH, nullptr, SLGP_SHORTPATH), S_OK);
  EXPECT_STREQ(path, L"C:\\PROGRA~2\\Corvexa\\Launch.exe");
  // Room for 8 characters gives 7 and the terminating zero: the path is cut short, yet the call
  // still returns S_OK.
  EXPECT_EQ(second->GetPath(path, 8, nullptr, 0), S_OK);
  EXPECT_STREQ(path, L"C:\\Prog");
}

// The output of a program, with its exit status folded into a failure when it is not 0.
std::string ProgramOutput(const std::string& command) {
  // If popen fails the output is empty and no failure is recorded here; the caller's comparison
  // has to catch it.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string output;
  if (!pipe) return output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

TEST_F(ShellLinkTest, WinlayerToolPrintsTheLink) {
  MakeFile(L"C:\\Program Files (x86)\\Corvexa\\uninst.exe", "MZ");
  ASSERT_EQ(CreateLink({L"C:\\Program Files (x86)\\Corvexa\\uninst.exe", L"", L"C:\\Program Files (x86)\\Corvexa",
                        L"Corvexa Uninstall"},
                       L"C:\\Uninstall Corvexa.lnk"),
            S_OK);
  // The single quotes bring the backslashes and the space through the shell unchanged. An empty
  // field still prints its label, with the padding after it.
  EXPECT_EQ(ProgramOutput(std::string(WINLAYER_TOOL) + " lnk 'C:\\Uninstall Corvexa.lnk'"),
            "Target:          C:\\Program Files (x86)\\Corvexa\\uninst.exe\n"
            "Arguments:       \n"
            "Working folder:  C:\\Program Files (x86)\\Corvexa\n"
            "Description:     Corvexa Uninstall\n"
            "Show command:    1 (normal)\n");
}

TEST_F(ShellLinkTest, ErrorsOfWindows) {
  Ref<IShellLinkW> link;
  // It only has to be non-null: the request for aggregation is refused, and this is no real object
  // to call.
  IUnknown* outer = reinterpret_cast<IUnknown*>(&link);
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, outer, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out()),
            CLASS_E_NOAGGREGATION);
  // The class exists only in-process, so asking for a local server finds no registration; the next
  // call finds the class but not the interface.
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellLinkW, link.out()),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, link.out()),
            E_NOINTERFACE);
  // The refused calls must leave null behind, or the destructor would release a pointer that was
  // never handed out and the next out() would overwrite it.
  EXPECT_EQ(link.p, nullptr);
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out()), S_OK);
  Ref<IPersistFile> file;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, file.out()), S_OK);
  CLSID clsid{};
  EXPECT_EQ(file->GetClassID(&clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_ShellLink);

  EXPECT_EQ(file->Load(L"C:\\missing.lnk", STGM_READ), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // The file exists and is not empty, so the error comes from its content and differs from that of
  // a missing file.
  MakeFile(L"C:\\not-a-link.lnk", "plain text, no shell link header at all........................................");
  EXPECT_EQ(file->Load(L"C:\\not-a-link.lnk", STGM_READ), E_FAIL);

  link->SetPath(L"C:\\Windows\\notepad.exe");
  EXPECT_EQ(file->IsDirty(), S_OK);
  // Save does not create folders. The change stays unsaved after this failure, and IsDirty turns
  // to S_FALSE only after the successful save below.
  EXPECT_EQ(file->Save(L"C:\\No\\Such\\Folder\\x.lnk", TRUE), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  ASSERT_EQ(file->Save(L"C:\\kept.lnk", TRUE), S_OK);
  EXPECT_EQ(file->IsDirty(), S_FALSE);
  LPOLESTR current = nullptr;
  EXPECT_EQ(file->GetCurFile(&current), S_OK);
  EXPECT_STREQ(current, L"C:\\kept.lnk");
  // GetCurFile allocates the string for the caller, who frees it with CoTaskMemFree.
  CoTaskMemFree(current);
  ASSERT_TRUE(SetFileAttributesW(L"C:\\kept.lnk", FILE_ATTRIBUTE_READONLY));
  // A null name means the current file, here the kept.lnk just made read-only.
  EXPECT_EQ(file->Save(nullptr, FALSE), E_ACCESSDENIED);
}

}  // namespace
