// Breaking text into lines: blanks, CJK characters, punctuation that stays with its
// neighbour, words longer than the line, forced breaks.
#include "text/text_layout.h"

#include <gtest/gtest.h>

namespace {

// The width is given in advances of 中, cut to whole pixels, so widthInChars counts ideographs.
// Lines come back as the text between begin and end, so anything a line leaves outside that range,
// such as a newline, is absent from the result.
std::vector<std::u32string> Lines(const std::u32string& text, int widthInChars) {
  auto face = skinui::FontFace::Get(L"微软雅黑", 16);
  int em = int(face->Advance(U'中'));
  std::vector<std::u32string> out;
  for (const skinui::TextLine& line : skinui::BreakLines(*face, text, widthInChars * em, true))
    out.push_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

TEST(TextLayout, BreaksBetweenWordsAndIdeographs) {
  using V = std::vector<std::u32string>;
  auto face = skinui::FontFace::Get(L"微软雅黑", 16);
  ASSERT_GT(face->Advance(U'中'), 10.0f) << "no CJK font installed";
  EXPECT_EQ(Lines(U"安装完成安装完成", 5), (V{U"安装完成安", U"装完成"}));
  // Four ideographs fit, but the comma would then have to start the next line, so 四 moves down
  // with it.
  EXPECT_EQ(Lines(U"一二三四，五六", 4), (V{U"一二三", U"四，五六"}));  // the comma stays with 四
  EXPECT_EQ(Lines(U"点击了《继续》", 4), (V{U"点击了", U"《继续》"}));  // 《 does not end a line
  EXPECT_EQ(Lines(U"a\nb\r\nc", 10), (V{U"a", U"b", U"c"}));
  // Empty text still makes one line, not zero.
  EXPECT_EQ(Lines(U"", 10), (V{U""}));
  V words = Lines(U"click continue to exit", 6);
  ASSERT_GE(words.size(), 2u);
  for (const auto& line : words) EXPECT_FALSE(line.empty() || line.back() == U' ' || line.front() == U' ');
  // There is no blank to break at, so the word itself has to be split.
  V longWord = Lines(U"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 3);
  EXPECT_GE(longWord.size(), 2u);
}

TEST(TextLayout, KeepsOneLineWithoutWrapping) {
  auto face = skinui::FontFace::Get(L"微软雅黑", 13);
  // With false as the last argument the 10 pixel limit does not break the text, and the reported
  // width is that of the whole line.
  auto lines = skinui::BreakLines(*face, U"a long line that is wider than ten pixels", 10, false);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GT(lines[0].width, 100.0f);
  // Two characters have three caret places: before, between and after them.
  EXPECT_EQ(skinui::CaretOffsets(*face, U"ab").size(), 3u);
}

}  // namespace
