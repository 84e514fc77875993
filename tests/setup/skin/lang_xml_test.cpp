// The language table as packed into skin.zip: both sections, the same 34 keys in the same
// order, and the texts the program shows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "resources/lang_table.h"
#include "resources/zip_archive.h"

namespace {

// Checks the packed language table from two sides. The fixture reads the zip into memory, opens it
// and extracts lang.xml before each test. One test parses the raw XML itself, so it sees the ids
// and their order. The other loads the same bytes into LangTable and compares the resolved texts
// after switching sections.
std::vector<uint8_t> ReadAll(const char* path) {
  // Binary mode keeps the zip bytes unchanged; a file that does not open gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class LangXml : public testing::Test {
 protected:
  void SetUp() override {
    zipBytes_ = ReadAll(SKIN_ZIP_PATH);
    ASSERT_TRUE(zip_.Open(zipBytes_));
    auto lang = zip_.Read("lang.xml");
    ASSERT_TRUE(lang);
    xml_ = *lang;
  }
  // Declared before zip_, so the bytes outlive the archive opened over them.
  std::vector<uint8_t> zipBytes_;
  skinui::ZipArchive zip_;
  std::vector<uint8_t> xml_;
};

TEST_F(LangXml, HoldsTheSameKeysInBothSections) {
  ASSERT_GE(xml_.size(), 3u);
  // This is the UTF-8 byte order mark; the size check above keeps begin() + 3 in range.
  EXPECT_EQ(std::string(xml_.begin(), xml_.begin() + 3), "\xEF\xBB\xBF");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(xml_.data(), xml_.size()));
  std::vector<std::string> keys[2];
  int i = 0;
  for (const char* section : {"zh_cn", "en_us"}) {
    for (pugi::xml_node item : doc.child("language").child(section).children()) {
      EXPECT_STREQ(item.name(), "item");
      // pugixml gives an empty string for a missing id, so such an item still counts towards the
      // 34.
      keys[i].push_back(item.attribute("id").value());
    }
    ++i;
  }
  EXPECT_EQ(keys[0].size(), 34u);
  // Comparing vectors also catches a different order or a repeated key, which comparing sets would
  // miss.
  EXPECT_EQ(keys[0], keys[1]);
}

TEST_F(LangXml, GivesTheProgramsTexts) {
  skinui::LangTable table;
  ASSERT_TRUE(table.Load(xml_));
  struct Case {
    const wchar_t* key;
    const wchar_t* zh;
    const wchar_t* en;
  } cases[] = {
      {L"#TEXT_TIP", L"提示", L"tip"},
      {L"#TEXT_TIP_USE_ADMIN", L"请使用管理员权限安装!", L"Go to the administrator account to install!"},
      {L"#TEXT_TIP_ALREADY_RUN", L"安装程序已经在运行!", L"The installation program is running!"},
      {L"#TEXT_TIP_TITLE", L"%s安装程序", L"%s Installation"},
      {L"#TEXT_TIP_COVER_PATH", L"%s当前已存在%s文件夹，安装将覆盖该文件夹的内容，确定继续安装吗？",
       L"A %s folder already exists. Continuing to install will overwrite the contents of the folder. Are you sure "
       L"you want to continue?"},
      {L"#TEXT_TIP_PATH_TOOLONG", L"所指定安装目录过长， 请重新选定！",
       L"selected installation folder is too long, please reselect!"},
      {L"#TEXT_TIP_INSTALL_FAILED", L"安装失败，请更换其他磁盘目录(如D:\\\\)安装!",
       L"The installation fails, please try to change the installation path reinstall!"},
      {L"#TEXT_TIP_SELECT_PATH", L"请选择安装目录：", L"folder choose："},
      {L"#TEXT_INSTALL_ING", L"安装中...", L"Installing..."},
      {L"#TEXT_INSTALL_BTN_PROROCOL", L"《安装许可协议》", L"read and accepted"},
      {L"#TEXT_INSTALL_PROROCOLINFO", L"安装许可", L"Installation Permit"},
  };
  ASSERT_TRUE(table.SelectSection(L"zh_cn"));
  // The doubled escapes in the install-failed literal mean that the text itself holds two
  // backslashes after D:.
  for (const Case& c : cases) EXPECT_EQ(table.Resolve(c.key), c.zh);
  ASSERT_TRUE(table.SelectSection(L"en_us"));
  for (const Case& c : cases) EXPECT_EQ(table.Resolve(c.key), c.en);
}

}  // namespace
