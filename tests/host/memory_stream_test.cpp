/*
 * Exercises MemoryStream, an in-memory IBStream and ISizeableStream, through read, write, seek,
 * tell and queryInterface. Each test carries one stream through a sequence of calls, so every
 * expectation depends on the position the previous call left. The bytes helper narrows int
 * literals so expected contents read as short lists.
 */
#include "vst3host/memory_stream.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace
{
using namespace Steinberg;
using vst3host::MemoryStream;

std::vector<std::uint8_t> bytes(std::initializer_list<int> values)
{
  std::vector<std::uint8_t> out;
  // static_cast to uint8_t wraps modulo 256; the tests pass only values 0..255 and characters.
  for (const int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(MemoryStream, ReadsArePartialAtTheEndAndEmptyPastIt)
{
  MemoryStream stream(bytes({1, 2, 3, 4, 5}));
  std::array<std::uint8_t, 4> buffer{};
  struct Step
  {
    int32 request;
    int32 expectedCount;
    std::int64_t expectedPosition;
  };
  // 5 bytes: a full read, a partial read, then reads at the end.
  const Step steps[] = {{3, 3, 3}, {4, 2, 5}, {4, 0, 5}, {0, 0, 5}};
  // Trace: from 0, asking 3 gives 3 and lands at 3; asking 4 there gets the last 2 and lands at 5;
  // every later request, even 0, gets 0 and stays at 5.
  for (const auto& step : steps)
  {
    // Refilling before each read lets the check below see whether read wrote past count.
    buffer.fill(0xEE);
    int32 count = -1;
    EXPECT_EQ(stream.read(buffer.data(), step.request, &count), kResultOk);
    EXPECT_EQ(count, step.expectedCount);
    EXPECT_EQ(stream.position(), step.expectedPosition);
    // Bytes beyond what was read stay untouched.
    EXPECT_EQ(buffer[static_cast<std::size_t>(step.expectedCount)], 0xEE) << "request " << step.request;
  }
  // From offset 1 the remaining four bytes fit the buffer exactly, so count is 4 and the copy is
  // 2..5.
  stream.seek(1, IBStream::kIBSeekSet, nullptr);
  int32 count = 0;
  stream.read(buffer.data(), 4, &count);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + count), bytes({2, 3, 4, 5}));

  // A null buffer or a negative size is refused, and the refused calls leave count at 0.
  EXPECT_EQ(stream.read(nullptr, 1, &count), kInvalidArgument);
  EXPECT_EQ(stream.read(buffer.data(), -1, &count), kInvalidArgument);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stream.read(buffer.data(), 1, nullptr), kResultOk) << "numBytesRead is optional";
}

TEST(MemoryStream, WritesOverwriteGrowAndZeroFillGapsAfterSeeks)
{
  MemoryStream stream;
  std::array<std::uint8_t, 3> abc{'a', 'b', 'c'};
  int32 written = 0;
  EXPECT_EQ(stream.write(abc.data(), 3, &written), kResultOk);
  EXPECT_EQ(written, 3);
  // Overwrite the middle and extend by one.
  int64 at = -1;
  // Position 3 minus 2 is 1, so the next 3-byte write overwrites b and c and appends one byte,
  // giving a, a, b, c.
  EXPECT_EQ(stream.seek(-2, IBStream::kIBSeekCur, &at), kResultOk);
  EXPECT_EQ(at, 1);
  stream.write(abc.data(), 3, &written);
  EXPECT_EQ(stream.bytes(), bytes({'a', 'a', 'b', 'c'}));
  // A write after a seek past the end leaves zeros in between.
  stream.seek(2, IBStream::kIBSeekEnd, &at);
  EXPECT_EQ(at, 6);
  stream.write(abc.data(), 1, &written);
  EXPECT_EQ(stream.bytes(), bytes({'a', 'a', 'b', 'c', 0, 0, 'a'}));

  int64 size = 0;
  EXPECT_EQ(stream.getStreamSize(size), kResultOk);
  EXPECT_EQ(size, 7);
  // A refused write sets written to 0 and leaves the size at 7.
  EXPECT_EQ(stream.write(nullptr, 1, &written), kInvalidArgument);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(stream.bytes().size(), 7u);
}

TEST(MemoryStream, SeekModesClampAtZeroAndRejectUnknownModes)
{
  MemoryStream stream(bytes({1, 2, 3, 4}));
  struct Case
  {
    int64 offset;
    int32 mode;
    std::int64_t expected;
  };
  // Cases run in order on one 4-byte stream: set 2; cur +1 gives 3; end -1 gives 3; cur -9 from 3
  // clamps to 0 instead of going negative; set 10 passes the end without clamping; end 0 gives 4.
  const Case cases[] = {
      {2, IBStream::kIBSeekSet, 2},  {1, IBStream::kIBSeekCur, 3},   {-1, IBStream::kIBSeekEnd, 3},
      {-9, IBStream::kIBSeekCur, 0}, {10, IBStream::kIBSeekSet, 10}, {0, IBStream::kIBSeekEnd, 4},
  };
  for (const auto& c : cases)
  {
    int64 result = -1;
    EXPECT_EQ(stream.seek(c.offset, c.mode, &result), kResultOk);
    EXPECT_EQ(result, c.expected) << "offset " << c.offset << " mode " << c.mode;
    int64 told = -1;
    EXPECT_EQ(stream.tell(&told), kResultOk);
    EXPECT_EQ(told, c.expected);
  }
  // Mode 7 is none of the three seek modes; it is refused and the position stays at 4 from the
  // last case.
  EXPECT_EQ(stream.seek(0, 7, nullptr), kInvalidArgument);
  EXPECT_EQ(stream.position(), 4) << "a refused seek does not move";
  EXPECT_EQ(stream.tell(nullptr), kInvalidArgument);
}

TEST(MemoryStream, AnswersItsInterfacesAndCountsReferences)
{
  MemoryStream stream;
  void* object = nullptr;
  EXPECT_EQ(stream.queryInterface(IBStream::iid, &object), kResultOk);
  EXPECT_EQ(object, static_cast<IBStream*>(&stream));
  EXPECT_EQ(stream.queryInterface(ISizeableStream::iid, &object), kResultOk);
  EXPECT_EQ(object, static_cast<ISizeableStream*>(&stream));
  EXPECT_EQ(stream.queryInterface(FUnknown::iid, &object), kResultOk);
  // Three successful queries each add one reference from 0, and the failed query adds none, so
  // three releases bring the count back to 0.
  EXPECT_EQ(stream.referenceCount(), 3u);
  EXPECT_EQ(stream.queryInterface(IPluginFactory::iid, &object), kNoInterface);
  EXPECT_EQ(object, nullptr);
  for (int i = 0; i < 3; ++i) stream.release();
  EXPECT_EQ(stream.referenceCount(), 0u);
}

} // namespace
