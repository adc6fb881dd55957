// The records screen's files read beside the frame loop: a month of play reads at once, but years
// of it (a hundred thousand sessions, a million answers) take longer than a frame, and the screen
// should answer R at once with a calm line rather than freeze.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include "session_log/answer_records.h"
#include "session_log/session_records.h"

namespace ramondi {

// What the records screen shows: the session files' rows and the answers files' beside them.
struct RecordsRead {
  SessionRecords records;
  AnswerRecords answers;
};
using RecordsReader = std::function<RecordsRead()>;

// How long the frame that opens the records waits for them before it shows the reading line:
// the files of a year of play are read by then, so the line never flickers past, and the frame
// still ends well within the 60 fps budget.
inline constexpr std::chrono::milliseconds RECORDS_WAIT{5};

class RecordsLoader {
 public:
  // Without a thread of its own (the browser has none) every read ends inside start.
  explicit RecordsLoader(bool in_background = true) : in_background_(in_background) {}
  RecordsLoader(const RecordsLoader&) = delete;
  RecordsLoader& operator=(const RecordsLoader&) = delete;
  // Waits for the reads still running: they read files that outlive no one.
  ~RecordsLoader() = default;

  // Starts a read; one still running is let go of, since the files may have changed since it
  // began, and its figures never show.
  void start(RecordsReader read);
  // The read's figures once there (and only once), waiting up to `wait` for them; nothing while
  // it runs or when no read was started. A read that threw gives unreadable records.
  std::optional<RecordsRead> take(std::chrono::milliseconds wait = {});
  bool reading() const { return pending_.valid() || done_.has_value(); }

  // Called first in every read, in the thread that reads: tests hold a read with it.
  std::function<void()> gate;

 private:
  bool in_background_;
  std::optional<RecordsRead> done_;  // a read that ended inside start
  std::future<RecordsRead> pending_;
  std::vector<std::future<RecordsRead>> let_go_;  // earlier reads, ending on their own
};

}  // namespace ramondi
