// Unzip7zip against 7zz on archives that 7zz packs into several solid blocks: the same files
// for each coder chain (LZMA2 behind the x86 filter and LZMA2 alone, decoded piece by piece,
// and LZMA, which the SDK decodes whole), and a damaged block that fails without leaving a
// damaged file behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "install/unzip7zip.h"
#include "install_machine.h"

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
};

void PrintTo(const Chain& chain, std::ostream* out) {
  *out << chain.name;
}

const Chain kChains[] = {
    {"bcj_lzma2", "-m0=BCJ -m1=LZMA2:d=4m"},
    {"lzma2", "-m0=LZMA2:d=4m -mf=off"},
    {"lzma_whole_block", "-m0=LZMA:d=4m -mf=off"},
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

TEST_P(Unzip7zipTest, DamagedBlockFailsWithoutLeavingDamagedFiles) {
  {
    // One byte in the middle of the packed streams, which lie between the 32-byte start
    // header and the header whose offset the start header gives.
    std::fstream file(archive_, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char offset[8] = {};
    file.seekg(12);
    file.read(reinterpret_cast<char*>(offset), 8);
    uint64_t packed = 0;
    for (int i = 7; i >= 0; --i) packed = packed << 8 | offset[i];
    file.seekg(static_cast<std::streamoff>(32 + packed / 2));
    const char byte = static_cast<char>(file.get() ^ 0x55);
    file.seekp(static_cast<std::streamoff>(32 + packed / 2));
    file.put(byte);
  }
  EXPECT_FALSE(Unzip7zip(L"C:\\payload.7z", L"C:\\out", nullptr));

  const std::map<std::string, std::string> reference = Tree(work_ / "ref");
  const std::map<std::string, std::string> extracted = Tree(work_ / "out");
  EXPECT_LT(extracted.size(), reference.size());
  EXPECT_EQ(Differing(extracted, reference), std::vector<std::string>()) << "damaged files were left";
  ASSERT_TRUE(machine_.WaitForLogLine("SzArEx_Extract Error, res = "));
  EXPECT_EQ(LinesWith(machine_.LogLines(), "SzArEx_Extract Error, res = ").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Chains, Unzip7zipTest, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });
}  // namespace
