/*
 * Runs clearFolder on real folder trees under /tmp and inspects the disk afterwards. The cases fix
 * which folders survive, that links are removed without touching their targets, and what the
 * result is for missing, empty and linked folders. The last test runs a second thread that keeps
 * exchanging folders for links during the clean-up. Each test builds its tree inside its own
 * TempFolder, which removes it at the end of the test.
 */
#include "ClearFolder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Owns a uniquely named folder for one test. Trees and link targets are both placed below it, so
// one removal takes them all.
class TempFolder {
 public:
  TempFolder() {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place.
    char pattern[] = "/tmp/clearfolder-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() {
    // With an error code remove_all reports file system errors there instead of throwing, which a
    // destructor must not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // when touch returns.
  std::ofstream(file) << "x";
}

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

// A sub-folder that is empty when reached is removed, while one that held something is emptied and
// kept. So "c" stays although its only entry, "emptychild", goes.
TEST(ClearFolder, EmptiesNestedFoldersKeepsThoseThatHeldEntriesRemovesEmptyOnes) {
  TempFolder temp;
  const fs::path work = temp.path() / "work";
  touch(work / "top.txt");
  touch(work / ".hidden");
  touch(work / "a" / "b" / "deep.bin");
  touch(work / "a" / "mid.txt");
  fs::create_directories(work / "empty");
  fs::create_directories(work / "c" / "emptychild");

  EXPECT_TRUE(clearFolder(q(work), false));

  EXPECT_TRUE(fs::is_directory(work));
  EXPECT_FALSE(fs::exists(work / "top.txt"));
  EXPECT_FALSE(fs::exists(work / ".hidden"));
  EXPECT_FALSE(fs::exists(work / "empty"));
  EXPECT_TRUE(fs::is_empty(work / "a" / "b"));
  EXPECT_FALSE(fs::exists(work / "a" / "mid.txt"));
  EXPECT_TRUE(fs::is_directory(work / "c"));
  EXPECT_FALSE(fs::exists(work / "c" / "emptychild"));
}

TEST(ClearFolder, LinksAreRemovedWhatTheyPointToKeepsContentAndPermissions) {
  TempFolder temp;
  const fs::path work = temp.path() / "work";
  const fs::path outside = temp.path() / "outside";
  touch(outside / "keep.txt");
  touch(outside / "file.txt");
  // Unusual modes, 0750 for the folder and 0604 for the file, so that a permission change made
  // through a link would show.
  const auto folderMode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
  const auto fileMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
  fs::permissions(outside, folderMode);
  fs::permissions(outside / "file.txt", fileMode);
  fs::create_directories(work / "nested");
  fs::create_directory_symlink(outside, work / "folder-link");
  fs::create_symlink(outside / "file.txt", work / "nested" / "file-link");
  fs::create_symlink(temp.path() / "nowhere", work / "dangling-link");

  EXPECT_TRUE(clearFolder(q(work), false));

  // symlink_status examines the link itself. Following it would report "dangling-link" as absent
  // even if it were still there.
  for (const char* link : {"folder-link", "nested/file-link", "dangling-link"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(work / link))) << link;
  EXPECT_EQ(fs::status(outside).permissions(), folderMode);
  EXPECT_EQ(fs::status(outside / "file.txt").permissions(), fileMode);
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  std::ifstream in(outside / "file.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x");
}

TEST(ClearFolder, MissingFolderIsCleared) {
  TempFolder temp;
  EXPECT_TRUE(clearFolder(q(temp.path() / "nothing"), true));
}

TEST(ClearFolder, EmptyFolderGoesOnlyWhenAsked) {
  TempFolder temp;
  fs::create_directories(temp.path() / "keep");
  fs::create_directories(temp.path() / "drop");
  EXPECT_TRUE(clearFolder(q(temp.path() / "keep"), false));
  EXPECT_TRUE(clearFolder(q(temp.path() / "drop"), true));
  EXPECT_TRUE(fs::is_directory(temp.path() / "keep"));
  EXPECT_FALSE(fs::exists(temp.path() / "drop"));
}

TEST(ClearFolder, AFolderItselfALinkIsNotFollowed) {
  TempFolder temp;
  touch(temp.path() / "outside" / "keep.txt");
  fs::create_directory_symlink(temp.path() / "outside", temp.path() / "work");
  // The folder passed in is itself a link, so the call must report failure and leave the target's
  // content in place.
  EXPECT_FALSE(clearFolder(q(temp.path() / "work"), false));
  EXPECT_TRUE(fs::exists(temp.path() / "outside" / "keep.txt"));
}

// Sub-folders swapped for links to another folder, and back, while the clean-up runs: whatever
// it finds at each moment, it never goes through a link.
TEST(ClearFolder, FoldersSwappedForLinksWhileClearingAreNeverFollowed) {
  TempFolder temp;
  const fs::path work = temp.path() / "work";
  const fs::path outside = temp.path() / "outside";
  constexpr int kFolders = 8;
  QElapsedTimer timer;
  timer.start();
  // The outcome depends on timing, so the race is repeated, up to 200 rounds, with no new round
  // begun after 1.5 seconds.
  for (int round = 0; round < 200 && timer.elapsed() < 1500; ++round) {
    SCOPED_TRACE(round);
    touch(outside / "keep.txt");
    for (int i = 0; i < kFolders; ++i) touch(work / ("d" + std::to_string(i)) / "sub" / "file.txt");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      while (!stop)
        for (int i = 0; i < kFolders; ++i) {
          const fs::path folder = work / ("d" + std::to_string(i));
          const fs::path aside = work / ("aside" + std::to_string(i));
          std::error_code ec;
          fs::rename(folder, aside, ec);
          // The rename fails, for example, when the clean-up has already removed the folder. There
          // is nothing to swap then, so the next one is tried.
          if (ec) continue;
          fs::create_directory_symlink(outside, folder, ec);
          std::this_thread::yield();
          // The link has to go before the real folder can take its name back.
          fs::remove(folder, ec);
          fs::rename(aside, folder, ec);
        }
    });
    // The result is ignored because it depends on what the clean-up met. Only the survival of the
    // outside file is asserted.
    clearFolder(q(work), false);
    stop = true;
    // The swapper must have ended before the check, since a failing ASSERT leaves the function and
    // destroying a joinable thread ends the program. It also must not recreate entries while
    // remove_all runs.
    swapper.join();
    ASSERT_TRUE(fs::exists(outside / "keep.txt"));
    fs::remove_all(work);
  }
}
