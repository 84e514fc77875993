// The application's common style sheet, read from the registered skin resources.
#pragma once

#include <QString>

// The resource's content decoded from UTF-8; empty when it cannot be opened.
QString readStyleSheet(const QString& path);
