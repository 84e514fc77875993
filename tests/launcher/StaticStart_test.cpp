// What the launcher registers before main: the compiled-in qt.conf and the in-process test
// plug-in type (this test program carries the same static start).
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "framework/Application.h"

TEST(StaticStart, CompiledInQtConfHasTheExactBytes) {
  QFile file(":/qt/etc/qt.conf");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray expected("\xEF\xBB\xBF[Platforms]\n"
                            "# 1 - for System DPI Aware \n"
                            "# 2 - for Per Monitor DPI Aware \n"
                            "WindowsArguments=dpiawareness=0\n");
  EXPECT_EQ(expected.size(), 108);
  EXPECT_EQ(file.readAll(), expected);
  QSettings settings(":/qt/etc/qt.conf", QSettings::IniFormat);
  EXPECT_EQ(settings.value("Platforms/WindowsArguments").toString(), "dpiawareness=0");
}

TEST(StaticStart, TheTestPluginTypeIsRegistered) {
  // A null creator is not kept; the answer is the number of types registered so far.
  EXPECT_EQ(Application::RegisterInnerPluginType(nullptr, "none"), 1);
}
