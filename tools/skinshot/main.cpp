// skinshot OUTDIR: draws every page of the setup wizard from its skin, in Chinese and in
// English, into OUTDIR/<zh_cn|en_us>-<page>.png at the window's size for that page, and
// writes OUTDIR/places.txt: one line "<language> <page> <control> <left> <top> <right>
// <bottom>" per control a person uses that the page shows, so scripts can click them, and
// OUTDIR/agreement.txt, the agreement text drawn on the agreement page (UTF-8).
// skinshot OUTDIR PERCENT...: draws only the progress page at each value (0 to 100), into
// OUTDIR/<zh_cn|en_us>-progress-<value>.png.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wizard_pages.h"

namespace {

bool Draw(skinshot::Language language, const skinshot::Page& page, const std::filesystem::path& file,
          std::ofstream* places) {
  skinshot::WizardPage wizard(language, page);
  for (const std::wstring& problem : wizard.Problems()) std::fprintf(stderr, "skinshot: %ls\n", problem.c_str());
  if (!wizard.Built() || !wizard.Manager().SaveSnapshot(file.wstring().c_str())) {
    std::fprintf(stderr, "skinshot: cannot draw %s\n", file.c_str());
    return false;
  }
  if (places)
    for (const skinshot::ControlPlace& place : wizard.Places())
      *places << skinshot::LanguageCode(language) << ' ' << page.name << ' '
              << std::string(place.name.begin(), place.name.end()) << ' ' << place.rect.left << ' ' << place.rect.top
              << ' ' << place.rect.right << ' ' << place.rect.bottom << '\n';
  std::printf("%s\n", file.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: skinshot OUTDIR [PERCENT...]\n");
    return 2;
  }
  std::vector<int> percents;
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const long value = std::strtol(argv[i], &end, 10);
    if (*end != '\0' || value < 0 || value > 100) {
      std::fprintf(stderr, "skinshot: %s is no percentage from 0 to 100\n", argv[i]);
      return 2;
    }
    percents.push_back(static_cast<int>(value));
  }
  std::filesystem::path out = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(out);
  std::ofstream places;
  if (percents.empty()) places.open(out / "places.txt");
  for (skinshot::Language language : {skinshot::Language::Chinese, skinshot::Language::English}) {
    if (!skinshot::UseSkin(language)) {
      std::fprintf(stderr, "skinshot: the skin zip or its language table is missing\n");
      return 1;
    }
    const std::string code = skinshot::LanguageCode(language);
    for (int percent : percents)
      if (!Draw(language, skinshot::ProgressPage(percent), out / (code + "-progress-" + std::to_string(percent) + ".png"),
                nullptr))
        return 1;
    if (!percents.empty()) continue;
    for (const skinshot::Page& page : skinshot::Pages())
      if (!Draw(language, page, out / (code + "-" + page.name + ".png"), &places)) return 1;
  }
  if (!percents.empty()) return 0;
  std::wstring agreement = skinshot::SampleAgreement();
  std::ofstream(out / "agreement.txt") << std::string(agreement.begin(), agreement.end());
  return places.good() ? 0 : 1;
}
