#include "presentation/bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ramondi::testing {
namespace {

struct BandsCase {
  int bands, helpers;
};

// Fewer bands than threads, as many, more (the caller and helpers share the extras), one band,
// none, and no helpers at all.
constexpr BandsCase BAND_CASES[] = {{2, 7}, {8, 7}, {13, 3}, {1, 7}, {0, 7}, {5, 0}};

// Round after round, as frames come: every band runs exactly once in its round, and the round
// is over, every band's writes seen, when run_bands returns.
TEST(BandsTest, EveryBandRunsOnceAndIsDoneOnReturn) {
  for (const BandsCase& c : BAND_CASES) {
    SCOPED_TRACE(::testing::Message() << c.bands << " bands, " << c.helpers << " helpers");
    for (int round = 0; round < 200; ++round) {
      std::vector<int> runs(static_cast<std::size_t>(c.bands), 0);
      run_bands(c.bands, c.helpers, [&](int band) { ++runs[static_cast<std::size_t>(band)]; });
      ASSERT_EQ(runs, std::vector<int>(static_cast<std::size_t>(c.bands), 1)) << "round " << round;
    }
  }
}

// With helpers, bands run on threads other than the caller's.
TEST(BandsTest, HelpersTakeBands) {
  std::set<std::thread::id> threads;
  std::atomic<int> waiting{4};
  std::mutex mutex;
  // Each band waits a moment for the others, so that no one thread takes them all.
  run_bands(4, 3, [&](int) {
    --waiting;
    for (int spin = 0; waiting > 0 && spin < 100'000'000; ++spin) {
    }
    const std::lock_guard lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_GT(threads.size(), 1U);
}

// A band that throws, on whichever thread, lets the others run and reaches the caller; the
// next round runs whole.
TEST(BandsTest, AThrowingBandReachesTheCallerAfterTheOthers) {
  for (const BandsCase& c : BAND_CASES) {
    if (c.bands < 2) {
      continue;
    }
    SCOPED_TRACE(::testing::Message() << c.bands << " bands, " << c.helpers << " helpers");
    for (const int failing : {0, c.bands - 1}) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.bands));
      EXPECT_THROW(run_bands(c.bands, c.helpers,
                             [&](int band) {
                               ++runs[static_cast<std::size_t>(band)];
                               if (band == failing) {
                                 throw std::runtime_error("band failed");
                               }
                             }),
                   std::runtime_error);
      for (const std::atomic<int>& count : runs) {
        EXPECT_EQ(count, 1);
      }
      std::vector<int> again(static_cast<std::size_t>(c.bands), 0);
      run_bands(c.bands, c.helpers, [&](int band) { ++again[static_cast<std::size_t>(band)]; });
      EXPECT_EQ(again, std::vector<int>(static_cast<std::size_t>(c.bands), 1));
    }
  }
}

// Two callers at once each get all of their own bands, none of the other's.
TEST(BandsTest, CallersOnTwoThreadsTakeTurns) {
  std::vector<std::vector<int>> runs(2, std::vector<int>(6, 0));
  const auto caller = [&](int who) {
    for (int round = 0; round < 100; ++round) {
      run_bands(6, 3, [&](int band) { ++runs[static_cast<std::size_t>(who)][band]; });
    }
  };
  std::thread other(caller, 1);
  caller(0);
  other.join();
  EXPECT_EQ(runs[0], std::vector<int>(6, 100));
  EXPECT_EQ(runs[1], std::vector<int>(6, 100));
}

}  // namespace
}  // namespace ramondi::testing
