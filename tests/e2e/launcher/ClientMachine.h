// An emulated machine for end-to-end runs of Corvexa.exe: a fresh machine root with its own
// temporary folder (so parallel tests never share sockets or lock files), the client's data
// folder in it, and helpers to start copies, read the log, the reports and the stores, and
// send control commands.
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "temp_machine.h"

struct LogLine {
  qint64 pid;
  int level;
  QString text;
};

// One started copy of the program.
class ClientProcess {
 public:
  // Qt's warning output of the copy goes to errorFile.
  ClientProcess(const QString& program, const QProcessEnvironment& environment, const QString& errorFile);
  ~ClientProcess();

  qint64 pid() const { return pid_; }
  bool running();
  // False when the process did not end in time.
  bool waitForExit(int timeoutMs = 30000);
  void terminate();  // SIGTERM
  void kill();
  int exitCode() const { return process_.exitCode(); }
  QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
  qint64 elapsedMs() const;
  // What the copy wrote to its standard error (Qt's warnings) so far.
  QString errorOutput() const;

 private:
  QProcess process_;
  QString errorFile_;
  qint64 pid_ = 0;
  qint64 started_ = 0;
};

class ClientMachine {
 public:
  // A machine with drive C: and the given user interface language.
  explicit ClientMachine(int uiLanguage = 1033);

  const std::filesystem::path& root() const { return machine_.root(); }
  const std::filesystem::path& data() const { return data_; }
  // Qt's temporary folder of the copies (TMPDIR): the lock file and the socket live there.
  const std::filesystem::path& temp() const { return tmp_; }
  QString program() const;
  std::unique_ptr<ClientProcess> start(int session = 1, const QString& program = {});
  // Copies started from now on accept control commands (CORVEXA_TEST_CONTROL=1).
  bool testControl = true;

  std::vector<LogLine> log() const;
  std::vector<LogLine> log(qint64 pid) const;
  bool hasLine(qint64 pid, const QString& text) const;
  int count(qint64 pid, const QString& text) const;
  // Waits until the copy wrote a line that contains text; the line's text.
  std::optional<QString> waitForLine(qint64 pid, const QString& text, int timeoutMs = 30000) const;
  bool waitUntilRunning(qint64 pid) const { return waitForLine(pid, "event loop running").has_value(); }
  // Runs a control command in the copy; the text of its answer ("control: ...").
  std::optional<QString> command(qint64 pid, const QString& command, const QString& answer) const;
  void commandNoAnswer(qint64 pid, const QString& command) const;

  std::vector<QJsonObject> reports(qint64 pid) const;
  std::optional<std::string> store(int index, const std::string& section, const std::string& key) const;
  bool hasSection(int index, const std::string& section) const;
  void writeStore(int index, const std::string& text) const;

 private:
  TempMachine machine_;
  std::filesystem::path tmp_;
  std::filesystem::path data_;
  mutable int commands_ = 0;
  int starts_ = 0;
};

// Polls the condition (processing Qt events in between) until it holds or time runs out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);
