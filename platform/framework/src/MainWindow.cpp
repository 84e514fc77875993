/*
 * Builds the window and its menu, and passes Quit on to the callback it was given, which must not
 * be empty.
 */
#include "MainWindow.h"

#include <QCoreApplication>
#include <QMenuBar>

#include "Logger.h"

MainWindow::MainWindow(std::function<void()> onQuit) {
  setWindowTitle("Corvexa");
  resize(960, 600);
  quit_ = menuBar()->addMenu(QCoreApplication::translate("MainWindow", "File"))
              ->addAction(QCoreApplication::translate("MainWindow", "Quit"));
  // With this as context, the connection ends with the window.
  connect(quit_, &QAction::triggered, this, [onQuit = std::move(onQuit)] { onQuit(); });
  label_ = new QLabel(QCoreApplication::translate("MainWindow", "PATROL_WIN_NAME"), this);
  label_->setAlignment(Qt::AlignCenter);
  setCentralWidget(label_);
}

void MainWindow::Activate() {
  // show alone would leave a minimized window minimized.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  Logger::Instance().Write(200, "main window raised");
}
