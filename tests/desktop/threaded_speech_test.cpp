// The desktop speech queue over a backend of the test's own, which notes each call and can hold
// a text in say() as a slow service would.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech_backend.h"

namespace ramondi::testing {
namespace {

using namespace std::chrono_literals;

// What the backend was asked, shared with the test, which outlives the queue's own copy.
struct Calls {
  // Guards the log and the flags, which the queue's own thread and the test both touch.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> log;
  bool hold = true;             // say() waits until this is cleared
  bool saying = false;          // a say() is waiting
  bool still_speaking = false;  // what speaking() answers

  // `done` runs with the mutex held, so it may read the fields but must not lock again. The wait
  // ends after five seconds with false if `done` still fails, so a stuck queue fails the test
  // instead of hanging it.
  bool wait_until(const std::function<bool()>& done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 5s, done);
  }
};

class FakeBackend final : public SpeechBackend {
 public:
  explicit FakeBackend(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  bool open() override { return true; }
  bool has_korean_voice() override { return true; }
  // Notes the text and wakes the test before waiting; the wait gives up the mutex, so the test can
  // clear `hold` in the meantime.
  void say(const std::string& text) override {
    std::unique_lock lock(calls_->mutex);
    calls_->log.push_back(text);
    calls_->saying = true;
    calls_->changed.notify_all();
    calls_->changed.wait(lock, [&] { return !calls_->hold; });
    calls_->saying = false;
    calls_->changed.notify_all();
  }
  // Ends what speaking() reports but does not release a say() that is being held.
  void cancel() override {
    const std::lock_guard lock(calls_->mutex);
    calls_->log.emplace_back("<cancel>");
    calls_->still_speaking = false;
    calls_->changed.notify_all();
  }
  bool speaking() override {
    const std::lock_guard lock(calls_->mutex);
    return calls_->still_speaking;
  }

 private:
  std::shared_ptr<Calls> calls_;
};

// Polls for up to two seconds, since the queue may learn of the silence a little later.
bool falls_silent(Speech& speech) {
  const auto until = std::chrono::steady_clock::now() + 2s;
  while (speech.speaking() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(10ms);
  }
  return !speech.speaking();
}

TEST(ThreadedSpeech, StopDropsEveryTextNotYetHandedToTheService) {
  auto calls = std::make_shared<Calls>();
  std::unique_ptr<Speech> speech = threaded_speech(std::make_unique<FakeBackend>(calls));
  speech->speak("first");
  ASSERT_TRUE(calls->wait_until([&] { return calls->saying; })) << "first reached the service";
  speech->speak("second");
  speech->speak("third");
  speech->stop();
  speech->speak("after the stop");
  {
    // Let go only now, so that the stop came while "first" was still inside say() and the next two
    // texts were waiting behind it.
    const std::lock_guard lock(calls->mutex);
    calls->hold = false;
    calls->changed.notify_all();
  }
  ASSERT_TRUE(calls->wait_until([&] { return calls->log.size() >= 3 && !calls->saying; }));
  std::this_thread::sleep_for(100ms);  // nothing else may follow
  // Declared after `speech`, so it is released before the queue is destroyed; a backend call made
  // while the queue ends would need this mutex.
  const std::lock_guard lock(calls->mutex);
  EXPECT_EQ(calls->log, (std::vector<std::string>{"first", "<cancel>", "after the stop"}));
}

TEST(ThreadedSpeech, SpeakingLastsWhileTextsWaitOrTheServiceSpeaks) {
  auto calls = std::make_shared<Calls>();
  // No lock is needed yet: the queue that will share `calls` does not exist.
  calls->hold = false;
  std::unique_ptr<Speech> speech = threaded_speech(std::make_unique<FakeBackend>(calls));
  EXPECT_FALSE(speech->speaking()) << "nothing given yet";
  {
    const std::lock_guard lock(calls->mutex);
    calls->still_speaking = true;
  }
  speech->speak("a line");
  EXPECT_TRUE(speech->speaking()) << "a text waiting counts at once";
  ASSERT_TRUE(calls->wait_until([&] { return !calls->log.empty(); }));
  // Gives the queue time to hand the text over, so that a true answer has to come from the
  // backend.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(speech->speaking()) << "the service still says it";
  {
    const std::lock_guard lock(calls->mutex);
    calls->still_speaking = false;
  }
  EXPECT_TRUE(falls_silent(*speech)) << "the service's end is noticed by asking it again";
  {
    const std::lock_guard lock(calls->mutex);
    calls->still_speaking = true;
  }
  speech->speak("another");
  // Both texts are in the log, so the stop meets one already handed over and has to cancel it.
  ASSERT_TRUE(calls->wait_until([&] { return calls->log.size() == 2; }));
  speech->stop();
  EXPECT_TRUE(falls_silent(*speech)) << "a stop silences what the service was saying";
}

}  // namespace
}  // namespace ramondi::testing
