// The crash test: while configuration store 0 asks for it ("TestCrash" / the name not 0), a
// one-second timer counts "TestCrashCrash" / the name down and ends the process with an
// integer division by zero, so that crash capture and reporting run for real.
#pragma once

#include <QObject>
#include <string>

namespace Test {

class TestCrash : public QObject {
  Q_OBJECT

 public:
  static TestCrash* instance();
  void arm(const std::string& name);

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  int timerId = 0;
  std::string name;
};

}  // namespace Test
