// The skin XML over arbitrary bytes, read through the skin archive as the setup reads it.
// A skin that builds attaches to a window's manager, lays out and draws; building the same
// skin twice gives the same tree size and reports the same problems.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "manager/manager_state.h"
#include "resources/skin_store.h"
#include "skinui/skinui.h"

namespace {

void Put16(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A zip holding one stored file "skin.xml".
std::vector<uint8_t> SkinZip(const uint8_t* data, size_t size) {
  const std::string name = "skin.xml";
  const uint32_t crc = uint32_t(crc32(0L, data, uInt(size)));
  std::vector<uint8_t> zip;
  Put32(zip, 0x04034b50);
  Put16(zip, 10), Put16(zip, 0), Put16(zip, 0), Put32(zip, 0);
  Put32(zip, crc), Put32(zip, uint32_t(size)), Put32(zip, uint32_t(size));
  Put16(zip, unsigned(name.size())), Put16(zip, 0);
  zip.insert(zip.end(), name.begin(), name.end());
  zip.insert(zip.end(), data, data + size);
  const uint32_t directory = uint32_t(zip.size());
  Put32(zip, 0x02014b50);
  Put16(zip, 20), Put16(zip, 10), Put16(zip, 0), Put16(zip, 0), Put32(zip, 0);
  Put32(zip, crc), Put32(zip, uint32_t(size)), Put32(zip, uint32_t(size));
  Put16(zip, unsigned(name.size())), Put16(zip, 0), Put16(zip, 0), Put16(zip, 0), Put16(zip, 0);
  Put32(zip, 0), Put32(zip, 0);
  zip.insert(zip.end(), name.begin(), name.end());
  const uint32_t directorySize = uint32_t(zip.size()) - directory;
  Put32(zip, 0x06054b50);
  Put16(zip, 0), Put16(zip, 0), Put16(zip, 1), Put16(zip, 1);
  Put32(zip, directorySize), Put32(zip, directory), Put16(zip, 0);
  return zip;
}

struct Built {
  std::unique_ptr<CPaintManagerUI> manager;
  std::vector<std::wstring> problems;
  bool built = false;
};

Built Build() {
  Built result;
  result.manager = std::make_unique<CPaintManagerUI>();
  result.manager->Init(nullptr);
  CDialogBuilder builder;
  CControlUI* root = builder.Create(L"skin.xml", nullptr, result.manager.get());
  result.problems = builder.Problems();
  if (root) {
    FUZZ_CHECK(result.manager->AttachDialog(root));
    result.built = true;
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return UseTemporaryMachine(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> zip;  // the skin source keeps pointing into it
  zip = SkinZip(data, size);
  FUZZ_CHECK(skinui::SkinStore::Get().UseZip(zip));

  Built first = Build();
  Built second = Build();
  FUZZ_CHECK(first.built == second.built);
  FUZZ_CHECK(first.problems == second.problems);
  for (const auto& problem : first.problems) FUZZ_CHECK(!problem.empty());
  if (!first.built) return 0;
  const SIZE size1 = first.manager->GetInitSize(), size2 = second.manager->GetInitSize();
  FUZZ_CHECK(size1.cx == size2.cx && size1.cy == size2.cy);
  first.manager->State().Render();
  return 0;
}
