// The path panel's folder dialog: it opens at the folder chosen last; a used folder named
// "Corvexa" is confirmed first, with a question that reads as a sentence in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/folder_dialog.h"
#include "win32/ext/hostpath.h"
#include "wizard_machine.h"

namespace {

// Drives the folder dialog and the overwrite question without a user: a test writes the answers to
// a file first, one line per dialog, then calls the code and reads back what each dialog showed.
// The answers are used up in order, so their number and sequence must match the dialogs a test
// opens. Folders are created on the host through the mapped path, so the code under test finds
// them under their Windows names.
void Answer(const WizardMachine& machine, const std::string& answers) {
  std::ofstream(machine.root() / "answers.txt") << answers;
}

// A path that cannot be mapped becomes an empty path instead of an error.
std::filesystem::path Host(const std::wstring& windowsPath) {
  return winlayer::HostPath(windowsPath).value_or(std::filesystem::path());
}

TEST(FolderDialog, OpensAtTheFolderChosenLast) {
  WizardMachine machine;
  // Three answers for three dialogs: a typed folder, a plain OK and a cancel.
  Answer(machine, "D:\\Apps\nIDOK\ncancel\n");
  std::wstring folder;
  ASSERT_TRUE(BrowseForInstallFolder(nullptr, folder));
  EXPECT_EQ(folder, L"D:\\Apps");
  // Emptied so that the folder returned next can only come from the remembered choice, not from
  // the variable passed in.
  folder.clear();
  ASSERT_TRUE(BrowseForInstallFolder(nullptr, folder));  // "IDOK" takes the preselected folder
  EXPECT_EQ(folder, L"D:\\Apps");
  EXPECT_FALSE(BrowseForInstallFolder(nullptr, folder));
  const auto dialogs = machine.Dialogs();
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_EQ(DialogField(dialogs[0], "text"), "folder choose：");
  // The record doubles backslashes, so D:\Apps appears with two. The cancelled dialog too was
  // opened at the folder chosen before.
  EXPECT_EQ(DialogField(dialogs[2], "selection"), "D:\\\\Apps");
}

TEST(FolderDialog, OnlyAUsedFolderNamedAfterTheProductNeedsConfirmation) {
  WizardMachine machine;
  for (const wchar_t* folder : {L"D:\\Used\\Corvexa", L"D:\\Corvexa", L"D:\\Empty\\Corvexa", L"D:\\Used\\corvexa",
                                L"D:\\Other"})
    std::filesystem::create_directories(Host(folder));
  for (const wchar_t* file : {L"D:\\Used\\Corvexa\\a.txt", L"D:\\Corvexa\\a.txt", L"D:\\Used\\corvexa\\a.txt",
                              L"D:\\Other\\a.txt"})
    std::ofstream(Host(file)) << "x";
  // Asking takes both the exact name and some content: an empty or missing folder is not asked
  // about, nor is a used one whose name differs in case.
  const struct {
    const wchar_t* folder;
    bool ask;
  } cases[] = {
      {L"D:\\Used\\Corvexa", true}, {L"D:\\Corvexa", true},   {L"D:\\Empty\\Corvexa", false},
      {L"D:\\Used\\corvexa", false}, {L"D:\\Other", false}, {L"D:\\Missing\\Corvexa", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NeedsCoverConfirmation(c.folder), c.ask) << testing::PrintToString(c.folder);
  EXPECT_TRUE(IsFolderEmpty(L"D:\\Empty\\Corvexa\\*.*"));
  // The argument is a search pattern, not a bare folder. Subfolders count as content, as this
  // folder holds no files of its own.
  EXPECT_FALSE(IsFolderEmpty(L"D:\\Used\\*.*"));
}

TEST(ConfirmCoverFolder, NamesTheFolderInBothLanguages) {
  WizardMachine machine;
  Answer(machine, "IDNO\nIDYES\n");
  EXPECT_EQ(ConfirmCoverFolder(nullptr, L"D:\\Used\\Corvexa"), IDNO);
  ASSERT_TRUE(CPaintManagerUI::SetDefLang(L"zh_cn"));
  EXPECT_EQ(ConfirmCoverFolder(nullptr, L"D:\\Used\\Corvexa"), IDYES);
  const auto dialogs = machine.Dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(DialogField(dialogs[0], "text"),
            "A Corvexa folder already exists. Continuing to install will overwrite the contents of the folder. Are you "
            "sure you want to continue?");
  EXPECT_EQ(DialogField(dialogs[0], "caption"), "tip");
  EXPECT_EQ(DialogField(dialogs[0], "buttons"), "YESNO");
  // The Chinese sentence begins with the full path, with its backslashes doubled by the record,
  // while the English one gives just the folder's name.
  EXPECT_EQ(DialogField(dialogs[1], "text"),
            "D:\\\\Used\\\\Corvexa当前已存在Corvexa文件夹，安装将覆盖该文件夹的内容，确定继续安装吗？");
  EXPECT_EQ(DialogField(dialogs[1], "caption"), "提示");
}

}  // namespace
