/*
 * Checks that a translation comes from the language service by key alone, and that the key itself
 * is returned when the service has no text or there is no usable service.
 */
#include "QQuilletTranslate.h"

#include <gtest/gtest.h>

#include "FakeApplication.h"

TEST(QQuilletTranslate, AsksTheLanguageServiceAndFallsBackToTheKey) {
  FakeLanguage language;
  language.texts = {{"MessageBox.Positive", "确定"}, {"Login.Agreement", "a=b <a href=\"x\">%1</a>"}};
  QQuilletTranslate translator(&language);
  EXPECT_FALSE(translator.isEmpty());
  EXPECT_EQ(translator.translate("any", "MessageBox.Positive"), QString::fromUtf8("确定"));
  // The null context, the disambiguation and the count 3 do not affect the lookup, and "%1" is
  // left for the caller to fill.
  EXPECT_EQ(translator.translate(nullptr, "Login.Agreement", "disambiguation", 3),
            QString::fromUtf8("a=b <a href=\"x\">%1</a>"));
  EXPECT_EQ(translator.translate("any", "No.Such.Key"), QString("No.Such.Key"));
  EXPECT_EQ(translator.translate("any", "键"), QString::fromUtf8("键"));
}

TEST(QQuilletTranslate, WithoutALanguageServiceEveryTextIsItsKey) {
  QQuilletTranslate translator(nullptr);
  EXPECT_EQ(translator.translate("any", "MessageBox.Positive"), QString("MessageBox.Positive"));
  // A valid service object of another kind, which must be treated like no language service at all.
  FakeSkin notALanguage;
  QQuilletTranslate wrongService(&notALanguage);
  EXPECT_EQ(wrongService.translate("any", "MessageBox.Positive"), QString("MessageBox.Positive"));
}
