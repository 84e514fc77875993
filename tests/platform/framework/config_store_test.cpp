// Configuration stores on disk: a reload that cannot read the file keeps the memory copy,
// and no write replaces a file that could not be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "ConfigData.h"
#include "framework/Tools.h"

namespace fs = std::filesystem;

namespace {

const char kStore[] = "[A]\none=1\ntwo=2\n[B]\nthree=3\n";

// Owns one folder per test. The clean-up passes error codes because store.ini may be missing or be
// a link to itself by then, and a destructor must not throw.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/configstore-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path_ / "store.ini", fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Returns the exact bytes, or an empty string if the file cannot be opened.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Three ways in which a path exists but cannot be read as a file, as distinct from a missing file,
// which counts as an empty store.
enum class Unreadable { LinkLoop, Folder, NoPermission };

struct UnreadableCase {
  const char* name;
  Unreadable kind;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const UnreadableCase& unreadable, std::ostream* out) { *out << unreadable.name; }

class ConfigStoreUnreadable : public testing::TestWithParam<UnreadableCase> {};

}  // namespace

TEST_P(ConfigStoreUnreadable, ReloadKeepsTheMemoryCopyAndSaveLeavesTheFileAlone) {
  // Permission bits do not stop root from reading, so this case could not produce the failure it
  // needs.
  if (GetParam().kind == Unreadable::NoPermission && geteuid() == 0) GTEST_SKIP() << "root reads any file";
  TempFolder temp;
  const fs::path file = temp.path() / "store.ini";
  std::ofstream(file) << kStore;
  Tools::config_data store(file);
  // Loads the file while it is still readable. Without this there would be no memory copy to keep.
  ASSERT_TRUE(Tools::config_reopen(&store));

  switch (GetParam().kind) {
    case Unreadable::LinkLoop:
      fs::remove(file);
      // The link's target is its own name, so opening it fails with too many levels of links.
      fs::create_symlink(file.filename(), file);
      break;
    case Unreadable::Folder:
      fs::rename(file, temp.path() / "moved.ini");
      fs::create_directory(file);
      break;
    case Unreadable::NoPermission:
      fs::permissions(file, fs::perms::none);
      break;
  }
  // Taken after the switch and without following links, so the later comparison shows whether the
  // save put a regular file in place of the link or folder.
  const fs::file_type before = fs::symlink_status(file).type();

  EXPECT_FALSE(Tools::config_reopen(&store));
  EXPECT_EQ(Tools::config_get_int(&store, "A", "two", 0), 2);
  EXPECT_EQ(Tools::config_get_int(&store, "B", "three", 0), 3);
  // Setting a value works on the memory copy alone and succeeds, but the save must refuse.
  EXPECT_TRUE(Tools::config_set_int(&store, "A", "one", 5));
  EXPECT_FALSE(Tools::config_save(&store));

  EXPECT_EQ(fs::symlink_status(file).type(), before);
  // Only here does the original file still lie at its path, so its content can be compared and the
  // recovery tried.
  if (GetParam().kind == Unreadable::NoPermission) {
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_EQ(contents(file), kStore);
    // Readable again: the file's state comes back and writes go through.
    EXPECT_TRUE(Tools::config_reopen(&store));
    // The successful reload discards the unsaved 5 and brings back the 1 from disk.
    EXPECT_EQ(Tools::config_get_int(&store, "A", "one", 0), 1);
    EXPECT_TRUE(Tools::config_set_int(&store, "A", "one", 6));
    EXPECT_TRUE(Tools::config_save(&store));
    // Only the changed value differs; the order of sections and keys is kept.
    EXPECT_EQ(contents(file), "[A]\none=6\ntwo=2\n[B]\nthree=3\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConfigStoreUnreadable,
                         testing::Values(UnreadableCase{"LinkLoop", Unreadable::LinkLoop},
                                         UnreadableCase{"FolderInItsPlace", Unreadable::Folder},
                                         UnreadableCase{"NoReadPermission", Unreadable::NoPermission}),
                         [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// A missing file is no error: the reload succeeds, reads give the caller's default (7 here), and
// the save creates the file.
TEST(ConfigStore, MissingFileIsAnEmptyStoreThatSaves) {
  TempFolder temp;
  const fs::path file = temp.path() / "store.ini";
  Tools::config_data store(file);
  ASSERT_TRUE(Tools::config_reopen(&store));
  EXPECT_EQ(Tools::config_get_int(&store, "A", "one", 7), 7);
  EXPECT_TRUE(Tools::config_set_int(&store, "A", "one", 1));
  EXPECT_TRUE(Tools::config_save(&store));
  EXPECT_EQ(contents(file), "[A]\none=1\n");
}
