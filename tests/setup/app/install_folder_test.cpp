// The wizard's install folder: the folder it proposes, the folder it takes from the edit,
// and the checks before an install, each refusal with its message.
#include <gtest/gtest.h>

#include "app/install_folder.h"
#include "install/product.h"
#include "support/registry_helpers.h"
#include "win32/api.h"
#include "win32/ext/hostpath.h"
#include "wizard_machine.h"

namespace {

// Checks how an install folder is proposed, completed from the edit field and accepted or refused
// before an install. The tests work on a prepared machine whose drives differ in free space and
// whose registry can hold an earlier install path. Accepting a folder also creates it, so the
// tests look at the disk as well as at the result. A refusal shows one message box, which is
// compared with the expected text.
std::filesystem::path Host(const std::wstring& windowsPath) {
  return winlayer::HostPath(windowsPath).value_or(std::filesystem::path());
}

TEST(InstallFolder, ProposesTheProgramFilesFolderOrTheRecordedOne) {
  WizardMachine machine;
  // With nothing recorded yet, the proposal is the program files folder and the recorded path is
  // empty.
  EXPECT_EQ(DefaultInstallFolder(), L"C:\\Program Files (x86)\\Corvexa\\");
  EXPECT_EQ(RecordedInstallPath(), L"");
  ASSERT_TRUE(RegistryWriteString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallPath", L"D:\\Tools\\Corvexa"));
  EXPECT_EQ(RecordedInstallPath(), L"D:\\Tools\\Corvexa");
}

// A recorded folder too long for the buffer is not read in part: no earlier install is proposed.
TEST(InstallFolder, RecordedFolderTooLongToReadCountsAsNone) {
  WizardMachine machine;
  // 3 + 260 + 9 = 272 characters, more than MAX_PATH.
  const std::wstring tooLong = L"D:\\" + std::wstring(MAX_PATH, L'x') + L"\\Corvexa\\";
  ASSERT_TRUE(RegistryWriteString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallPath", tooLong.c_str()));
  EXPECT_EQ(RecordedInstallPath(), L"");
}

TEST(InstallFolder, DerivesTheFolderFromTheEditUnlessItIsTheOneKnown) {
  WizardMachine machine;
  // An edit equal to the known folder comes back unchanged, even without a closing backslash;
  // other text gets one if it lacks it. An empty edit stays empty, and blanks are kept, so "
  // D:\Apps " gets its backslash after the last blank.
  const struct {
    const wchar_t* edit;
    const wchar_t* known;
    const wchar_t* result;
  } cases[] = {
      {L"D:\\Apps", L"", L"D:\\Apps\\"},
      {L"D:\\Apps\\", L"", L"D:\\Apps\\"},
      {L"", L"", L""},
      {L"", L"D:\\Recorded", L""},
      {L"D:\\Recorded", L"D:\\Recorded", L"D:\\Recorded"},   // the known folder stays as it is
      {L"d:\\recorded", L"D:\\Recorded", L"d:\\recorded\\"},  // compared with case
      {L"C:\\Program Files (x86)\\", L"", L"C:\\Program Files (x86)\\"},
      {L" D:\\Apps ", L"", L" D:\\Apps \\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DeriveInstallPath(c.edit, c.known), c.result)
        << testing::PrintToString(c.edit) << " / " << testing::PrintToString(c.known);
}

TEST(CheckInstallPath, RefusesInOrderWithOneMessageEach) {
  WizardMachine machine;
  ASSERT_TRUE(machine.LanguageLoaded());
  // A plain file where a parent folder would be needed: nothing can be created below it, which
  // leads to the message about permissions.
  std::ofstream(Host(L"D:\\") / "plain.txt") << "a file";
  // 3 + 196 + 1 = 200, the longest folder accepted here.
  const std::wstring deep = L"D:\\" + std::wstring(196, L'x') + L"\\";  // 200 characters
  const std::string tooLong = "selected installation folder is too long, please reselect!";
  const std::string wrong = "installation path entered is incorrect, please enter again!";
  const std::string noDrive = "selected disk partitioin is unavailable, please select another disk partition!";
  const std::string noSpace = "insufficient disc space, please select another disk for installation!";
  const std::string noRights =
      "insufficient permission for selected installation path, please try changing to another installation directory!";
  // The length counts before trimming: one blank after the 200 characters is too much, and so are
  // 3 + 197 + 3 = 203 characters that would trim to 200. Outer blanks are otherwise tolerated, as
  // the spaced folder shows, but blanks alone count as no path.
  const struct {
    std::wstring folder;
    std::string message;  // empty: accepted
  } cases[] = {
      {deep, ""},
      {deep + L" ", tooLong},
      {L"D:\\" + std::wstring(197, L'y') + L"   ", tooLong},  // 203 characters, 200 once trimmed
      {L"", wrong},
      {L"     ", wrong},
      {L"  D:  ", wrong},
      // Not fully qualified: relative to the current drive or folder, or a network share.
      {L"\\Apps\\", wrong},
      {L"D:Apps\\", wrong},
      {L"Apps\\", wrong},
      {L" D:Apps ", wrong},
      {L"\\\\server\\share\\Apps\\", wrong},
      {L"1:\\Apps\\", wrong},
      {L"D:\\", ""},
      {L"Q:\\Apps\\", noDrive},
      {L"E:\\Apps\\", noSpace},
      {L"D:\\Apps\\", ""},
      {L" D:\\Spaced\\ ", ""},
      {L"D:\\plain.txt\\sub\\", noRights},
  };
  for (const auto& c : cases) {
    // The record of dialogs grows over the whole loop, so each case is judged by the difference:
    // none added when accepted, exactly one when refused.
    const size_t before = machine.Dialogs().size();
    EXPECT_EQ(CheckInstallPath(nullptr, c.folder), c.message.empty()) << testing::PrintToString(c.folder);
    const auto dialogs = machine.Dialogs();
    if (c.message.empty()) {
      EXPECT_EQ(dialogs.size(), before) << testing::PrintToString(c.folder);
      continue;
    }
    ASSERT_EQ(dialogs.size(), before + 1) << testing::PrintToString(c.folder);
    EXPECT_EQ(DialogField(dialogs.back(), "text"), c.message);
    EXPECT_EQ(DialogField(dialogs.back(), "caption"), "setup prompt");
    EXPECT_EQ(DialogField(dialogs.back(), "buttons"), "OK");
  }
  EXPECT_TRUE(std::filesystem::is_directory(Host(deep)));
  // The folder was created under its trimmed name, without the blanks around the path.
  EXPECT_TRUE(std::filesystem::is_directory(Host(L"D:\\Spaced")));
  // The space check comes before creation, so a refusal for lack of space leaves no folder behind.
  EXPECT_FALSE(std::filesystem::exists(Host(L"E:\\Apps")));
}

TEST(CheckInstallPath, CreatesAMissingFolderWithItsParents) {
  WizardMachine machine;
  // None of the three levels exists beforehand, and they are created without asking.
  EXPECT_TRUE(CheckInstallPath(nullptr, L"D:\\One\\Two\\Three\\"));
  EXPECT_TRUE(std::filesystem::is_directory(Host(L"D:\\One\\Two\\Three")));
  EXPECT_TRUE(machine.Dialogs().empty());
}

TEST(GetDiskFreeMB, ReportsWholeMebibytesOfTheVolume) {
  WizardMachine machine;
  ULONGLONG freeMB = 0;
  // The folder need not exist, since the figure belongs to its volume.
  EXPECT_TRUE(GetDiskFreeMB(L"D:\\not\\there\\", freeMB));
  EXPECT_EQ(freeMB, 50u);
  EXPECT_TRUE(GetDiskFreeMB(L"E:\\", freeMB));
  // D: with 50 is accepted by the path check above and E: with 49 is refused, so the required
  // space lies above 49 and at most at 50.
  EXPECT_EQ(freeMB, 49u);
  // Without a drive, or with one that does not exist, the call returns false.
  EXPECT_FALSE(GetDiskFreeMB(L"", freeMB));
  EXPECT_FALSE(GetDiskFreeMB(L"Q:\\", freeMB));
}

}  // namespace
