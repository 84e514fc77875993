/*
 * Checks that a skin change replaces one registered Qt resource file with another, and on which
 * thread that happens. The tests tell the active skin by the first line of a style sheet that both
 * files provide under the same resource path. A change raised on a worker thread only queues a
 * task in FakeApplication, and runPosted then carries it out.
 */
#include "SkinResources.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QResource>
#include <thread>

#include "ArgBlock.h"
#include "FakeApplication.h"

namespace {

const QString kLight = SKIN_RESOURCE_DIR "/LightMode.rcc";
const QString kDark = SKIN_RESOURCE_DIR "/DarkMode.rcc";

// Returns "(none)" when no registered resource provides the sheet, which matches neither "light"
// nor "dark".
QString styleSheetHeading() {
  QFile file(":/Res/Qss/Comstyle.qss");
  if (!file.open(QIODevice::ReadOnly)) return "(none)";
  return QString::fromUtf8(file.readLine()).trimmed();
}

// The event's block is two strings in fixed order: the file to drop, then the file to load.
std::string changeBlock(const QString& from, const QString& to) {
  ArgWriter writer;
  writer.appendString(from.toStdString()).appendString(to.toStdString());
  return std::string(writer.data(), writer.size());
}

// Registered resources are shared by the whole process, so each test starts with the light file
// and removes both afterwards, whichever is active by then.
class SkinChange : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QResource::registerResource(kLight)); }
  void TearDown() override {
    QResource::unregisterResource(kLight);
    QResource::unregisterResource(kDark);
  }
  FakeApplication app;
};

}  // namespace

TEST_F(SkinChange, FromAWorkerThreadWaitsForTheGuiThreadsTaskPump) {
  ASSERT_TRUE(styleSheetHeading().contains("light"));
  const std::string block = changeBlock(kLight, kDark);
  std::thread worker(
      [&] { onSkinChanged(app, Application::SkinChanged, block.data(), static_cast<int>(block.size())); });
  worker.join();
  // The worker has finished, yet the sheet is unchanged: the handler has only posted its task.
  EXPECT_TRUE(styleSheetHeading().contains("light"));
  EXPECT_EQ(app.mainThread.runPosted(), 1);
  EXPECT_TRUE(styleSheetHeading().contains("dark"));
}

TEST_F(SkinChange, OnTheGuiThreadSwapsAtOnce) {
  const std::string block = changeBlock(kLight, kDark);
  // The app was constructed on this thread, so IsCurrent is true and nothing is posted.
  onSkinChanged(app, Application::SkinChanged, block.data(), static_cast<int>(block.size()));
  EXPECT_TRUE(styleSheetHeading().contains("dark"));
  EXPECT_EQ(app.mainThread.runPosted(), 0);
}

TEST_F(SkinChange, AnUnreadableBlockChangesNothing) {
  // Three bytes end inside the first string's 4-byte count, so neither path can be read.
  const std::string cut = changeBlock(kLight, kDark).substr(0, 3);
  onSkinChanged(app, Application::SkinChanged, cut.data(), static_cast<int>(cut.size()));
  EXPECT_TRUE(styleSheetHeading().contains("light"));
}

TEST_F(SkinChange, ApplySkinSubscribesOnlyWhenTheSkinFileExists) {
  // Removes the fixture's light file, so that the sheet seen later can only come from applySkin.
  QResource::unregisterResource(kLight);
  app.skin.light = (SKIN_RESOURCE_DIR "/Missing.rcc");
  app.skin.common = (SKIN_RESOURCE_DIR "/Quillet.rcc");
  applySkin(app, 1);
  EXPECT_TRUE(app.handlers.empty());
  // With the skin file missing, the common file is not registered either, although its path was
  // given.
  EXPECT_FALSE(QFile::exists(":/Res/Lang/lang_en_us.txt"));

  app.skin.dark = kDark.toStdString();
  applySkin(app, 2);
  EXPECT_EQ(app.handlers.size(), 1u);
  EXPECT_TRUE(styleSheetHeading().contains("dark"));
  EXPECT_TRUE(QFile::exists(":/Res/Lang/lang_en_us.txt"));
  // TearDown covers only the two skin files, so the common one is removed here.
  QResource::unregisterResource(SKIN_RESOURCE_DIR "/Quillet.rcc");
}
