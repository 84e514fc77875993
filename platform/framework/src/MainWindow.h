// The client's main window: a plain window titled "Corvexa" with a Quit action. Closing it
// only hides it; Quit asks the program to end.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <functional>

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(std::function<void()> onQuit);

  // Shows the window and brings it to the front.
  void Activate();
  QAction* QuitAction() const { return quit_; }

 private:
  QAction* quit_;
  QLabel* label_;
};
