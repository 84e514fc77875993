// skin_art OUTDIR: draws every picture of the wizard's skin into OUTDIR as PNG files.
#include <cstdio>
#include <filesystem>

#include "pictures.h"
#include "render/png_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin_art OUTDIR\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  for (const art::Picture& picture : art::AllPictures()) {
    if (!skinui::WritePng(picture.draw(), out / picture.file)) {
      std::fprintf(stderr, "skin_art: cannot write %s\n", picture.file.c_str());
      return 1;
    }
  }
  return 0;
}
