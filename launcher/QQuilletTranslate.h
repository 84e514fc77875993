// The application's translator: every text is looked up in the framework's language
// service by its source text; a text the service does not know stays as it is.
#pragma once

#include <QTranslator>

#include "framework/Interfaces.h"

class QQuilletTranslate : public QTranslator {
 public:
  explicit QQuilletTranslate(Application::InterfaceBase* language) : language(language) {}
  ~QQuilletTranslate() override = default;

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }

 private:
  Application::InterfaceBase* language;
};
