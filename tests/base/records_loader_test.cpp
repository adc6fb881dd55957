// The records read beside the frame loop: their figures come once the read ends, never while it
// runs, never those of a read let go of, and a read that fails gives the unreadable records.
#include "engine/records_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

namespace ramondi {
namespace {

using std::chrono::milliseconds;
// A bound for reads that are expected to end by themselves, long enough that a slow machine does
// not fail the test.
constexpr milliseconds LONG_WAIT = std::chrono::minutes(1);

// A read whose figures say which read it was.
RecordsReader read_marked(int mark) {
  // The mark is captured by value, so the reader stays valid after this call returns, and it
  // travels in skipped_rows so no real files are needed.
  return [mark] {
    RecordsRead read;
    read.records.skipped_rows = mark;
    return read;
  };
}

// A gate that holds the reads until opened.
struct HeldGate {
  std::promise<void> open;
  // Taken from `open`, so it must be declared after it. Opening is a single set_value; a second
  // one on the same promise throws.
  std::shared_future<void> opened = open.get_future().share();
  std::function<void()> gate() {
    // The future is copied into the gate, so a waiting read holds its own share of the state
    // rather than a reference into this struct.
    return [opened = opened] { opened.wait(); };
  }
};

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
struct LoaderCase {
  std::string name;
  bool in_background;
  bool held;
  bool throws;
  int skipped_rows;  // the figures taken once the read ends
  bool unreadable;
};

class RecordsLoaderCases : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(RecordsLoaderCases, FiguresComeOnceTheReadEndsAndNeverBefore) {
  const LoaderCase& c = GetParam();
  HeldGate held;
  RecordsLoader loader(c.in_background);
  if (c.held) {
    // Set before start, because without a thread the read runs inside start. For the same reason
    // the held cases are all background ones: start would otherwise wait on a gate not yet opened.
    loader.gate = held.gate();
  }
  loader.start(c.throws ? RecordsReader([]() -> RecordsRead { throw std::runtime_error("disk"); })
                        : read_marked(7));
  // True even when the read has already ended inside start: it is taking the figures that ends the
  // reading state, not the end of the read.
  EXPECT_TRUE(loader.reading());
  if (c.held) {
    EXPECT_FALSE(loader.take(milliseconds(20))) << "no figures while the read is held";
    EXPECT_TRUE(loader.reading());
    held.open.set_value();
  }
  const std::optional<RecordsRead> read = loader.take(LONG_WAIT);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->records.skipped_rows, c.skipped_rows);
  EXPECT_EQ(read->records.unreadable, c.unreadable);
  EXPECT_FALSE(loader.reading());
  EXPECT_FALSE(loader.take(LONG_WAIT)) << "the figures are taken once";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, RecordsLoaderCases,
    ::testing::Values(LoaderCase{"done", true, false, false, 7, false},
                      LoaderCase{"still_reading", true, true, false, 7, false},
                      LoaderCase{"failed", true, false, true, 0, true},
                      LoaderCase{"failed_while_held", true, true, true, 0, true},
                      LoaderCase{"without_a_thread", false, false, false, 7, false},
                      LoaderCase{"failed_without_a_thread", false, false, true, 0, true}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return info.param.name; });

TEST(RecordsLoader, AReadStartedAgainShowsOnlyTheNewFigures) {
  HeldGate first;
  RecordsLoader loader;
  loader.gate = first.gate();
  loader.start(read_marked(1));
  // The first read is still waiting at its own gate when the second starts without one, so mark 2
  // must arrive without waiting for mark 1.
  loader.gate = nullptr;
  loader.start(read_marked(2));
  const std::optional<RecordsRead> read = loader.take(LONG_WAIT);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->records.skipped_rows, 2);
  first.open.set_value();
  // The first read is free to end only now, and the 50 ms give its figures time to turn up if they
  // were still connected to the loader.
  EXPECT_FALSE(loader.take(milliseconds(50))) << "the read let go of shows nothing";
  EXPECT_FALSE(loader.reading());
}

TEST(RecordsLoader, WithoutAThreadTheReadEndsInsideStart) {
  RecordsLoader loader(false);
  bool read_inside = false;
  loader.start([&read_inside] {
    read_inside = true;
    return RecordsRead{};
  });
  EXPECT_TRUE(read_inside);
  EXPECT_TRUE(loader.take());
}

TEST(RecordsLoader, NothingToTakeBeforeAnyRead) {
  RecordsLoader loader;
  EXPECT_FALSE(loader.reading());
  EXPECT_FALSE(loader.take(milliseconds(1)));
}

}  // namespace
}  // namespace ramondi
