// Lets a test drive the running client: each file "*.cmd" dropped into control/<pid>/ of
// the data folder holds one command; it is run on the GUI thread, its answer written to the
// log as "control: ...", and the file removed. Write the file under another name and rename
// it to "*.cmd" so it is never read half-written. Only a client started with
// CORVEXA_TEST_CONTROL=1 in its environment has the control: its commands crash the client
// and copy lines of any file into its log, which no other program may ask of a client.
//
//   plugin NAME         a plug-in announces itself (event 5) under NAME
//   skin INDEX          a worker thread raises a skin change (event 3) to INDEX; the answer
//                       tells the first line of :/Res/Qss/Comstyle.qss right after it
//   release-translator  a worker thread raises event 2
//   log LEVEL TEXT      a framework log line
//   translate KEY       the application's translation of KEY
//   resource PATH       the first line of a Qt resource file
//   stylesheet          the first line of the application's style sheet
//   crash KIND          ends the client by a fault: segv, ill, abrt or bus
//   close / quit        closes the main window / triggers its Quit action
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <filesystem>

class ApplicationImpl;

class TestControl final : public QObject {
 public:
  // True when the environment asks for the control.
  static bool Requested();

  TestControl(ApplicationImpl& app, const std::filesystem::path& dataFolder);
  ~TestControl() override;

 private:
  void Scan();
  void Run(const QString& command);
  void RaiseOnWorker(unsigned event, const std::string& block);
  void Answer(const QString& text);

  ApplicationImpl& app_;
  QString folder_;
  QFileSystemWatcher watcher_;
  int skinIndex_ = 1;
};
