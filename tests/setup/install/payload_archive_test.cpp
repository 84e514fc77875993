// The payload archive beside the install is held from its creation until the extraction
// ends: another process can neither write, delete nor rename it meanwhile, and a link
// planted at its name is not written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "install/payload_archive.h"
#include "install_machine.h"
#include "swap_attempts.h"

namespace fs = std::filesystem;

namespace {
std::vector<char> ReadPayload() {
  std::ifstream in(LAYOUT_PAYLOAD, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Attempts {
  std::vector<std::string> lines;
};

// On the first and the last entry: what another process manages to do to the archive.
void TryToSwap(void* userData, const UINT* entryIndex) {
  if (*entryIndex != 0 && *entryIndex != 336) return;
  static_cast<Attempts*>(userData)->lines.push_back(SwapAttempts("C:\\dest\\Active.7z"));
}

class PayloadArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    payload_ = ReadPayload();
    ASSERT_FALSE(payload_.empty());
    fs::create_directories(machine_.Host(L"C:\\dest"));
  }
  bool Unzip(const UnzipProgress* progress) {
    return UnzipPayloadArchive(payload_.data(), static_cast<DWORD>(payload_.size()), L"C:\\dest\\Active.7z",
                               FILE_ATTRIBUTE_HIDDEN, L"C:\\dest", progress, nullptr);
  }
  InstallMachine machine_;
  std::vector<char> payload_;
};
}  // namespace

TEST_F(PayloadArchiveTest, AnotherProcessCannotWriteDeleteOrRenameItWhileTheSetupRuns) {
  Attempts attempts;
  const UnzipProgress progress{TryToSwap, &attempts};
  EXPECT_TRUE(Unzip(&progress));
  EXPECT_EQ(attempts.lines, (std::vector<std::string>{kAllRefused, kAllRefused}));
  EXPECT_FALSE(fs::exists(machine_.Host(L"C:\\dest\\Active.7z")));
  EXPECT_FALSE(fs::exists(machine_.Host(L"C:\\dest\\Active.7z.swapped")));
  EXPECT_TRUE(fs::exists(machine_.Host(L"C:\\dest\\2.25.0.337\\Corvexa.exe")));
}

TEST_F(PayloadArchiveTest, LinkPlantedAtItsNameIsRemovedNotWrittenThrough) {
  const fs::path target = machine_.Host(L"C:\\") / "victim.dll";
  std::ofstream(target) << "not the payload";
  fs::create_symlink(target, machine_.Host(L"C:\\dest") / "Active.7z");

  EXPECT_TRUE(Unzip(nullptr));
  std::ifstream in(target);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "not the payload");
  EXPECT_FALSE(fs::exists(fs::symlink_status(machine_.Host(L"C:\\dest") / "Active.7z")));
}
