// Links planted in the install folder before the extraction: at the destination, the
// version folder, a nested folder or a file of the payload, and hard links at files of the
// payload. Nothing is written through them; each is removed as a link (a hard link as a
// name) and what the payload says is created in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "install/extract/unzip7zip.h"
#include "install_machine.h"

namespace fs = std::filesystem;

namespace {
enum class Kind { FolderLink, FileLink, HardLink };

struct PlantedLink {
  const char* at;  // below C:\dest
  Kind kind;
};

const PlantedLink kLinks[] = {
    {"", Kind::FolderLink},
    {"2.25.0.337", Kind::FolderLink},
    {"2.25.0.337/folder03", Kind::FolderLink},
    {"Launch.exe", Kind::FileLink},
    {"2.25.0.337/Corvexa.exe", Kind::FileLink},
    {"Launch.exe", Kind::HardLink},
    {"2.25.0.337/Corvexa.exe", Kind::HardLink},
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(ExtractionLinks, LinkIsReplacedByWhatThePayloadSays) {
  for (const PlantedLink& link : kLinks) {
    SCOPED_TRACE(link.at);
    InstallMachine machine;
    const fs::path driveC = machine.Host(L"C:\\");
    fs::copy_file(LAYOUT_PAYLOAD, driveC / "payload.7z");
    const fs::path outside = driveC / "Windows" / "System32";
    fs::create_directories(outside);
    std::ofstream(outside / "victim.dll") << "system file";
    const fs::path planted = link.at[0] == '\0' ? driveC / "dest" : driveC / "dest" / link.at;
    fs::create_directories(planted.parent_path());
    switch (link.kind) {
      case Kind::FolderLink: fs::create_directory_symlink(outside, planted); break;
      case Kind::FileLink: fs::create_symlink(outside / "victim.dll", planted); break;
      case Kind::HardLink: fs::create_hard_link(outside / "victim.dll", planted); break;
    }

    EXPECT_TRUE(Unzip7zip(L"C:\\payload.7z", L"C:\\dest", nullptr));

    EXPECT_EQ(ReadText(outside / "victim.dll"), "system file");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::is_symlink(planted));
    if (link.kind == Kind::HardLink) {
      EXPECT_EQ(fs::hard_link_count(planted), 1u);
    }
    EXPECT_TRUE(fs::is_regular_file(driveC / "dest" / "2.25.0.337" / "Corvexa.exe"));
    EXPECT_TRUE(fs::is_regular_file(driveC / "dest" / "Launch.exe"));
    EXPECT_EQ(std::distance(fs::directory_iterator(driveC / "dest" / "2.25.0.337" / "folder03"),
                            fs::directory_iterator()),
              12);
    EXPECT_TRUE(machine.WaitForLogLine(link.kind == Kind::HardLink ? "Hard link removed" : "Link removed"));
  }
}
