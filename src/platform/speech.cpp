#include "platform/speech.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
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
  bool speaking() override { return false; }
  KoreanVoice korean_voice() override { return KoreanVoice::no_service; }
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
  bool failed = false;            // no service: the texts are dropped as they come
  bool handing_on = false;        // a text is on its way to the service
  bool service_speaking = false;  // as the service last answered
  KoreanVoice voice = KoreanVoice::unknown;
  std::unique_ptr<SpeechBackend> backend;
};

// How often the speech thread asks the service whether it still speaks, while it does.
constexpr std::chrono::milliseconds ASK_SPEAKING_EVERY{50};

// Takes the texts one at a time, so that a stop() drops every text not yet handed on.
void serve(SpeechQueue& queue) {
  const bool opened = queue.backend->open();
  const bool korean = opened && queue.backend->has_korean_voice();
  {
    const std::lock_guard lock(queue.mutex);
    queue.voice =
        !opened ? KoreanVoice::no_service : (korean ? KoreanVoice::found : KoreanVoice::missing);
    queue.failed = !opened;
    if (!opened) {
      queue.texts.clear();
    }
  }
  while (opened) {
    std::unique_lock lock(queue.mutex);
    const auto has_work = [&] { return queue.quit || queue.cancel || !queue.texts.empty(); };
    if (queue.service_speaking) {
      queue.wake.wait_for(lock, ASK_SPEAKING_EVERY, has_work);
    } else {
      queue.wake.wait(lock, has_work);
    }
    if (queue.quit) {
      break;
    }
    const bool cancel = std::exchange(queue.cancel, false);
    std::optional<std::string> text;
    if (!queue.texts.empty()) {
      text = std::move(queue.texts.front());
      queue.texts.pop_front();
      queue.handing_on = true;
    }
    lock.unlock();
    if (cancel) {
      queue.backend->cancel();
    }
    if (text) {
      queue.backend->say(*text);
    }
    const bool speaking = queue.backend->speaking();
    lock.lock();
    queue.handing_on = false;
    // A stop() while the service was asked leaves it silenced, whatever it answered.
    queue.service_speaking = speaking && !queue.cancel;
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
    queue_->service_speaking = false;
    queue_->wake.notify_all();
  }

  bool speaking() override {
    const std::lock_guard lock(queue_->mutex);
    return !queue_->texts.empty() || queue_->handing_on || queue_->service_speaking;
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

std::string_view speech_service_program() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return "speech-dispatcher";
#else
  return {};
#endif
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
