// The client's texts: the language tables of the system language go to the framework's
// language service, and a translator that asks the service is installed for the application.
#pragma once

#include <QString>

#include "framework/Interfaces.h"

class QQuilletTranslate;

// Loads the tables, installs the translator and arranges its release (at quit when the
// property "removeTranslator" is set, else on event 2).
void setupLanguage(Application::IApplication& app);
// Hands one table (a Qt resource, UTF-8) to the language service; nothing when unreadable.
void loadLanguageTable(Application::ILanguage& language, const QString& path);
// Removes the translator from the application and deletes it, on the GUI thread.
void releaseTranslator(Application::IApplication& app, QQuilletTranslate* translator);
