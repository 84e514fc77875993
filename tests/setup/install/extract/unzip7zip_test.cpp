// Unzip7zip against 7zz on archives that 7zz packs into several solid blocks: the same files
// for each coder chain (LZMA2 behind the x86 filter and LZMA2 alone, decoded piece by piece,
// and LZMA, which the SDK decodes whole), and a damaged block that fails without leaving a
// damaged file behind. With a pool of threads writing the blocks, everything is as with one:
// files, attributes, progress calls and log lines, also when a block is damaged, and on
// archives whose blocks meet each other (names, empty files, a file in a folder's place).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "install/extract/archive_names.h"
#include "install/extract/unzip7zip.h"
#include "install/extract/update_journal.h"
#include "install/extract/update_rollback.h"
#include "install_machine.h"
#include "lzma/sdk.h"

namespace fs = std::filesystem;

namespace {
// Calls and jumps (E8/E9 with a 32-bit displacement) among repeated words: LZMA2 packs it,
// and the branch filter has addresses to convert, also across the decoder's piece borders.
std::string CodeLike(size_t size, unsigned seed) {
  static const char* const kWords[] = {"push ", "mov eax, ", "ret\n", "lea ", "jmp "};
  std::mt19937 rng(seed);
  std::string out;
  while (out.size() < size) {
    const unsigned r = rng();
    if (r % 3 == 0) {
      out += static_cast<char>(0xE8 + (r >> 8) % 2);
      for (int i = 0; i < 3; ++i) out += static_cast<char>(rng());
      out += (r >> 9) % 2 ? '\0' : '\xFF';
    } else {
      out += kWords[(r >> 4) % 5];
    }
  }
  out.resize(size);
  return out;
}

// Random bytes, which LZMA2 stores unpacked.
std::string Random(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// Files of sizes around the decoder's piece (256 KiB) and write (1 MiB) sizes, an empty
// file and an empty folder; 7zz puts three files in each solid block.
void WriteSources(const fs::path& folder) {
  const std::map<std::string, std::string> files = {
      {"a/empty.dat", ""},
      {"a/one.bin", "x"},
      {"a/four.bin", "\xE8\x01\x02\x03"},
      {"a/code1.exe", CodeLike(300000, 1)},
      {"b/code2.dll", CodeLike((1 << 20) + 3, 2)},
      {"b/random.png", Random(700001, 3)},
      {"b/code3.exe", CodeLike(2600000, 4)},
      {"c/small.txt", CodeLike(4096, 5)},
      {"c/code4.dll", CodeLike((1 << 18) + 3, 6)},
      {"c/code5.dll", CodeLike(1 << 19, 7)},
      {"c/random.bin", Random(400000, 8)},
  };
  for (const auto& [name, data] : files) {
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << data;
  }
  fs::create_directories(folder / "d" / "empty-folder");
  // Stored with the read-only attribute, which the extraction sets.
  fs::permissions(folder / "c" / "code4.dll", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Every file and folder below `folder`, relative, mapped to its bytes (folders end with "/").
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    if (entry.is_directory()) {
      tree[name + "/"] = "";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      tree[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return tree;
}

int Shell(const std::string& command) {
  return std::system((command + " >/dev/null").c_str());
}

struct Chain {
  const char* name;
  const char* methods;  // 7zz's method switches
  bool streamed;        // decoded piece by piece, so the pool of threads may take blocks
};

void PrintTo(const Chain& chain, std::ostream* out) {
  *out << chain.name;
}

const Chain kChains[] = {
    {"bcj_lzma2", "-m0=BCJ -m1=LZMA2:d=4m", true},
    {"lzma2", "-m0=LZMA2:d=4m -mf=off", true},
    {"lzma_whole_block", "-m0=LZMA:d=4m -mf=off", false},
};

class Unzip7zipTest : public ::testing::TestWithParam<Chain> {
 protected:
  void SetUp() override {
    work_ = machine_.Host(L"C:\\");
    WriteSources(work_ / "src");
    archive_ = work_ / "payload.7z";
    ASSERT_EQ(Shell(std::string(SEVEN_ZIP) + " a -t7z -mmt=1 -ms=3f " + GetParam().methods + " " + archive_.string() +
                  " " + (work_ / "src").string() + "/*"),
              0);
    ASSERT_EQ(Shell(std::string(SEVEN_ZIP) + " x -y -o" + (work_ / "ref").string() + " " + archive_.string()), 0);
    fs::create_directories(work_ / "out");
  }

  InstallMachine machine_;
  fs::path work_;
  fs::path archive_;
};

// Names of the entries of `extracted` that are missing from `reference` or differ from it.
std::vector<std::string> Differing(const std::map<std::string, std::string>& extracted,
                                   const std::map<std::string, std::string>& reference) {
  std::vector<std::string> names;
  for (const auto& [name, data] : extracted) {
    const auto found = reference.find(name);
    if (found == reference.end() || found->second != data) names.push_back(name);
  }
  return names;
}

TEST_P(Unzip7zipTest, ExtractsWhat7zzExtracts) {
  EXPECT_TRUE(Unzip7zip(L"C:\\payload.7z", L"C:\\out", nullptr));
  const std::map<std::string, std::string> extracted = Tree(work_ / "out");
  const std::map<std::string, std::string> reference = Tree(work_ / "ref");
  EXPECT_EQ(Differing(extracted, reference), std::vector<std::string>());
  EXPECT_EQ(Differing(reference, extracted), std::vector<std::string>());
}

// Flips one byte of a file.
void Damage(const fs::path& file, uint64_t at) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekg(static_cast<std::streamoff>(at));
  const char byte = static_cast<char>(stream.get() ^ 0x55);
  stream.seekp(static_cast<std::streamoff>(at));
  stream.put(byte);
}

// What the SDK reads of an archive's header: where each solid block's packed stream lies
// ({start, size}), the first entry with data, and the names of the first file of the third
// block and of the last file.
struct Layout {
  std::vector<std::pair<uint64_t, uint64_t>> blocks;
  UINT firstData = 0;
  std::string thirdBlockFirst;
  std::string lastData;
};

// An entry's name as stored (the test's names are ASCII), with "/" between its parts.
std::string EntryName(const CSzArEx& db, UInt32 index) {
  std::string name;
  for (const wchar_t c : ArchiveEntryName(db, index)) name += c == L'\\' ? '/' : static_cast<char>(c);
  return name;
}

Layout ReadLayout(const fs::path& archive) {
  CFileInStream file;
  CLookToRead2 look;
  std::vector<Byte> buffer(1 << 16);
  Layout layout;
  if (InFile_Open(&file.file, archive.c_str()) != 0) return layout;
  FileInStream_CreateVTable(&file);
  LookToRead2_CreateVTable(&look, False);
  look.buf = buffer.data();
  look.bufSize = buffer.size();
  look.realStream = &file.vt;
  LookToRead2_INIT(&look);
  CrcGenerateTable();
  CSzArEx db;
  SzArEx_Init(&db);
  if (SzArEx_Open(&db, &look.vt, &g_szAlloc, &g_szAlloc) == SZ_OK) {
    for (UInt32 f = 0; f < db.db.NumFolders; ++f) {
      const UInt64* pack = db.db.PackPositions + db.db.FoStartPackStreamIndex[f];
      layout.blocks.emplace_back(db.dataPos + pack[0], pack[1] - pack[0]);
    }
    while (layout.firstData < db.NumFiles && db.FileToFolder[layout.firstData] == 0xFFFFFFFF) ++layout.firstData;
    UInt32 last = db.NumFiles;
    while (last > 0 && db.FileToFolder[last - 1] == 0xFFFFFFFF) --last;
    layout.lastData = EntryName(db, last - 1);
    if (db.db.NumFolders > 2) layout.thirdBlockFirst = EntryName(db, db.FolderToFile[2]);
  }
  SzArEx_Free(&db, &g_szAlloc);
  File_Close(&file.file);
  return layout;
}

TEST_P(Unzip7zipTest, DamagedBlockFailsWithoutLeavingDamagedFiles) {
  // One byte in the middle of the packed streams, which lie between the 32-byte start
  // header and the header whose offset the start header gives.
  const auto blocks = ReadLayout(archive_).blocks;
  ASSERT_FALSE(blocks.empty());
  Damage(archive_, (blocks.front().first + blocks.back().first + blocks.back().second) / 2);
  EXPECT_FALSE(Unzip7zip(L"C:\\payload.7z", L"C:\\out", nullptr));

  const std::map<std::string, std::string> reference = Tree(work_ / "ref");
  const std::map<std::string, std::string> extracted = Tree(work_ / "out");
  EXPECT_LT(extracted.size(), reference.size());
  EXPECT_EQ(Differing(extracted, reference), std::vector<std::string>()) << "damaged files were left";
  ASSERT_TRUE(machine_.WaitForLogLine("SzArEx_Extract Error, res = "));
  EXPECT_EQ(LinesWith(machine_.LogLines(), "SzArEx_Extract Error, res = ").size(), 1u);
}

// What an extraction did: its result, the files and folders with their bytes, the attributes
// of each, the progress calls and the log lines (thread id and message).
struct Outcome {
  bool result = false;
  std::map<std::string, std::string> tree;
  std::map<std::string, DWORD> attributes;
  std::vector<UINT> progress;
  std::vector<std::string> log;
};

// The progress calls, and at one of them a wait (up to 30 s) until a file exists: the first
// thread stays at an entry while the workers write ahead.
struct Progress {
  std::vector<UINT> calls;
  UINT waitAt = ~0u;
  fs::path waitFor;
};

void RecordProgress(void* userData, const UINT* index) {
  Progress* progress = static_cast<Progress*>(userData);
  progress->calls.push_back(*index);
  if (*index != progress->waitAt) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(progress->waitFor) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Extracts C:\payload.7z into a fresh C:\out with `threads` threads; `progress` may ask
// for a wait.
Outcome Extract(InstallMachine& machine, const fs::path& out, UINT threads, Progress progress = {}) {
  static int run = 0;
  const std::string begin = "=== run " + std::to_string(++run);
  const std::string end = "=== end " + std::to_string(run);
  fs::remove_all(out);
  fs::create_directories(out);
  Outcome outcome;
  WriteLog(3, L"%hs", begin.c_str());
  const HANDLE archive = CreateFileW(L"C:\\payload.7z", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  const UnzipProgress callback{RecordProgress, &progress};
  outcome.result = Unzip7zipFile(archive, L"C:\\out", &callback, threads);
  outcome.progress = progress.calls;
  CloseHandle(archive);
  WriteLog(3, L"%hs", end.c_str());

  outcome.tree = Tree(out);
  for (const auto& [name, data] : outcome.tree) {
    std::wstring path = L"C:\\out\\";
    for (const char c : name) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    if (path.back() == L'\\') path.pop_back();
    outcome.attributes[name] = GetFileAttributesW(path.c_str());
  }
  EXPECT_TRUE(machine.WaitForLogLine(end));
  bool inside = false;
  for (const std::string& line : machine.LogLines()) {
    if (line.find(end) != std::string::npos) break;
    // "[time][thread id]message": the time differs from run to run, the rest may not.
    if (inside) outcome.log.push_back(line.substr(line.find(']') + 1));
    if (line.find(begin) != std::string::npos) inside = true;
  }
  return outcome;
}

void ExpectSame(const Outcome& several, const Outcome& one) {
  EXPECT_EQ(several.result, one.result);
  EXPECT_EQ(Differing(several.tree, one.tree), std::vector<std::string>());
  EXPECT_EQ(Differing(one.tree, several.tree), std::vector<std::string>());
  EXPECT_EQ(several.attributes, one.attributes);
  EXPECT_EQ(several.progress, one.progress);
  EXPECT_EQ(several.log, one.log);
}

// Extracts with the given threads once per wait (the first thread holding at its first file
// until the named file exists; "" for no wait) and expects each time what one thread left.
void ExpectSameForEachWait(InstallMachine& machine, const fs::path& out, const Layout& layout, UINT threads,
                           const std::vector<std::string>& waits, const Outcome& one) {
  for (const std::string& waitFor : waits) {
    SCOPED_TRACE(std::to_string(threads) + " threads, waiting for " +
                 (waitFor.empty() ? std::string("nothing") : waitFor));
    Progress wait;
    if (!waitFor.empty()) {
      wait.waitAt = layout.firstData;
      wait.waitFor = out / waitFor;
    }
    ExpectSame(Extract(machine, out, threads, wait), one);
  }
}

// The archive as packed, and with each of its blocks damaged: two threads and four leave what
// one thread leaves. The first thread waits at its first file: not at all (the workers soon
// hand the bytes of their blocks over and the first writes them), until a worker has written
// the third block's first file, or until one has written the archive's last file (the
// workers' entries are then all taken from them, or, when a block before fails, taken
// back). With a block damaged the workers take no more blocks after the failure, so only
// files that come before it, or that four workers took at once, are waited for.
TEST_P(Unzip7zipTest, SeveralThreadsDoWhatOneThreadDoes) {
  const Layout layout = ReadLayout(archive_);
  ASSERT_GE(layout.blocks.size(), 4u);
  const fs::path intact = work_ / "intact.7z";
  fs::copy_file(archive_, intact);
  for (int damaged = -1; damaged < static_cast<int>(layout.blocks.size()); ++damaged) {
    SCOPED_TRACE("damaged block " + std::to_string(damaged));
    fs::copy_file(intact, archive_, fs::copy_options::overwrite_existing);
    if (damaged >= 0) Damage(archive_, layout.blocks[damaged].first + layout.blocks[damaged].second / 2);
    const Outcome one = Extract(machine_, work_ / "out", 1);
    EXPECT_EQ(one.result, damaged < 0);
    if (damaged < 0) {
      EXPECT_EQ(one.progress.size(), one.tree.size()) << "one call per entry";
    }
    for (const UINT threads : {2u, 4u}) {
      std::vector<std::string> waits = {std::string()};
      if (GetParam().streamed && damaged < 0) waits = {std::string(), layout.thirdBlockFirst, layout.lastData};
      if (GetParam().streamed && damaged == 1 && threads == 4) waits.push_back(layout.lastData);
      ExpectSameForEachWait(machine_, work_ / "out", layout, threads, waits, one);
    }
  }
}

// An update over an earlier folder (every file of the archive there with other bytes, and one
// file of its own), all or nothing: with the archive intact the folder holds the archive's
// files and its own; with a block damaged the rollback gives back the earlier folder whole.
TEST_P(Unzip7zipTest, UpdateOverAnEarlierFolderIsAllOrNothing) {
  const Layout layout = ReadLayout(archive_);
  const fs::path intact = work_ / "intact.7z";
  fs::copy_file(archive_, intact);
  const fs::path out = work_ / "out";
  std::map<std::string, std::string> updated = Tree(work_ / "ref");
  updated["mine.txt"] = "the folder's own";
  for (const int damaged : {-1, 0, static_cast<int>(layout.blocks.size()) - 1}) {
    for (const UINT threads : {1u, 4u}) {
      SCOPED_TRACE("damaged block " + std::to_string(damaged) + ", " + std::to_string(threads) + " threads");
      fs::copy_file(intact, archive_, fs::copy_options::overwrite_existing);
      if (damaged >= 0) Damage(archive_, layout.blocks[damaged].first + layout.blocks[damaged].second / 2);
      fs::remove_all(out);
      fs::copy(work_ / "ref", out, fs::copy_options::recursive);
      for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file()) std::ofstream(entry.path(), std::ios::trunc) << "earlier " << entry.path();
      std::ofstream(out / "mine.txt") << "the folder's own";
      const std::map<std::string, std::string> before = Tree(out);

      bool extracted = false;
      {
        UpdateJournal journal;
        std::vector<std::wstring> notes;
        ASSERT_TRUE(journal.Open(L"C:\\out", &notes));
        const HANDLE archive = CreateFileW(L"C:\\payload.7z", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        extracted = Unzip7zipFile(archive, L"C:\\out", nullptr, threads, &journal) && journal.Commit();
        CloseHandle(archive);
      }
      std::vector<std::wstring> notes;
      EXPECT_EQ(RollBackUpdate(L"C:\\out", &notes), !extracted);
      EXPECT_EQ(extracted, damaged < 0);
      EXPECT_EQ(Tree(out), extracted ? updated : before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Chains, Unzip7zipTest, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });

// Archives whose blocks meet each other, each valid for 7zz, from make_agreement_archives.py.
struct Agreement {
  const char* name;
  bool extracts;
  int damaged;          // the block damaged, at three quarters of its packed stream; -1 for none
  const char* waitFor;  // the file the first thread waits for, besides nothing
  UINT waitThreads;     // the fewest threads it waits with: with four, each block has its own
};

void PrintTo(const Agreement& agreement, std::ostream* out) {
  *out << agreement.name;
}

const Agreement kAgreements[] = {
    {"names", true, -1, "other/f.bin", 2},      // a name in two blocks, also differing only in case
    {"empty_ends", true, -1, "e/end3.dat", 2},  // 0-byte streams at the ends and starts of blocks
    {"file_folder", false, -1, nullptr, 2},     // a later block's folder where an earlier block put a file
    // The damaged file's folder, which the last block's file needs too, stays as one thread
    // leaves it: made, and empty, also once that file was written ahead and is removed.
    {"shared_parent", false, 1, "q/g.bin", 4},
};

class ThreadsAgreeTest : public ::testing::TestWithParam<Agreement> {};

// Two threads and four leave what one thread leaves, handing over at once or with the
// workers written ahead (to the end, or to a file of the last block).
TEST_P(ThreadsAgreeTest, OnBlocksThatMeet) {
  InstallMachine machine;
  const fs::path work = machine.Host(L"C:\\");
  const fs::path source = fs::path(AGREEMENT_ARCHIVES) / (std::string(GetParam().name) + ".7z");
  ASSERT_EQ(Shell(std::string(SEVEN_ZIP) + " t " + source.string()), 0);
  fs::copy_file(source, work / "payload.7z");
  const Layout layout = ReadLayout(work / "payload.7z");
  ASSERT_GE(layout.blocks.size(), 4u);
  if (GetParam().damaged >= 0) {
    const auto& [start, size] = layout.blocks[GetParam().damaged];
    Damage(work / "payload.7z", start + size * 3 / 4);
  }

  const Outcome one = Extract(machine, work / "out", 1);
  EXPECT_EQ(one.result, GetParam().extracts);
  for (const UINT threads : {2u, 4u}) {
    std::vector<std::string> waits = {std::string()};
    if (GetParam().waitFor != nullptr && threads >= GetParam().waitThreads) waits.push_back(GetParam().waitFor);
    ExpectSameForEachWait(machine, work / "out", layout, threads, waits, one);
  }
}

INSTANTIATE_TEST_SUITE_P(Archives, ThreadsAgreeTest, ::testing::ValuesIn(kAgreements),
                         [](const ::testing::TestParamInfo<Agreement>& info) { return std::string(info.param.name); });
}  // namespace
