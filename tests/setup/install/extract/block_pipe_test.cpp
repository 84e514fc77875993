// The pipe between the thread that decodes ahead and the one that writes: bytes arrive in
// order through a ring smaller than what passes, failures arrive where they happened, a
// reader past the end is told so instead of waiting, and a producer waiting for room ends
// on its stop event.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "install/extract/block_pipe.h"
#include "support/scoped_handle.h"

namespace {
// Byte `offset` of block `folder`, as the producer here hands them over.
Byte At(UInt32 folder, UInt64 offset) {
  return static_cast<Byte>(offset * 7 + folder);
}

std::vector<Byte> Bytes(UInt32 folder, UInt64 offset, size_t size) {
  std::vector<Byte> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = At(folder, offset + i);
  return bytes;
}

// Reads `size` bytes of block `folder` from `offset`, in reads of at most `step`.
testing::AssertionResult ReadsBack(BlockPipe& pipe, UInt32 folder, UInt64 offset, size_t size, size_t step) {
  if (pipe.Seek(folder, offset) != SZ_OK) return testing::AssertionFailure() << "seek to " << offset;
  while (size > 0) {
    const Byte* data = nullptr;
    size_t got = 0;
    if (pipe.Read(step < size ? step : size, &data, &got) != SZ_OK || got == 0)
      return testing::AssertionFailure() << "read at " << offset;
    if (std::vector<Byte>(data, data + got) != Bytes(folder, offset, got))
      return testing::AssertionFailure() << "bytes at " << offset;
    offset += got;
    size -= got;
  }
  return testing::AssertionSuccess();
}

struct Stop {
  ScopedHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

TEST(BlockPipeTest, BytesArriveInOrderThroughTheRing) {
  Stop stop;
  BlockPipe pipe;
  ASSERT_TRUE(pipe.Open(stop.event.Get()));
  // Two blocks of files, 40 pieces in all: more than the ring holds at once.
  const std::vector<std::pair<UInt32, size_t>> files = {
      {1, 1}, {1, BlockPipe::kPieceSize * 3 + 5}, {1, 100}, {2, BlockPipe::kPieceSize * 30}, {2, 17}};
  std::thread producer([&] {
    UInt32 folder = 0;
    UInt64 offset = 0;
    for (const auto& [fileFolder, size] : files) {
      if (fileFolder != folder) offset = 0;
      folder = fileFolder;
      for (size_t left = size; left > 0;) {
        const size_t piece = left < BlockPipe::kPieceSize ? left : BlockPipe::kPieceSize;
        const std::vector<Byte> bytes = Bytes(folder, offset, piece);
        if (!pipe.Put(folder, offset, bytes.data(), piece)) return;
        offset += piece;
        left -= piece;
      }
    }
    pipe.End();
  });

  UInt64 offset = 0;
  UInt32 folder = 0;
  size_t step = 1000;
  for (const auto& [fileFolder, size] : files) {
    if (fileFolder != folder) {
      offset = 0;
      EXPECT_EQ(pipe.Seek(fileFolder, 1), SZ_ERROR_FAIL) << "a block starts at 0";
    }
    folder = fileFolder;
    EXPECT_EQ(pipe.Seek(folder + 1, offset), SZ_ERROR_FAIL) << "another block";
    EXPECT_TRUE(ReadsBack(pipe, folder, offset, size, step));
    offset += size;
    step = step * 5 + 3;
  }
  producer.join();
  const Byte* data = nullptr;
  size_t size = 0;
  EXPECT_EQ(pipe.Read(1, &data, &size), SZ_ERROR_FAIL) << "past the end";
  EXPECT_EQ(size, 0u);
}

TEST(BlockPipeTest, FailuresArriveWhereTheyHappened) {
  Stop stop;
  {
    BlockPipe pipe;
    ASSERT_TRUE(pipe.Open(stop.event.Get()));
    const std::vector<Byte> bytes = Bytes(3, 0, 10);
    ASSERT_TRUE(pipe.Put(3, 0, bytes.data(), bytes.size()));
    ASSERT_TRUE(pipe.PutReadFailure(3, 10, SZ_ERROR_DATA));
    pipe.End();
    EXPECT_TRUE(ReadsBack(pipe, 3, 0, 10, 4));
    // The file that meets the damage is started like any other; its read fails.
    EXPECT_EQ(pipe.Seek(3, 10), SZ_OK);
    const Byte* data = nullptr;
    size_t size = 0;
    EXPECT_EQ(pipe.Read(5, &data, &size), SZ_ERROR_DATA);
    EXPECT_EQ(pipe.Read(5, &data, &size), SZ_ERROR_DATA) << "and stays failed";
  }
  {
    BlockPipe pipe;
    ASSERT_TRUE(pipe.Open(stop.event.Get()));
    ASSERT_TRUE(pipe.PutSeekFailure(4, SZ_ERROR_MEM));
    pipe.End();
    EXPECT_EQ(pipe.Seek(4, 0), SZ_ERROR_MEM);
  }
}

TEST(BlockPipeTest, AProducerWaitingForRoomEndsOnItsStop) {
  Stop stop;
  BlockPipe pipe;
  ASSERT_TRUE(pipe.Open(stop.event.Get()));
  const std::vector<Byte> bytes = Bytes(1, 0, BlockPipe::kPieceSize);
  std::promise<int> handed;
  std::thread producer([&] {
    int count = 0;
    while (count < 1000 && pipe.Put(1, count * BlockPipe::kPieceSize, bytes.data(), bytes.size())) ++count;
    handed.set_value(count);
  });
  std::future<int> result = handed.get_future();
  // Nobody reads: the producer fills the ring, then waits for room until stopped.
  EXPECT_EQ(result.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  SetEvent(stop.event.Get());
  ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(result.get(), static_cast<int>(BlockPipe::kPieces)) << "as many as the ring holds";
  producer.join();
}
}  // namespace
