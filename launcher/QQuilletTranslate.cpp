/*
 * Falls back to the source text when the service is no ILanguage or Lookup gives null.
 */
#include "QQuilletTranslate.h"

QString QQuilletTranslate::translate(const char*, const char* sourceText, const char*, int) const {
  if (auto* service = dynamic_cast<Application::ILanguage*>(language); service && sourceText) {
    if (const char* text = service->Lookup(sourceText)) return QString::fromUtf8(text);
  }
  return QString::fromUtf8(sourceText);
}
