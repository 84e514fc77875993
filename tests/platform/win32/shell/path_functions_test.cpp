// The path functions' documented results, including the odd corners.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "win32/api.h"

namespace {

// Feeds sample paths to the shell path functions and compares the resulting text and the return
// value. Functions that take a path and change it are driven by tables of these rows, in which
// `more` is null unless the function needs a second path; the other tests call the functions
// directly. Inputs are copied into a MAX_PATH buffer before a function edits them in place. No
// test sets up a machine, since the expected results follow from the text of the paths.
struct EditCase {
  const wchar_t* input;
  const wchar_t* more;  // second argument where the function takes one
  const wchar_t* expected;
  BOOL result;
};

// Runs a function that edits its argument in place. The input is a literal and must not be written
// to, so a copy is edited and returned, while the function's own result goes out through `result`.
std::wstring Edit(BOOL (*function)(LPWSTR), const wchar_t* input, BOOL* result) {
  wchar_t buffer[MAX_PATH];
  std::wcscpy(buffer, input);
  *result = function(buffer);
  return buffer;
}

TEST(PathFunctions, RemoveFileSpec) {
  // A trailing backslash counts as an empty last name, so only it is removed. "C:\a" keeps the
  // backslash of its root, and a bare root cannot be shortened and reports FALSE. A lone name
  // leaves an empty string but still counts as a change.
  for (const EditCase& c : {EditCase{L"C:\\a\\b.txt", nullptr, L"C:\\a", TRUE}, EditCase{L"C:\\a\\", nullptr, L"C:\\a", TRUE},
                            EditCase{L"C:\\a", nullptr, L"C:\\", TRUE}, EditCase{L"C:\\", nullptr, L"C:\\", FALSE},
                            EditCase{L"file", nullptr, L"", TRUE}, EditCase{L"\\a", nullptr, L"\\", TRUE},
                            EditCase{L"\\\\server\\share\\f", nullptr, L"\\\\server\\share", TRUE}}) {
    BOOL result;
    EXPECT_EQ(Edit(PathRemoveFileSpecW, c.input, &result), c.expected) << c.input;
    EXPECT_EQ(result, c.result) << c.input;
  }
}

TEST(PathFunctions, StripToRoot) {
  // The root of a network path is server and share without a trailing backslash. A relative path
  // has no root, so the buffer is emptied and the result is FALSE.
  for (const EditCase& c : {EditCase{L"C:\\Program Files\\Corvexa\\", nullptr, L"C:\\", TRUE},
                            EditCase{L"D:\\", nullptr, L"D:\\", TRUE}, EditCase{L"\\\\srv\\share\\x", nullptr, L"\\\\srv\\share", TRUE},
                            EditCase{L"a\\b", nullptr, L"", FALSE}}) {
    BOOL result;
    EXPECT_EQ(Edit(PathStripToRootW, c.input, &result), c.expected) << c.input;
    EXPECT_EQ(result, c.result) << c.input;
  }
}

TEST(PathFunctions, AppendAndCombine) {
  // Exactly one backslash joins the parts, whichever side brings it, and ".." is resolved
  // afterwards. In the last row "OXSetup.exe" is treated like a folder, so "..\license.txt" lands
  // beside it.
  for (const EditCase& c : {EditCase{L"C:\\a", L"b", L"C:\\a\\b", TRUE}, EditCase{L"C:\\a\\", L"\\b", L"C:\\a\\b", TRUE},
                            EditCase{L"C:\\a\\b", L"..\\c", L"C:\\a\\c", TRUE}, EditCase{L"C:\\", L"x.txt", L"C:\\x.txt", TRUE},
                            EditCase{L"C:\\app\\OXSetup.exe", L"..\\license.txt", L"C:\\app\\license.txt", TRUE}}) {
    wchar_t buffer[MAX_PATH];
    std::wcscpy(buffer, c.input);
    EXPECT_EQ(PathAppendW(buffer, c.more), c.result) << c.input;
    EXPECT_STREQ(buffer, c.expected) << c.input << L" + " << c.more;
  }
  wchar_t out[MAX_PATH];
  EXPECT_STREQ(PathCombineW(out, L"C:\\a\\b", L"\\c"), L"C:\\c") << "a rooted file keeps only the drive";
  EXPECT_STREQ(PathCombineW(out, L"C:\\a", L"D:\\x"), L"D:\\x") << "a full path wins";
  // Without a second part the folder alone is canonicalised.
  EXPECT_STREQ(PathCombineW(out, L"C:\\a\\.\\b", nullptr), L"C:\\a\\b");
  std::wstring longName(300, L'x');
  // 300 characters exceed MAX_PATH (260). The call returns null and also empties the output, so
  // the previous result does not linger in it.
  EXPECT_EQ(PathCombineW(out, L"C:\\", longName.c_str()), nullptr);
  EXPECT_STREQ(out, L"");
}

TEST(PathFunctions, Canonicalize) {
  // A "." is dropped and a ".." takes the name before it along. In the third row the two ".."
  // remove name_3 and name_4, leaving name_1\name_2. At the root ".." has nothing to remove, and
  // an empty path becomes a single backslash.
  for (const EditCase& c : {EditCase{L"A:\\name_1\\.\\name_2\\..\\name_3", nullptr, L"A:\\name_1\\name_3", TRUE},
                            EditCase{L"A:\\name_1\\..\\name_2\\.\\name_3", nullptr, L"A:\\name_2\\name_3", TRUE},
                            EditCase{L"A:\\name_1\\.\\name_2\\.\\name_3\\..\\name_4\\..", nullptr, L"A:\\name_1\\name_2", TRUE},
                            EditCase{L"C:\\..", nullptr, L"C:\\", TRUE}, EditCase{L"C:\\a\\", nullptr, L"C:\\a\\", TRUE},
                            EditCase{L"C:\\a\\.", nullptr, L"C:\\a", TRUE}, EditCase{L"", nullptr, L"\\", TRUE}}) {
    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(PathCanonicalizeW(buffer, c.input), c.result);
    EXPECT_STREQ(buffer, c.expected) << c.input;
  }
}

TEST(PathFunctions, BackslashesAndNames) {
  wchar_t buffer[MAX_PATH] = L"C:\\dir";
  // The returned pointer is the new end of the string, which is why it reads as empty.
  EXPECT_STREQ(PathAddBackslashW(buffer), L"");
  EXPECT_STREQ(buffer, L"C:\\dir\\");
  PathAddBackslashW(buffer);
  EXPECT_STREQ(buffer, L"C:\\dir\\") << "no second backslash";
  PathRemoveBackslashW(buffer);
  EXPECT_STREQ(buffer, L"C:\\dir");
  std::wcscpy(buffer, L"C:\\");
  PathRemoveBackslashW(buffer);
  EXPECT_STREQ(buffer, L"C:\\") << "a root keeps its backslash";
  EXPECT_STREQ(PathFindFileNameW(L"C:\\dir\\file.txt"), L"file.txt");
  // A trailing backslash does not yield an empty name: the result starts at the last component and
  // keeps the backslash.
  EXPECT_STREQ(PathFindFileNameW(L"C:\\dir\\"), L"dir\\");
  // Only the last dot of the last component counts, so neither "dir.d" nor ".tar" matters. Without
  // an extension the result points at the terminating null.
  EXPECT_STREQ(PathFindExtensionW(L"C:\\dir.d\\file.tar.gz"), L".gz");
  EXPECT_STREQ(PathFindExtensionW(L"C:\\dir.d\\file"), L"");
  EXPECT_STREQ(PathFindExtensionW(L"file.a b"), L"") << "a blank after the dot is no extension";
  std::wcscpy(buffer, L"C:\\dir\\file.txt");
  PathRemoveExtensionW(buffer);
  EXPECT_STREQ(buffer, L"C:\\dir\\file");
  std::wcscpy(buffer, L"C:\\dir\\file.txt");
  PathStripPathW(buffer);
  EXPECT_STREQ(buffer, L"file.txt");
}

TEST(PathFunctions, Predicates) {
  EXPECT_TRUE(PathIsRootW(L"C:\\"));
  // A drive letter without a backslash means the current folder of that drive, not its root.
  EXPECT_FALSE(PathIsRootW(L"C:"));
  EXPECT_FALSE(PathIsRootW(L"C:\\path"));
  EXPECT_TRUE(PathIsRootW(L"\\"));
  EXPECT_TRUE(PathIsRootW(L"\\\\server\\share"));
  // A share is a root only without the trailing backslash, the reverse of the rule for drives.
  EXPECT_FALSE(PathIsRootW(L"\\\\server\\share\\"));
  EXPECT_FALSE(PathIsRootW(L"path\\file"));
  EXPECT_TRUE(PathIsRelativeW(L"a\\b"));
  EXPECT_FALSE(PathIsRelativeW(L"C:\\a"));
  // A path starting with a backslash is not relative, even though it names no drive.
  EXPECT_FALSE(PathIsRelativeW(L"\\a"));
  // Drives count from zero at A, in either case, so d gives 3.
  EXPECT_EQ(PathGetDriveNumberW(L"d:\\x"), 3);
  // Patterns are separated by semicolons and one match is enough. Here the second one matches,
  // regardless of case.
  EXPECT_TRUE(PathMatchSpecW(L"C:\\x\\Setup.EXE", L"*.txt;*.exe"));
  EXPECT_FALSE(PathMatchSpecW(L"C:\\x\\Setup.dll", L"*.exe"));
}

}  // namespace
