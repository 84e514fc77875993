#include "QuitSignals.h"

// A Windows GUI program gets no quit signals: it is asked to quit through its window
// (File > Quit) or, for tests, the test control's "quit".
QuitSignals::QuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {}

QuitSignals::~QuitSignals() = default;
