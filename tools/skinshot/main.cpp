// skinshot OUTDIR: draws every page of the setup wizard from its skin, in Chinese and in
// English, into OUTDIR/<zh_cn|en_us>-<page>.png at the window's size for that page, and
// writes OUTDIR/places.txt: one line "<language> <page> <control> <left> <top> <right>
// <bottom>" per control a person uses that the page shows, so scripts can click them, and
// OUTDIR/agreement.txt, the agreement text drawn on the agreement page (UTF-8).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "wizard_pages.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skinshot OUTDIR\n");
    return 2;
  }
  std::filesystem::path out = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(out);
  std::ofstream places(out / "places.txt");
  for (skinshot::Language language : {skinshot::Language::Chinese, skinshot::Language::English}) {
    if (!skinshot::UseSkin(language)) {
      std::fprintf(stderr, "skinshot: the skin zip or its language table is missing\n");
      return 1;
    }
    std::string code = skinshot::LanguageCode(language);
    for (const skinshot::Page& page : skinshot::Pages()) {
      skinshot::WizardPage wizard(language, page);
      for (const std::wstring& problem : wizard.Problems()) std::fprintf(stderr, "skinshot: %ls\n", problem.c_str());
      std::filesystem::path file = out / (code + "-" + page.name + ".png");
      if (!wizard.Built() || !wizard.Manager().SaveSnapshot(file.wstring().c_str())) {
        std::fprintf(stderr, "skinshot: cannot draw %s\n", file.c_str());
        return 1;
      }
      for (const skinshot::ControlPlace& place : wizard.Places())
        places << code << ' ' << page.name << ' ' << std::string(place.name.begin(), place.name.end()) << ' '
               << place.rect.left << ' ' << place.rect.top << ' ' << place.rect.right << ' ' << place.rect.bottom
               << '\n';
      std::printf("%s\n", file.c_str());
    }
  }
  std::wstring agreement = skinshot::SampleAgreement();
  std::ofstream(out / "agreement.txt") << std::string(agreement.begin(), agreement.end());
  return places.good() ? 0 : 1;
}
