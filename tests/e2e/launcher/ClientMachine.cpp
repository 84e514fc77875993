/*
 * Runs copies of the client on one emulated machine and observes them from outside. Starting a
 * copy points its environment at the machine's root and temporary folder and sends its error
 * output to a file of its own. From then on the test and the copy meet in files below the data
 * folder: commands are dropped into a folder named after the process id, and answers are read back
 * from the log. Queries read their file afresh, so waiting means polling through waitUntil.
 */
#include "ClientMachine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <fstream>
#include <sstream>

#include "win32/api.h"
#include "win32/ext/hostpath.h"

namespace fs = std::filesystem;

// The condition is tested before the time limit, so it runs at least once, and a slow condition
// can stretch the wait beyond timeoutMs.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    if (condition()) return true;
    if (timer.elapsed() > timeoutMs) return false;
    // QProcess learns of output and exits through events; without this a condition on its state
    // might never change.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
  }
}

ClientProcess::ClientProcess(const QString& program, const QProcessEnvironment& environment, const QString& errorFile)
    : errorFile_(errorFile) {
  process_.setProcessEnvironment(environment);
  process_.setStandardOutputFile(QProcess::nullDevice());
  process_.setStandardErrorFile(errorFile);
  // Taken before the launch, so elapsedMs includes the time the start itself takes.
  started_ = QDateTime::currentMSecsSinceEpoch();
  process_.start(program, QStringList());
  if (process_.waitForStarted(30000)) pid_ = process_.processId();
}

ClientProcess::~ClientProcess() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(30000);
  }
}

bool ClientProcess::running() {
  // Lets an exit that has already happened reach the state read next.
  QCoreApplication::processEvents();
  return process_.state() != QProcess::NotRunning;
}

bool ClientProcess::waitForExit(int timeoutMs) {
  // waitForFinished returns false for a process that has already ended, so the state is checked
  // first.
  return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
}

void ClientProcess::terminate() { process_.terminate(); }

void ClientProcess::kill() { process_.kill(); }

QString ClientProcess::errorOutput() const {
  QFile file(errorFile_);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

qint64 ClientProcess::elapsedMs() const { return QDateTime::currentMSecsSinceEpoch() - started_; }

ClientMachine::ClientMachine(int uiLanguage)
    : machine_("[System]\nUILanguage=" + std::to_string(uiLanguage) + "\n[Drives]\nC=drive_c,fixed\n") {
  tmp_ = machine_.root() / "tmp";
  fs::create_directories(tmp_);
  WCHAR roaming[MAX_PATH] = {};
  if (SHGetSpecialFolderPathW(nullptr, roaming, CSIDL_APPDATA, TRUE))
    data_ = winlayer::HostPath(std::wstring(roaming) + L"\\CorvexaData").value_or(fs::path());
  // Covers both a failed folder query and a path without a host equivalent. ASSERT macros cannot
  // be used in a constructor, so the failure is only recorded.
  if (data_.empty()) ADD_FAILURE() << "the machine has no roaming application-data folder";
}

QString ClientMachine::program() const { return CORVEXA_EXE; }

std::unique_ptr<ClientProcess> ClientMachine::start(int session, const QString& program) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("WINLAYER_ROOT", QString::fromStdString(machine_.root().string()));
  environment.insert("TMPDIR", QString::fromStdString(tmp_.string()));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("WINLAYER_SESSION_ID", QString::number(session));
  // The environment begins as a copy of the test's own, so the variable is removed explicitly when
  // control is off.
  if (testControl)
    environment.insert("CORVEXA_TEST_CONTROL", "1");
  else
    environment.remove("CORVEXA_TEST_CONTROL");
  // The counter gives each start its own file, stderr-1.txt for the first.
  const fs::path errors = machine_.root() / ("stderr-" + std::to_string(++starts_) + ".txt");
  return std::make_unique<ClientProcess>(program.isEmpty() ? this->program() : program, environment,
                                         QString::fromStdString(errors.string()));
}

std::vector<LogLine> ClientMachine::log() const {
  // Two fields without blanks, the process id, a signed number, then the text: "a b [12] <-1> hi"
  // gives 12, -1 and "hi". Lines of another shape are skipped.
  static const QRegularExpression pattern(R"(^\S+ \S+ \[(\d+)\] <(-?\d+)> (.*)$)");
  std::vector<LogLine> lines;
  QFile file(QString::fromStdString((data_ / "logs" / "client.log").string()));
  // A missing log counts as empty, so polling may begin before the client has written anything.
  if (!file.open(QIODevice::ReadOnly)) return lines;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    auto match = pattern.match(QString::fromUtf8(raw));
    if (match.hasMatch()) lines.push_back({match.captured(1).toLongLong(), match.captured(2).toInt(), match.captured(3)});
  }
  return lines;
}

std::vector<LogLine> ClientMachine::log(qint64 pid) const {
  std::vector<LogLine> lines;
  for (auto& line : log())
    if (line.pid == pid) lines.push_back(line);
  return lines;
}

bool ClientMachine::hasLine(qint64 pid, const QString& text) const { return count(pid, text) > 0; }

int ClientMachine::count(qint64 pid, const QString& text) const {
  int n = 0;
  // Counts lines, not occurrences: a line holding the text twice adds 1.
  for (auto& line : log(pid)) n += line.text.contains(text) ? 1 : 0;
  return n;
}

std::optional<QString> ClientMachine::waitForLine(qint64 pid, const QString& text, int timeoutMs) const {
  std::optional<QString> found;
  waitUntil(
      [&] {
        // Searches the whole log, including lines older than the call; with several matches the
        // last one is returned.
        for (auto& line : log(pid))
          if (line.text.contains(text)) found = line.text;
        return found.has_value();
      },
      timeoutMs);
  return found;
}

void ClientMachine::commandNoAnswer(qint64 pid, const QString& command) const {
  QDir folder(QString::fromStdString((data_ / "control" / std::to_string(pid)).string()));
  folder.mkpath(".");
  // Zero-padded to six digits (000001, 000002), so the order of names is the order of sending.
  const QString name = QString("%1").arg(++commands_, 6, 10, QChar('0'));
  QFile file(folder.filePath(name + ".tmp"));
  file.open(QIODevice::WriteOnly);
  file.write(command.toUtf8());
  file.close();
  // Renamed only once written and closed, so a reader looking for .cmd files never meets half a
  // command.
  file.rename(folder.filePath(name + ".cmd"));
}

std::optional<QString> ClientMachine::command(qint64 pid, const QString& command, const QString& answer) const {
  // Counted before sending: an equal answer to an earlier command is not taken for this one, and a
  // quick answer is not missed.
  const size_t before = log(pid).size();
  commandNoAnswer(pid, command);
  std::optional<QString> found;
  waitUntil([&] {
    auto lines = log(pid);
    // The 9 characters of "control: " are cut off, so "control: stylesheet" returns "stylesheet".
    for (size_t i = before; i < lines.size(); ++i)
      if (lines[i].text.startsWith("control: " + answer)) found = lines[i].text.mid(9);
    return found.has_value();
  });
  return found;
}

std::vector<QJsonObject> ClientMachine::reports(qint64 pid) const {
  std::vector<QJsonObject> entries;
  QFile file(QString::fromStdString((data_ / "logs" / "reports.jsonl").string()));
  if (!file.open(QIODevice::ReadOnly)) return entries;
  for (const QByteArray& line : file.readAll().split('\n')) {
    QJsonObject entry = QJsonDocument::fromJson(line).object();
    // Text that does not parse gives an empty object, so blank or incomplete lines drop out here.
    if (!entry.isEmpty() && static_cast<qint64>(entry["pid"].toDouble()) == pid) entries.push_back(entry);
  }
  return entries;
}

std::optional<std::string> ClientMachine::store(int index, const std::string& section, const std::string& key) const {
  std::ifstream in(data_ / ("store" + std::to_string(index) + ".ini"));
  std::string line, current;
  while (std::getline(in, line)) {
    // The size test comes first because front and back need a line that is not empty.
    if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
    } else if (current == section && line.rfind(key + "=", 0) == 0) {
      // The first match wins and the value may itself contain "=": "k=a=b" gives "a=b". An empty
      // value is returned as an empty string, unlike a missing key.
      return line.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}

bool ClientMachine::hasSection(int index, const std::string& section) const {
  std::ifstream in(data_ / ("store" + std::to_string(index) + ".ini"));
  for (std::string line; std::getline(in, line);)
    if (line == "[" + section + "]") return true;
  return false;
}

void ClientMachine::writeStore(int index, const std::string& text) const {
  // Lets a test fill a store before the first start.
  fs::create_directories(data_);
  // Replaces the whole file; the temporary stream closes it at the end of the statement.
  std::ofstream(data_ / ("store" + std::to_string(index) + ".ini")) << text;
}
