// A skin zip made for one test: files and pictures written to a temporary folder, packed
// with 7zz, and registered as the process's skin source. Plus helpers that feed window
// messages to a paint manager.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "render/canvas.h"
#include "render/png_file.h"
#include "manager/manager_state.h"
#include "resources/skin_store.h"
#include "skinui/skinui.h"

class SkinFixture {
 public:
  SkinFixture() {
    char pattern[] = "/tmp/skinui-fixture-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  ~SkinFixture() { std::filesystem::remove_all(dir_); }

  SkinFixture& File(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return *this;
  }
  SkinFixture& Picture(const std::string& name, const skinui::Canvas& canvas) {
    EXPECT_TRUE(skinui::WritePng(canvas, dir_ / name));
    return *this;
  }
  // Packs the files and makes them the skin source; the zip stays for the process.
  void Register() {
    std::filesystem::path zip = dir_.string() + ".zip";
    std::string cmd = "cd '" + dir_.string() + "' && 7zz a -tzip -bso0 -bsp0 '" + zip.string() + "' . >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(zip, std::ios::binary);
    static std::vector<uint8_t> bytes;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(zip);
    ASSERT_TRUE(skinui::SkinStore::Get().UseZip(bytes));
  }

 private:
  std::filesystem::path dir_;
};

// A window's manager without a window, holding the tree of a skin file of the fixture.
inline std::unique_ptr<CPaintManagerUI> BuildSkin(const wchar_t* file, CDialogBuilder* builder = nullptr) {
  auto manager = std::make_unique<CPaintManagerUI>();
  manager->Init(nullptr);
  CDialogBuilder own;
  CDialogBuilder& b = builder ? *builder : own;
  EXPECT_TRUE(manager->AttachDialog(b.Create(file, nullptr, manager.get())));
  return manager;
}

inline LRESULT Feed(CPaintManagerUI& manager, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  LRESULT result = 0;
  manager.MessageHandler(message, wParam, lParam, result);
  return result;
}

inline void MoveTo(CPaintManagerUI& manager, int x, int y) { Feed(manager, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

inline void Click(CPaintManagerUI& manager, int x, int y) {
  MoveTo(manager, x, y);
  Feed(manager, WM_LBUTTONDOWN, 0x0001, MAKELPARAM(x, y));
  Feed(manager, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

inline void Type(CPaintManagerUI& manager, const std::wstring& text) {
  for (wchar_t c : text) Feed(manager, WM_CHAR, WPARAM(c));
}

template <typename T>
T* Find(CPaintManagerUI& manager, const wchar_t* name) {
  T* control = dynamic_cast<T*>(manager.FindControl(name));
  EXPECT_NE(control, nullptr) << "no control";
  return control;
}
