// The setup's extraction over arbitrary archive bytes, on a machine whose only drive is C:.
// It never creates or changes anything outside its destination folders, and it reports
// success only when every entry of the archive (as the LZMA SDK lists it) is there: folders
// as folders, files with their sizes. One thread and a pool of four come to the same result
// and leave the same folders and files, byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "win32/api.h"
#include "lzma/sdk.h"

#include "core/unicode.h"
#include "fuzz_check.h"
#include "install/extract/unzip7zip.h"
#include "temp_machine.h"

namespace fs = std::filesystem;

namespace {

TempMachine& Machine() {
  static TempMachine machine("[Drives]\nC=drive_c,fixed\n");
  return machine;
}

constexpr const wchar_t* kArchive = L"C:\\in\\payload.7z";
constexpr const wchar_t* kDestination = L"C:\\out";
constexpr const wchar_t* kOneDestination = L"C:\\one";
constexpr const wchar_t* kPoolDestination = L"C:\\pool";
constexpr UINT kPoolThreads = 4;

// Every path below the machine root with its size, the destinations and the layer's record
// of open files ("run") left out.
std::map<fs::path, uintmax_t> Snapshot() {
  std::map<fs::path, uintmax_t> paths;
  const fs::path destinations[] = {Machine().drive_c() / "out", Machine().drive_c() / "one",
                                   Machine().drive_c() / "pool"};
  const fs::path bookkeeping = Machine().root() / "run";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(Machine().root(), ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (std::count(std::begin(destinations), std::end(destinations), it->path()) != 0 || it->path() == bookkeeping) {
      it.disable_recursion_pending();
      continue;
    }
    paths[it->path()] = it->is_regular_file(ec) ? it->file_size(ec) : 0;
  }
  return paths;
}

struct Entry {
  bool folder;
  uint64_t size;
};

// The entries as the SDK lists them, by upper-case name (a later entry of a name replaces an
// earlier one); false when the SDK cannot read the archive's directory.
bool ListEntries(std::map<std::wstring, Entry>& entries) {
  static ISzAlloc alloc = {SzAlloc, SzFree};
  CFileInStream file{};
  File_Construct(&file.file);
  if (InFile_Open(&file.file, (Machine().drive_c() / "in" / "payload.7z").c_str()) != 0) return false;
  FileInStream_CreateVTable(&file);
  CLookToRead2 look{};
  LookToRead2_CreateVTable(&look, False);
  static Byte buffer[1 << 16];
  look.buf = buffer;
  look.bufSize = sizeof buffer;
  look.realStream = &file.vt;
  LookToRead2_INIT(&look);
  CrcGenerateTable();
  CSzArEx db;
  SzArEx_Init(&db);
  const bool ok = SzArEx_Open(&db, &look.vt, &alloc, &alloc) == SZ_OK;
  for (UInt32 i = 0; ok && i < db.NumFiles; ++i) {
    std::u16string name(SzArEx_GetFileNameUtf16(&db, i, nullptr), u'\0');
    SzArEx_GetFileNameUtf16(&db, i, reinterpret_cast<UInt16*>(name.data()));
    name.resize(name.find(u'\0'));
    std::wstring wide = winlayer::FromUtf16(name);
    for (wchar_t& c : wide) c = c == L'/' ? L'\\' : winlayer::UpperChar(c);
    entries[wide] = Entry{SzArEx_IsDir(&db, i) != 0, SzArEx_GetFileSize(&db, i)};
  }
  SzArEx_Free(&db, &alloc);
  File_Close(&file.file);
  return ok;
}

// Every folder (ending in "/") and file below `folder`, relative, with a file's bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = fs::relative(it->path(), folder, ec).generic_string();
    if (it->is_directory(ec)) {
      tree[name + "/"] = std::string();
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      tree[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return tree;
}

// The extraction into `destination` with `threads` threads, as Unzip7zip opens the archive.
bool ExtractWith(LPCWSTR destination, UINT threads) {
  const HANDLE archive =
      CreateFileW(kArchive, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  FUZZ_CHECK(archive != INVALID_HANDLE_VALUE);
  const bool extracted = Unzip7zipFile(archive, destination, nullptr, threads);
  CloseHandle(archive);
  return extracted;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::create_directories(Machine().drive_c() / "in");
  // The layer's first calls may set up files of the machine; they happen before any check.
  CreateDirectoryW(kDestination, nullptr);
  Unzip7zip(kArchive, kDestination, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(Machine().drive_c() / "in" / "payload.7z", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  std::error_code ec;
  fs::remove_all(Machine().drive_c() / "out", ec);
  fs::remove_all(Machine().drive_c() / "one", ec);
  fs::remove_all(Machine().drive_c() / "pool", ec);
  for (LPCWSTR destination : {kDestination, kOneDestination, kPoolDestination})
    FUZZ_CHECK(CreateDirectoryW(destination, nullptr));

  const auto before = Snapshot();
  const bool extracted = Unzip7zip(kArchive, kDestination, nullptr);
  const bool alone = ExtractWith(kOneDestination, 1);
  const bool pooled = ExtractWith(kPoolDestination, kPoolThreads);
  const auto after = Snapshot();
  for (const auto& [path, size] : after)
    if (!before.count(path) || before.at(path) != size) std::fprintf(stderr, "changed outside: %s\n", path.c_str());
  FUZZ_CHECK(after == before);

  // Unzip7zip takes as many threads as there are processors; one and four agree with it.
  FUZZ_CHECK(alone == extracted);
  FUZZ_CHECK(pooled == alone);
  FUZZ_CHECK(Tree(Machine().drive_c() / "pool") == Tree(Machine().drive_c() / "one"));

  std::map<std::wstring, Entry> entries;
  const bool listed = ListEntries(entries);
  if (!extracted) return 0;
  FUZZ_CHECK(listed);
  FUZZ_CHECK(GetUnzipEntryTotal() >= entries.size());
  for (const auto& [name, entry] : entries) {
    const std::wstring path = std::wstring(kDestination) + L"\\" + name;
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    FUZZ_CHECK(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &facts));
    const bool folder = facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    FUZZ_CHECK(folder == entry.folder);
    if (!folder) FUZZ_CHECK(((uint64_t(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow) == entry.size);
  }
  return 0;
}
