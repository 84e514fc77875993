// Dialogs answered from answers.txt, recorded in dialogs.log, or shown by a presenter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "child_process.h"
#include "temp_machine.h"
#include "win32/api.h"
#include "win32/ext/hostwindow.h"

namespace {

// The answers and the log both lie in the root of a machine made for each test, so no test sees
// another's answers or records.
class Dialogs : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the answers are on disk before a
  // dialog asks for one. A second call would replace the whole script.
  void Script(const std::string& answers) { std::ofstream(machine_.root() / "answers.txt") << answers; }

  std::vector<std::string> LogLines() const {
    std::ifstream in(machine_.root() / "dialogs.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The end of a record of a dialog without an owner window, shown by process pid.
  static std::string Pid(pid_t pid) { return ",\"owner\":\"\",\"pid\":" + std::to_string(pid) + "}"; }

  TempMachine machine_;
};

TEST_F(Dialogs, AnswersAreTakenInOrderByWhicheverProcessAsksAndEveryDialogIsRecorded) {
  // The first box takes IDNO, the helper IDYES, the first folder dialog the path and the second
  // "cancel". The empty line is no answer, and the blanks around the path are trimmed.
  Script("IDNO\nIDYES\n\n  C:/Apps/Corvexa/  \ncancel\n");
  EXPECT_EQ(MessageBoxW(nullptr, L"Continue?", L"#TEXT_TIP", MB_YESNO), IDNO);
  auto helper = ChildProcess::Start({DIALOGS_HELPER});
  // Waiting for the helper's output makes sure that it has used up its answer before this process
  // asks for the next one.
  EXPECT_EQ(helper->ReadLine(), std::to_string(IDYES));
  pid_t helperPid = helper->Pid();
  helper->Wait();

  wchar_t name[MAX_PATH] = L"";
  BROWSEINFOW browse{};
  browse.pszDisplayName = name;
  browse.lpszTitle = L"Select a folder";
  browse.ulFlags = BIF_NEWDIALOGSTYLE;
  // The script's forward slashes and closing slash become C:\Apps\Corvexa, and the last part of it
  // goes into the display name.
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  ASSERT_NE(chosen, nullptr);
  wchar_t path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListW(chosen, path));
  EXPECT_STREQ(path, L"C:\\Apps\\Corvexa");
  EXPECT_STREQ(name, L"Corvexa");
  // The caller owns the returned list.
  CoTaskMemFree(chosen);
  EXPECT_EQ(SHBrowseForFolderW(&browse), nullptr);  // "cancel"

  // Nothing left: the default button, and cancel for the folder dialog.
  EXPECT_EQ(MessageBoxW(nullptr, L"Sure?", L"Setup", MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING), IDCANCEL);
  // The null caption appears in the log as "Error".
  EXPECT_EQ(MessageBoxW(nullptr, L"Done", nullptr, MB_OK), IDOK);
  EXPECT_EQ(SHBrowseForFolderW(&browse), nullptr);

  // Records of both processes stand in one file in the order of the dialogs, each ending with the
  // pid that asked. A folder dialog has a fixed caption, and its lpszTitle is logged as the text.
  // Lines are compared whole, so the order of the keys counts too.
  std::vector<std::string> expected{
      R"({"kind":"messagebox","caption":"#TEXT_TIP","text":"Continue?","buttons":"YESNO","answer":"IDNO")" + Pid(getpid()),
      R"({"kind":"messagebox","caption":"Helper","text":"From the helper","buttons":"YESNO","answer":"IDYES")" +
          Pid(helperPid),
      R"({"kind":"folder","caption":"Browse For Folder","text":"Select a folder","buttons":"OKCANCEL","answer":"C:\\Apps\\Corvexa","selection":"")" +
          Pid(getpid()),
      R"({"kind":"folder","caption":"Browse For Folder","text":"Select a folder","buttons":"OKCANCEL","answer":"cancel","selection":"")" +
          Pid(getpid()),
      R"({"kind":"messagebox","caption":"Setup","text":"Sure?","buttons":"OKCANCEL","answer":"IDCANCEL")" +
          Pid(getpid()),
      R"({"kind":"messagebox","caption":"Error","text":"Done","buttons":"OK","answer":"IDOK")" + Pid(getpid()),
      R"({"kind":"folder","caption":"Browse For Folder","text":"Select a folder","buttons":"OKCANCEL","answer":"cancel","selection":"")" +
          Pid(getpid()),
  };
  EXPECT_EQ(LogLines(), expected);
}

TEST_F(Dialogs, AnAnswerTheBoxDoesNotOfferGivesTheDefaultButton) {
  // Neither answer fits the box that takes it. IDOK meets a Yes/No box whose default is the second
  // button, so that one gives IDNO.
  Script("IDYES\nIDOK\n");
  EXPECT_EQ(MessageBoxW(nullptr, L"Only OK", L"Tip", MB_OK), IDOK);  // "IDYES" is used up all the same
  EXPECT_EQ(MessageBoxW(nullptr, L"Yes or no", L"Tip", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, L"Yes or no", L"Tip", MB_YESNO), IDYES);  // nothing left: first button
}

TEST_F(Dialogs, TextsAreEscapedJsonInUtf8) {
  MessageBoxW(nullptr, L"第一行\n\"quoted\" C:\\path\ttab", L"科维萨", MB_OK | MB_ICONINFORMATION);
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"({"kind":"messagebox","caption":"科维萨","text":"第一行\n\"quoted\" C:\\path\ttab","buttons":"OK","answer":"IDOK")" +
                          Pid(getpid()));
}

// preselect is what the test hands to the callback; the other fields are what the callback saw.
struct CallbackLog {
  std::vector<UINT> messages;
  LPARAM data = 0;
  const wchar_t* preselect = nullptr;
};

// The dialog passes browse.lParam back as data, which is how the callback finds its log. The TRUE
// sent with BFFM_SETSELECTIONW says that the last argument is a path string and not an item list.
int CALLBACK Preselect(HWND hwnd, UINT message, LPARAM, LPARAM data) {
  auto* log = reinterpret_cast<CallbackLog*>(data);
  log->messages.push_back(message);
  log->data = data;
  if (message == BFFM_INITIALIZED) SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(log->preselect));
  return 0;
}

TEST_F(Dialogs, CallbackPreselectsTheFolderThatIdokTakes) {
  // For a folder dialog IDOK accepts the folder selected at that moment, here the one set by the
  // callback, without its closing backslash.
  Script("IDOK\n");
  CallbackLog log;
  log.preselect = L"D:\\Apps\\";
  BROWSEINFOW browse{};
  browse.lpfn = Preselect;
  browse.lParam = reinterpret_cast<LPARAM>(&log);
  browse.lpszTitle = L"Pick";
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  ASSERT_NE(chosen, nullptr);
  wchar_t path[MAX_PATH];
  SHGetPathFromIDListW(chosen, path);
  EXPECT_STREQ(path, L"D:\\Apps");
  CoTaskMemFree(chosen);
  // Setting the selection from the callback brings no further message.
  EXPECT_EQ(log.messages, std::vector<UINT>{BFFM_INITIALIZED});
  EXPECT_EQ(log.data, reinterpret_cast<LPARAM>(&log));
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("answer":"D:\\Apps","selection":"D:\\Apps")"), std::string::npos) << lines[0];

  wchar_t untouched[MAX_PATH] = L"x";
  // A well-formed item list that this layer did not make: 6 is the little-endian size of the first
  // item, two bytes of size and four of data, and the two zeros end the list.
  BYTE foreign[] = {6, 0, 'a', 'b', 'c', 'd', 0, 0};
  EXPECT_FALSE(SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(foreign), untouched));
  // On failure the output is emptied, not left as "x".
  EXPECT_STREQ(untouched, L"");
}

// Stands in for a real user interface. It notes the text of a box even when boxAnswer is 0 and the
// box counts as not shown.
class FakePresenter : public winlayer::ext::DialogPresenter {
 public:
  int ShowMessageBox(HWND, const std::wstring& text, const std::wstring&, UINT) override {
    shown.push_back(text);
    return boxAnswer;
  }
  FolderAnswer ShowFolderDialog(HWND, const std::wstring&, const std::wstring& initial) override {
    initialFolder = initial;
    return folderAnswer;
  }
  int boxAnswer = IDYES;
  FolderAnswer folderAnswer{true, true, L"E:\\Chosen"};
  std::vector<std::wstring> shown;
  std::wstring initialFolder;
};

TEST_F(Dialogs, APresenterShowsDialogsForRealAndTheyAreStillRecorded) {
  Script("IDNO\n");
  FakePresenter presenter;
  // The call returns the presenter that was set before, here none.
  EXPECT_EQ(winlayer::ext::SetDialogPresenter(&presenter), nullptr);
  // The presenter's answer leaves the script alone, so IDNO is still there for the next box.
  EXPECT_EQ(MessageBoxW(nullptr, L"Shown", L"Tip", MB_YESNO), IDYES);
  presenter.boxAnswer = 0;  // this one it does not show: the script answers
  EXPECT_EQ(MessageBoxW(nullptr, L"Not shown", L"Tip", MB_YESNO), IDNO);
  EXPECT_EQ(presenter.shown, (std::vector<std::wstring>{L"Shown", L"Not shown"}));

  BROWSEINFOW browse{};
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  wchar_t path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListW(chosen, path));
  EXPECT_STREQ(path, L"E:\\Chosen");
  CoTaskMemFree(chosen);
  // With the second flag false the dialog counts as cancelled, and no list is returned.
  presenter.folderAnswer = {true, false, L""};
  EXPECT_EQ(SHBrowseForFolderW(&browse), nullptr);

  // The presenter is a local object, so it must be taken out before the test ends, or a later
  // dialog would call one that is gone.
  EXPECT_EQ(winlayer::ext::SetDialogPresenter(nullptr), &presenter);
  // Two boxes and two folder dialogs, recorded whether the presenter or the script answered.
  EXPECT_EQ(LogLines().size(), 4u);
}

}  // namespace
