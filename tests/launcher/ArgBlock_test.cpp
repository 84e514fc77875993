/*
 * Checks the byte layout that ArgWriter produces and how ArgReader takes it apart again, then
 * hands such blocks to a plug-in. The writer's appends chain into one buffer. The reader must be
 * asked for the same types in the same order, because the block holds values and string lengths
 * but no type marks. Most cases concern short input: what a failed read returns, and how many
 * bytes it leaves for the next one.
 */
#include "ArgBlock.h"
#include "InnerPluginTestImpl.h"

#include <gtest/gtest.h>

#include <string>

TEST(ArgWriter, LaysFieldsOutLittleEndianWithoutPadding) {
  ArgWriter writer;
  writer.appendInt64(0x0102030405060708).appendInt32(-2).appendBool(true).appendString("ab");
  // The length is given explicitly because the block contains zero bytes, at which a plain C
  // string would end. It adds up as 8 for the int64, 4 for the int32, 1 for the bool, 4 for the
  // string's count and 2 for its text, so 19.
  const std::string expected("\x08\x07\x06\x05\x04\x03\x02\x01"
                             "\xfe\xff\xff\xff"
                             "\x01"
                             "\x02\x00\x00\x00"
                             "ab",
                             19);
  EXPECT_EQ(std::string(writer.data(), writer.size()), expected);
}

TEST(ArgReader, ReadsBackWhatTheWriterWrote) {
  ArgWriter writer;
  writer.appendInt64(-5).appendString("").appendString("路径").appendInt32(7).appendBool(false);
  ArgReader reader(writer.data(), writer.size());
  int64_t big = 0;
  int32_t small = 0;
  bool flag = true;
  // Each target starts with a value other than the expected one, so a read that returns true
  // without storing anything is noticed. For the empty string that means starting from "x".
  std::string empty = "x", text;
  EXPECT_TRUE(reader.readInt64(big));
  EXPECT_TRUE(reader.readString(empty));
  EXPECT_TRUE(reader.readString(text));
  EXPECT_TRUE(reader.readInt32(small));
  EXPECT_TRUE(reader.readBool(flag));
  EXPECT_EQ(big, -5);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(text, "路径");
  EXPECT_EQ(small, 7);
  EXPECT_FALSE(flag);
  EXPECT_EQ(reader.left(), 0);
}

// Truncated blocks: what a string read answers and how many bytes it leaves.
struct TruncationCase {
  const char* name;
  std::string block;
  bool firstOk;
  std::string first;
  // Shows whether the failed or successful first read moved the position, which decides where the
  // second read begins.
  int leftAfterFirst;
  bool secondOk;
  std::string second;
};

class ArgReaderTruncation : public testing::TestWithParam<TruncationCase> {};

TEST_P(ArgReaderTruncation, StringReads) {
  const TruncationCase& c = GetParam();
  ArgReader reader(c.block.data(), static_cast<int>(c.block.size()));
  std::string first, second;
  EXPECT_EQ(reader.readString(first), c.firstOk);
  EXPECT_EQ(first, c.first);
  EXPECT_EQ(reader.left(), c.leftAfterFirst);
  EXPECT_EQ(reader.readString(second), c.secondOk);
  EXPECT_EQ(second, c.second);
}

// ReadAfterFailure, traced: of 9 bytes the first read takes a count of 255 and fails with 5 left.
// The second read takes the count 1 from the next four bytes and then "z".
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgReaderTruncation,
    testing::Values(
        TruncationCase{"Empty", std::string(), false, "", 0, false, ""},
        // Fewer than 4 bytes: nothing consumed.
        TruncationCase{"ShortCount", std::string("\x02\x00\x00", 3), false, "", 3, false, ""},
        // The count exceeds the bytes after it: the count is consumed, the bytes are not.
        TruncationCase{"CountTooLarge", std::string("\x05\x00\x00\x00" "abc", 7), false, "", 3, false, ""},
        // The first string fits, the second's count is cut.
        TruncationCase{"SecondCountCut", std::string("\x01\x00\x00\x00" "a" "\x01\x00", 7), true, "a", 2, false,
                       ""},
        // After a too-large count the next read starts at the following bytes.
        TruncationCase{"ReadAfterFailure",
                       std::string("\xff\x00\x00\x00" "\x01\x00\x00\x00" "z", 9), false, "", 5, true, "z"},
        TruncationCase{"ExactFit", std::string("\x01\x00\x00\x00" "a" "\x00\x00\x00\x00", 9), true, "a", 4, true,
                       ""}),
    [](const testing::TestParamInfo<TruncationCase>& info) { return std::string(info.param.name); });

TEST(ArgReader, NumbersNeedAllTheirBytesAndConsumeNothingOtherwise) {
  const std::string block("\x01\x02\x03", 3);
  ArgReader reader(block.data(), 3);
  int64_t big = 0;
  int32_t small = 0;
  bool flag = false;
  // Three bytes are too few for either number. Both failures must leave the position at the start,
  // so that the bool read below still finds the first byte, 0x01.
  EXPECT_FALSE(reader.readInt64(big));
  EXPECT_FALSE(reader.readInt32(small));
  EXPECT_EQ(reader.left(), 3);
  EXPECT_TRUE(reader.readBool(flag));
  EXPECT_TRUE(flag);
  EXPECT_EQ(reader.left(), 2);
}

TEST(ArgReader, NullDataOrNegativeLengthIsEmpty) {
  std::string text;
  // The claimed length of 12 must not count when there is no data behind it.
  ArgReader none(nullptr, 12);
  EXPECT_FALSE(none.readString(text));
  ArgReader negative("abcd", -1);
  EXPECT_EQ(negative.left(), 0);
}

TEST(InnerPluginTest, ReadsItsBlocksAndNeverAnswers) {
  Plugins::InnerPluginTestImpl plugin;
  EXPECT_TRUE(plugin.Init());
  EXPECT_STREQ(plugin.Name(), "InnerPluginTest");
  bool answered = false;
  auto done = [&answered](const char*, int) { answered = true; };
  ArgWriter full;
  full.appendInt32(3).appendString("text");
  const std::string cut("\x01\x00", 2);
  // Each method number gets a complete block, a block cut inside the first int32, and no block at
  // all. None of the nine calls may run the callback.
  for (int method : {1, 2, 7}) {
    plugin.Invoke(method, full.data(), full.size(), done);
    plugin.Invoke(method, cut.data(), static_cast<int>(cut.size()), done);
    plugin.Invoke(method, nullptr, 0, done);
  }
  EXPECT_FALSE(answered);
}
