#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/choice_engine.h"

namespace ramondi::testing {
namespace {

// A clock that moves only when the frame clock sleeps or a frame does its work.
struct FakeTime {
  std::uint64_t now = 1000;
  std::vector<std::uint32_t> sleeps;
  FrameClock clock() {
    return FrameClock([this] { return now; },
                      [this](std::uint32_t ms) {
                        sleeps.push_back(ms);
                        now += ms;
                      });
  }
};

TEST(FrameClockTest, SixtyFramesTakeExactlyOneSecond) {
  FakeTime time;
  FrameClock clock = time.clock();
  clock.tick(60);
  const std::uint64_t start = time.now;
  for (int frame = 0; frame < 120; ++frame) {
    time.now += 3;  // the frame's own work
    clock.tick(60);
  }
  EXPECT_EQ(time.now - start, 2000u) << "120 frames, two seconds, not 1920 ms";
  for (std::uint32_t ms : time.sleeps) {
    EXPECT_TRUE(ms == 13 || ms == 14) << ms;
  }
}

TEST(FrameClockTest, OversleepIsTakenFromTheNextWait) {
  FakeTime time;
  FrameClock clock([&] { return time.now; },
                   [&](std::uint32_t ms) {
                     time.sleeps.push_back(ms);
                     time.now += ms + 2;  // the system wakes us late
                   });
  clock.tick(60);
  const std::uint64_t start = time.now;
  for (int frame = 0; frame < 60; ++frame) {
    clock.tick(60);
  }
  EXPECT_LE(time.now - start, 1002u);
  EXPECT_GE(time.now - start, 1000u) << "never more than 60 frames a second";
}

TEST(FrameClockTest, ALateFrameIsNotMadeUp) {
  FakeTime time;
  FrameClock clock = time.clock();
  clock.tick(60);
  time.now += 50;  // three periods' work in one frame
  clock.tick(60);
  EXPECT_TRUE(time.sleeps.empty());
  time.now += 1;
  clock.tick(60);
  ASSERT_EQ(time.sleeps.size(), 1u);
  EXPECT_EQ(time.sleeps[0], 15u) << "a full period from the late frame's end, less its work";
}

}  // namespace
}  // namespace ramondi::testing
