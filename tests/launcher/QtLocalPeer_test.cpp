// A lock that cannot be taken for a reason other than a live holder: the peer says so in a
// warning and goes on as the first copy, instead of forwarding to nobody.
#include "QtLocalPeer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "SingleInstanceNames.h"
#include "temp_machine.h"

namespace fs = std::filesystem;

namespace {

const QString kIdentifier = "PeerTest";

QStringList* warnings = nullptr;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (warnings && type == QtWarningMsg) warnings->append(text);
}

// TMPDIR pointed at a folder for one test, the previous value back afterwards.
class TempFolderVariable {
 public:
  explicit TempFolderVariable(const fs::path& folder) {
    if (const char* value = std::getenv("TMPDIR")) previous_ = value;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TempFolderVariable() {
    if (previous_)
      setenv("TMPDIR", previous_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

 private:
  std::optional<std::string> previous_;
};

struct BrokenLock {
  const char* name;
  std::string tempFolder;  // below the machine root
  bool lockFileIsFolder;   // the lock file will not open
};

class QtLocalPeerBrokenLock : public testing::TestWithParam<BrokenLock> {};

}  // namespace

TEST_P(QtLocalPeerBrokenLock, IsReportedAndTheCopyRunsAsTheFirst) {
  TempMachine machine;
  const fs::path temp = machine.root() / GetParam().tempFolder;
  fs::create_directories(temp);
  TempFolderVariable variable(temp);
  const QString lockFile = singleInstanceLockFileName(singleInstanceSocketName(kIdentifier, currentLogonSession()));
  if (GetParam().lockFileIsFolder) fs::create_directory(lockFile.toStdString());

  int argc = 1;
  char name[] = "launcher_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QStringList seen;
  warnings = &seen;
  QtMessageHandler previous = qInstallMessageHandler(keepWarning);
  bool client = true;
  {
    QtLocalPeer peer(nullptr, kIdentifier);
    client = peer.isClient();
  }
  qInstallMessageHandler(previous);
  warnings = nullptr;

  EXPECT_FALSE(client);
  const QStringList reports = seen.filter("starting as the first copy");
  ASSERT_EQ(reports.size(), 1) << seen.join('\n').toStdString();
  EXPECT_TRUE(reports[0].contains(lockFile)) << reports[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, QtLocalPeerBrokenLock,
    testing::Values(BrokenLock{"LockFileIsAFolder", "tmp", true},
                    // The mutex name holds the lock file's path: past MAX_PATH it cannot be created.
                    BrokenLock{"MutexCannotBeCreated", "tmp/" + std::string(250, 't'), false}),
    [](const testing::TestParamInfo<BrokenLock>& info) { return std::string(info.param.name); });
