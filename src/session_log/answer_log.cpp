/*
 * Turns each answer into a CSV row and appends it through the session logger. Every row first
 * joins a queue, unwritten_rows, which retry_unwritten then empties from the front, so rows reach
 * the file in the order given and a failure loses none. question_shown must come before record, as
 * it sets the start of the response time.
 */
#include "session_log/answer_log.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "session_log/side_file.h"

namespace ramondi {

AnswerLog::AnswerLog(SessionLogger& sessions, LocalClock clock, SteadyClock steady_clock)
    : sessions_(&sessions), clock_(std::move(clock)), steady_clock_(std::move(steady_clock)) {}

std::string AnswerLog::file_name() const {
  return side_file_name(sessions_->game_key, ANSWER_FILE_SUFFIX);
}

void AnswerLog::question_shown() {
  shown_steady_ = steady_clock_();
}

void AnswerLog::record(const GivenAnswer& answer) {
  if (!sessions_->active || !sessions_->started_at) {
    return;
  }
  // Differences below zero become 0. The clock counts microseconds, so 1,234,567 is written as
  // 1234 milliseconds.
  const std::int64_t waited = std::max<std::int64_t>(0, steady_clock_() - shown_steady_);
  unwritten_rows.push_back(csv_line({
      sessions_->game_key,
      sessions_->session_id(),
      format_local_date_time(*sessions_->started_at),
      format_local_date_time(clock_()),
      std::to_string(answer.level),
      std::to_string(answer.question),
      std::string(answer.kind),
      std::to_string(answer.events),
      answer.asked > 0 ? std::to_string(answer.asked) : std::string(),
      std::to_string(answer.chosen),
      std::to_string(answer.right),
      answer.chosen == answer.right ? "1" : "0",
      std::to_string(waited / 1000),
  }));
  retry_unwritten();
}

void AnswerLog::write_unwritten() {
  // Rethrows what the failed append left in failure_.
  if (!retry_unwritten()) {
    std::rethrow_exception(failure_);
  }
}

bool AnswerLog::retry_unwritten() {
  // Made afresh, not kept in a static: an exit handler may write after statics are gone.
  const std::string header =
      csv_line(std::vector<std::string>(std::begin(ANSWER_COLUMNS), std::end(ANSWER_COLUMNS)));
  const std::string name = file_name();
  std::size_t written = 0;
  // Stops at the first row that is refused; trying later ones would break the order.
  while (written < unwritten_rows.size() &&
         sessions_->append_beside(name, header, unwritten_rows[written], foreign_file, refused_file,
                                  failure_)) {
    ++written;
  }
  unwritten_rows.erase(unwritten_rows.begin(),
                       unwritten_rows.begin() + static_cast<std::ptrdiff_t>(written));
  return unwritten_rows.empty();
}

}  // namespace ramondi
