// Times Corvexa.exe from outside on a temporary machine root:
//  - start-up: from starting the process until its event loop runs (the framework's
//    "event loop running" line on the first task-pump tick, echoed to standard error);
//  - forward: from starting a second copy until the first copy has the message (its
//    "main window raised" line);
//  - takeover: the first copy is then killed (SIGKILL, its lock and socket left behind);
//    from starting a new copy until that copy, now the first one, runs its event loop.
// Usage: launcher_bench [runs] [path to Corvexa.exe]; prints min, median and max in ms.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Watches a process's standard error until text appears. One watch per process at a time:
// a watch consumes what it reads.
class LineWatch {
 public:
  LineWatch(QProcess& process, const QByteArray& text) {
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop_, [this, &process, text] {
      buffer_ += process.readAllStandardError();
      if (buffer_.contains(text)) loop_.quit();
    });
  }
  // False on time-out.
  bool wait(int timeoutMs) {
    bool timedOut = false;
    QTimer::singleShot(timeoutMs, &loop_, [&] {
      timedOut = true;
      loop_.quit();
    });
    loop_.exec();
    return !timedOut;
  }

 private:
  QEventLoop loop_;
  QByteArray buffer_;
};

void summary(const char* name, std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("%-10s no successful runs\n", name);
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-10s runs %zu  min %.1f ms  median %.1f ms  max %.1f ms\n", name, ms.size(), ms.front(),
              ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(CORVEXA_EXE);

  QTemporaryDir root;
  QDir(root.path()).mkpath("tmp");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("WINLAYER_ROOT", root.path());
  environment.insert("TMPDIR", root.path() + "/tmp");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("WINLAYER_SESSION_ID", "1");

  std::vector<double> startUp, forward, takeover;
  for (int run = 0; run < runs; ++run) {
    QProcess first;
    first.setProcessEnvironment(environment);
    QElapsedTimer timer;
    bool started = false;
    {
      LineWatch running(first, "event loop running");
      timer.start();
      first.start(program, QStringList());
      started = running.wait(30000);
    }
    if (!started) {
      std::fprintf(stderr, "run %d: no event loop\n", run);
      first.kill();
      first.waitForFinished();
      continue;
    }
    startUp.push_back(timer.nsecsElapsed() / 1e6);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setStandardErrorFile(QProcess::nullDevice());
    LineWatch raised(first, "main window raised");
    timer.restart();
    second.start(program, QStringList());
    if (raised.wait(30000)) forward.push_back(timer.nsecsElapsed() / 1e6);
    second.waitForFinished(30000);

    first.kill();
    first.waitForFinished(30000);
    QProcess next;
    next.setProcessEnvironment(environment);
    {
      LineWatch running(next, "event loop running");
      timer.restart();
      next.start(program, QStringList());
      if (running.wait(30000))
        takeover.push_back(timer.nsecsElapsed() / 1e6);
      else
        std::fprintf(stderr, "run %d: the start after the kill did not become the first copy\n", run);
    }
    next.terminate();
    next.waitForFinished(30000);
  }
  summary("start-up", startUp);
  summary("forward", forward);
  summary("takeover", takeover);
  return startUp.empty() ? 1 : 0;
}
