#include "platform/speech.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/speech_backend.h"

namespace ramondi {

namespace {

class SilentSpeech final : public Speech {
 public:
  void speak(std::string_view /*text*/) override {}
  void stop() override {}
  KoreanVoice korean_voice() override { return KoreanVoice::missing; }
};

// An end of the game waits this long for a speech thread that is still busy.
constexpr std::chrono::milliseconds LEAVE_AFTER{1000};

// What the game's thread and the speech thread share; the thread keeps it alive after a game
// that left it.
struct SpeechQueue {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::deque<std::string> texts;
  bool cancel = false;
  bool quit = false;
  bool done = false;
  bool failed = false;  // no service: the texts are dropped as they come
  KoreanVoice voice = KoreanVoice::unknown;
  std::unique_ptr<SpeechBackend> backend;
};

void serve(SpeechQueue& queue) {
  const bool opened = queue.backend->open();
  const bool korean = opened && queue.backend->has_korean_voice();
  {
    const std::lock_guard lock(queue.mutex);
    queue.voice = korean ? KoreanVoice::found : KoreanVoice::missing;
    queue.failed = !opened;
    if (!opened) {
      queue.texts.clear();
    }
  }
  while (opened) {
    std::unique_lock lock(queue.mutex);
    queue.wake.wait(lock, [&] { return queue.quit || queue.cancel || !queue.texts.empty(); });
    if (queue.quit) {
      break;
    }
    const bool cancel = std::exchange(queue.cancel, false);
    std::deque<std::string> texts = std::exchange(queue.texts, {});
    lock.unlock();
    if (cancel) {
      queue.backend->cancel();
    }
    for (const std::string& text : texts) {
      queue.backend->say(text);
    }
  }
  queue.backend.reset();
  const std::lock_guard lock(queue.mutex);
  queue.done = true;
  queue.finished.notify_all();
}

class ThreadedSpeech final : public Speech {
 public:
  explicit ThreadedSpeech(std::unique_ptr<SpeechBackend> backend)
      : queue_(std::make_shared<SpeechQueue>()) {
    queue_->backend = std::move(backend);
  }

  ~ThreadedSpeech() override {
    if (!started_) {
      return;
    }
    std::unique_lock lock(queue_->mutex);
    queue_->quit = true;
    queue_->wake.notify_all();
    queue_->finished.wait_for(lock, LEAVE_AFTER, [&] { return queue_->done; });
  }

  void speak(std::string_view text) override {
    start();
    const std::lock_guard lock(queue_->mutex);
    if (!queue_->failed) {
      queue_->texts.emplace_back(text);
      queue_->wake.notify_all();
    }
  }

  void stop() override {
    start();
    const std::lock_guard lock(queue_->mutex);
    queue_->texts.clear();
    queue_->cancel = !queue_->failed;
    queue_->wake.notify_all();
  }

  KoreanVoice korean_voice() override {
    start();
    const std::lock_guard lock(queue_->mutex);
    return queue_->voice;
  }

 private:
  void start() {
    if (started_) {
      return;
    }
    started_ = true;
    // Detached, so that a service that hangs never holds up the game's end.
    std::thread([queue = queue_] { serve(*queue); }).detach();
  }

  std::shared_ptr<SpeechQueue> queue_;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<Speech> threaded_speech(std::unique_ptr<SpeechBackend> backend) {
  return std::make_unique<ThreadedSpeech>(std::move(backend));
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<Speech> make_system_speech() {
  std::unique_ptr<SpeechBackend> backend = system_speech_backend();
  if (!backend) {
    return std::make_unique<SilentSpeech>();
  }
  return threaded_speech(std::move(backend));
}
#endif

#if !defined(_WIN32) && !(defined(__linux__) && !defined(__EMSCRIPTEN__))
std::unique_ptr<SpeechBackend> system_speech_backend() {
  return nullptr;
}
#endif

}  // namespace ramondi
