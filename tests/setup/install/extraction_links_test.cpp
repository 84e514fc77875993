// Links planted in the install folder before the extraction: at the destination, the
// version folder, a nested folder or a file of the payload. Nothing is written through
// them; each is removed as a link and what the payload says is created in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "install/extract/unzip7zip.h"
#include "install_machine.h"

namespace fs = std::filesystem;

namespace {
struct PlantedLink {
  const char* at;  // below C:\dest
  bool folder;     // a link to a folder, else to a file
};

const PlantedLink kLinks[] = {
    {"", true},
    {"2.25.0.337", true},
    {"2.25.0.337/folder03", true},
    {"Launch.exe", false},
    {"2.25.0.337/Corvexa.exe", false},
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
    if (link.folder) {
      fs::create_directory_symlink(outside, planted);
    } else {
      fs::create_symlink(outside / "victim.dll", planted);
    }

    EXPECT_TRUE(Unzip7zip(L"C:\\payload.7z", L"C:\\dest", nullptr));

    EXPECT_EQ(ReadText(outside / "victim.dll"), "system file");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::is_symlink(planted));
    EXPECT_TRUE(fs::is_regular_file(driveC / "dest" / "2.25.0.337" / "Corvexa.exe"));
    EXPECT_TRUE(fs::is_regular_file(driveC / "dest" / "Launch.exe"));
    EXPECT_EQ(std::distance(fs::directory_iterator(driveC / "dest" / "2.25.0.337" / "folder03"),
                            fs::directory_iterator()),
              12);
    EXPECT_TRUE(machine.WaitForLogLine("Link removed"));
  }
}
