// Skin resources, language tables, the translator and the style sheet, seen from outside.
#include <gtest/gtest.h>

#include <filesystem>

#include "ClientMachine.h"

namespace fs = std::filesystem;

namespace {

// Asks the copy for the text of a key and cuts the answer after the first " = ": "translate
// MessageBox.Positive = OK" gives "OK". A text that itself contains " = " stays whole, but a key
// containing it would be cut in the wrong place. Without an answer the result is nullopt, which
// differs from an empty text.
std::optional<QString> translate(const ClientMachine& machine, qint64 pid, const QString& key) {
  auto answer = machine.command(pid, "translate " + key, "translate " + key + " = ");
  if (!answer) return std::nullopt;
  return answer->section(" = ", 1);
}

// One system language and the texts expected under it, both held as UTF-8.
struct LanguageCase {
  int languageId;
  const char* product;   // product table overrides the default table
  const char* positive;  // from the default table
};

// Has no state of its own; it only carries the parameter to the test.
class Languages : public testing::TestWithParam<LanguageCase> {};

}  // namespace

TEST_P(Languages, TablesFollowTheSystemLanguage) {
  const LanguageCase& c = GetParam();
  ClientMachine machine(c.languageId);
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  EXPECT_EQ(translate(machine, client->pid(), "PATROL_WIN_NAME"), QString::fromUtf8(c.product));
  EXPECT_EQ(translate(machine, client->pid(), "MessageBox.Positive"), QString::fromUtf8(c.positive));
  // A key that is in no table comes back unchanged.
  EXPECT_EQ(translate(machine, client->pid(), "No.Such.Key"), QString("No.Such.Key"));
}

// The first four languages share one set of texts. 1041 has none of its own here and gets the same
// English texts as 1033.
INSTANTIATE_TEST_SUITE_P(Cases, Languages,
                         testing::Values(LanguageCase{2052, "科维萨巡课", "确定"},
                                         LanguageCase{1028, "科维萨巡课", "确定"},
                                         LanguageCase{3076, "科维萨巡课", "确定"},
                                         LanguageCase{4100, "科维萨巡课", "确定"},
                                         LanguageCase{1033, "Corvexa class patrol", "OK"},
                                         LanguageCase{1041, "Corvexa class patrol", "OK"}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, so the number is used and not the texts: "Language2052".
                           return "Language" + std::to_string(info.param.languageId);
                         });

TEST(Skin, WithoutAConfiguredIndexTheLightSkinIsUsedAndWrittenBack) {
  ClientMachine machine;
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  // The store started out without a [SKIN] section, so this value was written by the client
  // itself.
  EXPECT_EQ(machine.store(1, "SKIN", "Index"), "1");
  EXPECT_EQ(machine.command(client->pid(), "stylesheet", "stylesheet"),
            QString("stylesheet = /* Corvexa light skin: common style sheet */"));
}

TEST(Skin, DarkIndexGivesTheDarkStyleSheet) {
  ClientMachine machine;
  // Written before the start, so that the client finds the index when it loads its skin.
  machine.writeStore(1, "[SKIN]\nIndex=2\n");
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  EXPECT_EQ(machine.command(client->pid(), "stylesheet", "stylesheet"),
            QString("stylesheet = /* Corvexa dark skin: common style sheet */"));
}

// A skin file that is not there registers nothing: no style sheet, and no language tables
// (they lie in the common file), so every text shows as its key.
TEST(Skin, MissingSkinFileGivesAnEmptyStyleSheetAndKeys) {
  // An index without a file, and the light skin's file removed from a copy of the client.
  ClientMachine machine;
  // The test's first half: an index is configured, but no skin file belongs to it.
  machine.writeStore(1, "[SKIN]\nIndex=7\n");
  auto unknownIndex = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(unknownIndex->pid()));
  EXPECT_EQ(machine.command(unknownIndex->pid(), "stylesheet", "stylesheet"), QString("stylesheet = (empty)"));
  EXPECT_EQ(translate(machine, unknownIndex->pid(), "MessageBox.Positive"), QString("MessageBox.Positive"));
  // The unusable index is kept and not replaced by the light skin's 1.
  EXPECT_EQ(machine.store(1, "SKIN", "Index"), "7");

  // A second machine, because the first has index 7 in its store and this half needs none
  // configured.
  ClientMachine other;
  const fs::path copy = other.root() / "client";
  // The whole client folder is copied so that the skin file can be removed without touching the
  // one other tests start from. The copy lies under this machine's root.
  fs::copy(CLIENT_VERSION_DIR, copy, fs::copy_options::recursive);
  fs::remove(copy / "SkinResource" / "LightMode.rcc");
  // The path of the copied program is passed explicitly, as start() would otherwise run the usual
  // one.
  auto missingFile = other.start(1, QString::fromStdString((copy / "Corvexa.exe").string()));
  ASSERT_TRUE(other.waitUntilRunning(missingFile->pid()));
  EXPECT_EQ(other.command(missingFile->pid(), "stylesheet", "stylesheet"), QString("stylesheet = (empty)"));
  EXPECT_EQ(translate(other, missingFile->pid(), "PATROL_WIN_NAME"), QString("PATROL_WIN_NAME"));
  // Write-back depends on the skin file being there: with no index configured the light skin is
  // tried, but as its file is missing no index is stored.
  EXPECT_FALSE(other.store(1, "SKIN", "Index"));
}

TEST(Skin, ChangeFromAWorkerThreadIsAppliedByTheGuiThread) {
  ClientMachine machine;
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  // Right after the worker raised the change the GUI thread has not run its tasks yet.
  EXPECT_EQ(machine.command(client->pid(), "skin 2", "skin 2 raised"),
            QString("skin 2 raised; Comstyle.qss now /* Corvexa light skin: common style sheet */"));
  // Each poll sends a fresh command and reads the resource itself, not the style sheet in use,
  // because only the resource changes with the skin.
  EXPECT_TRUE(waitUntil([&] {
    return machine.command(client->pid(), "resource :/Res/Qss/Comstyle.qss", "resource") ==
           QString("resource :/Res/Qss/Comstyle.qss = /* Corvexa dark skin: common style sheet */");
  }));
  // The application's style sheet is not re-applied.
  EXPECT_EQ(machine.command(client->pid(), "stylesheet", "stylesheet"),
            QString("stylesheet = /* Corvexa light skin: common style sheet */"));
  // The language tables still answer after the skin files were exchanged.
  EXPECT_EQ(translate(machine, client->pid(), "MessageBox.Positive"), QString("OK"));
}

TEST(Translator, EventTwoReleasesItOnce) {
  ClientMachine machine;
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  // Shows that the translator works to begin with, so the bare key seen later is the effect of the
  // release.
  ASSERT_EQ(translate(machine, client->pid(), "MessageBox.Positive"), QString("OK"));
  ASSERT_TRUE(machine.command(client->pid(), "release-translator", "translator release raised"));
  // The answer only says that the release was raised, not that it was carried out, so the key is
  // polled until it comes back untranslated.
  EXPECT_TRUE(waitUntil([&] { return translate(machine, client->pid(), "MessageBox.Positive") == "MessageBox.Positive"; }));
  // The second release finds no translator left. The command after it has to be answered, which
  // shows that the copy survived and still serves.
  ASSERT_TRUE(machine.command(client->pid(), "release-translator", "translator release raised"));
  ASSERT_TRUE(machine.command(client->pid(), "stylesheet", "stylesheet"));
  EXPECT_TRUE(client->running());
}

TEST(Translator, WithTheRemoveTranslatorPropertyItStaysUntilQuit) {
  ClientMachine machine;
  // The property is in the store before the start; apart from it the same release is raised as in
  // the test above.
  machine.writeStore(0, "[Properties]\nremoveTranslator=1\n");
  auto client = machine.start();
  ASSERT_TRUE(machine.waitUntilRunning(client->pid()));
  ASSERT_TRUE(machine.command(client->pid(), "release-translator", "translator release raised"));
  // One more command is answered before the text is checked, which gives the raised release time
  // to take effect if it were going to.
  ASSERT_TRUE(machine.command(client->pid(), "stylesheet", "stylesheet"));
  EXPECT_EQ(translate(machine, client->pid(), "MessageBox.Positive"), QString("OK"));
  // Quitting with the translator still in place must also end normally, with exit code 0.
  client->terminate();
  ASSERT_TRUE(client->waitForExit());
  EXPECT_EQ(client->exitCode(), 0);
}
