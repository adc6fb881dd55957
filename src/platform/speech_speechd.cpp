// Read-aloud on Linux: speech-dispatcher through libspeechd, which Debian's espeak-ng module
// gives a Korean voice. A machine without a running speech-dispatcher gets one started, as
// the library does; where none can start, the game says nothing.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/speech_backend.h"

namespace ramondi {

namespace {

// What the service last told of a connection's messages. Its callbacks name the connection by
// its client id alone, so each connection's record is found here by that id.
struct Told {
  std::atomic<std::size_t> last_sent{0};
  std::atomic<std::size_t> last_over{0};  // ended or cancelled
};
std::mutex told_mutex;
std::map<std::size_t, Told*> told_by_client;

void message_over(std::size_t msg_id, std::size_t client_id, SPDNotificationType /*type*/) {
  const std::lock_guard lock(told_mutex);
  const auto found = told_by_client.find(client_id);
  if (found != told_by_client.end()) {
    found->second->last_over = msg_id;
  }
}

class SpeechdBackend final : public SpeechBackend {
 public:
  ~SpeechdBackend() override {
    if (connection_) {
      spd_close(connection_);
      const std::lock_guard lock(told_mutex);
      told_by_client.erase(client_id_);
    }
  }

  bool open() override {
    char* error = nullptr;
    connection_ = spd_open2("ramondi", "read_aloud", nullptr, SPD_MODE_THREADED, nullptr,
                            /*autospawn=*/1, &error);
    std::free(error);
    if (!connection_) {
      return false;
    }
    spd_set_language(connection_, "ko");
    client_id_ = static_cast<std::size_t>(spd_get_client_id(connection_));
    {
      const std::lock_guard lock(told_mutex);
      told_by_client[client_id_] = &told_;
    }
    connection_->callback_end = message_over;
    connection_->callback_cancel = message_over;
    spd_set_notification_on(connection_, SPD_END);
    spd_set_notification_on(connection_, SPD_CANCEL);
    return true;
  }

  bool has_korean_voice() override {
    SPDVoice** voices = spd_list_synthesis_voices(connection_);
    bool found = false;
    for (SPDVoice** voice = voices; voice && *voice; ++voice) {
      const std::string_view language = (*voice)->language ? (*voice)->language : "";
      found = found || language == "ko" || language.starts_with("ko-");
    }
    if (voices) {
      free_spd_voices(voices);
    }
    return found;
  }

  // A screen's lines are sent one by one at the "message" priority, which queues each after the
  // one before; the "text" priority would cut each off with the next.
  void say(const std::string& text) override {
    const int id = spd_say(connection_, SPD_MESSAGE, text.c_str());
    if (id > 0) {
      told_.last_sent = static_cast<std::size_t>(id);
    }
  }

  void cancel() override {
    spd_cancel(connection_);
    told_.last_over = told_.last_sent.load();
  }

  // The last message sent has ended or been cancelled; its end may be told before spd_say
  // returns its id, which then compares equal all the same.
  bool speaking() override { return told_.last_sent != told_.last_over; }

 private:
  SPDConnection* connection_ = nullptr;
  std::size_t client_id_ = 0;
  Told told_;
};

}  // namespace

std::unique_ptr<SpeechBackend> system_speech_backend() {
  return std::make_unique<SpeechdBackend>();
}

}  // namespace ramondi

#endif
