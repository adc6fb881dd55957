// The journal's bytes, and the logger's members that keep, remove and recover it.
#include "session_log/session_journal.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <span>
#include <system_error>
#include <vector>

namespace ramondi {

namespace {

constexpr std::string_view VERSION_LINE = " journal 1";
// The counters, the session file's last six columns.
constexpr std::span<const std::string_view> COUNTERS =
    std::span(SESSION_COLUMNS).subspan(std::size(SESSION_COLUMNS) - 6);

bool parse_integer(std::string_view text, std::int64_t& out) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  // Eighteen digits cannot overflow; the journal never holds more.
  if (digits.empty() || digits.size() > 18 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  std::int64_t value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
  }
  out = negative ? -value : value;
  return true;
}

std::filesystem::path journal_path(const std::filesystem::path& dir, std::string_view game_key) {
  return dir / std::filesystem::path(std::string(game_key) + std::string(JOURNAL_FILE_SUFFIX));
}

// A name beside the journal that no other program picks.
std::filesystem::path claimed_path(const std::filesystem::path& journal) {
  std::filesystem::path name = ".";
  name += journal.filename();
  name += "." + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()) +
          ".claimed";
  return journal.parent_path() / name;
}

}  // namespace

std::string journal_text(std::string_view game_key, const SessionJournal& journal) {
  std::string text = std::string(game_key) + std::string(VERSION_LINE) + "\n";
  const auto line = [&text](std::string_view key, const std::string& value) {
    text += std::string(key) + "=" + value + "\n";
  };
  line("owner", journal.owner);
  line("session", journal.session);
  line("started_at", std::to_string(journal.started_at.micros));
  line("last_answer_at",
       journal.last_answer_at ? std::to_string(journal.last_answer_at->micros) : std::string());
  line("duration_micros", std::to_string(journal.duration_micros));
  line("language", journal.language);
  for (const std::string_view key : COUNTERS) {
    const auto counter = journal.counters.find(std::string(key));
    line(key, std::to_string(counter == journal.counters.end() ? 0 : counter->second));
  }
  return text;
}

std::optional<SessionJournal> parse_journal(std::string_view text, std::string_view game_key) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      return std::nullopt;  // torn: every line ends with LF
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  constexpr std::string_view KEYS[] = {"owner",          "session",         "started_at",
                                       "last_answer_at", "duration_micros", "language"};
  if (lines.size() != 1 + std::size(KEYS) + COUNTERS.size() ||
      lines[0] != std::string(game_key) + std::string(VERSION_LINE)) {
    return std::nullopt;
  }
  std::vector<std::string_view> values;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view key =
        i <= std::size(KEYS) ? KEYS[i - 1] : COUNTERS[i - 1 - std::size(KEYS)];
    if (lines[i].substr(0, key.size() + 1) != std::string(key) + "=") {
      return std::nullopt;
    }
    values.push_back(lines[i].substr(key.size() + 1));
  }
  SessionJournal journal;
  journal.owner = values[0];
  journal.session = values[1];
  journal.language = values[5];
  std::int64_t last_answer = 0;
  const bool answered = !values[3].empty();
  if (!parse_integer(values[2], journal.started_at.micros) ||
      (answered && !parse_integer(values[3], last_answer)) ||
      !parse_integer(values[4], journal.duration_micros) || journal.duration_micros < 0 ||
      journal.language.empty()) {
    return std::nullopt;
  }
  if (answered) {
    journal.last_answer_at = LocalDateTime{last_answer};
  }
  for (std::size_t i = 0; i < COUNTERS.size(); ++i) {
    std::int64_t value = 0;
    if (!parse_integer(values[std::size(KEYS) + i], value)) {
      return std::nullopt;
    }
    journal.counters.emplace(COUNTERS[i], value);
  }
  return journal;
}

void SessionLogger::write_journal() {
  if (active) {
    last_answer_at_ = clock_();
    last_answer_steady_ = steady_clock_();
    keep_journal();
  }
}

void SessionLogger::keep_journal() {
  if (!active || !started_at) {
    return;
  }
  SessionJournal journal;
  journal.owner = env_->process_identity();
  journal.session = journal_id_;
  journal.started_at = *started_at;
  journal.last_answer_at = last_answer_at_;
  journal.duration_micros = std::max<std::int64_t>(0, last_answer_steady_ - started_steady_);
  const auto language = metadata.find("language");
  journal.language = language == metadata.end() ? "ko" : language->second;
  for (const std::string_view key : COUNTERS) {
    const auto counter = metrics.find(std::string(key));
    journal.counters.emplace(key, counter == metrics.end() ? 0 : counter->second);
  }
  try {
    write_side_file(game_key + std::string(JOURNAL_FILE_SUFFIX), journal_text(game_key, journal));
  } catch (const std::system_error&) {
    // The session goes on; only a kill before its end would lose it now.
  }
}

void SessionLogger::remove_journal() {
  for (const std::filesystem::path& dir : places()) {
    const std::filesystem::path path = journal_path(dir, game_key);
    std::string bytes;
    if (env_->read_file(path, JOURNAL_MAX_BYTES, bytes)) {
      continue;
    }
    // Another program's session may have written its own since: that one stays.
    const std::optional<SessionJournal> journal = parse_journal(bytes, game_key);
    // The name must be gone from the disk too: come back after a power cut, it would become
    // a second row of the session.
    if (journal && journal->session == journal_id_ && journal->owner == env_->process_identity() &&
        !env_->remove(path)) {
      env_->flush_directory(dir);
    }
  }
}

JournalRecovery SessionLogger::recover_journals() {
  JournalRecovery found;
  for (const std::filesystem::path& dir : places()) {
    const std::filesystem::path path = journal_path(dir, game_key);
    std::string bytes;
    if (env_->read_file(path, JOURNAL_MAX_BYTES, bytes) == std::errc::no_such_file_or_directory) {
      continue;
    }
    std::optional<SessionJournal> journal = parse_journal(bytes, game_key);
    if (journal && env_->process_running(journal->owner)) {
      continue;  // a game that plays now keeps its journal
    }
    // Only one program's rename finds the file; the others find none and go on.
    const std::filesystem::path claimed = claimed_path(path);
    if (env_->rename_over(path, claimed)) {
      continue;
    }
    journal.reset();
    if (!env_->read_file(claimed, JOURNAL_MAX_BYTES, bytes)) {
      journal = parse_journal(bytes, game_key);
    }
    if (journal && env_->process_running(journal->owner)) {
      // Its owner rewrote it between the look and the claim: it is given back, whole.
      env_->rename_over(claimed, path);
      continue;
    }
    if (!journal) {
      ++found.damaged;
      env_->remove(claimed);
      continue;
    }
    const LocalDateTime ended_at = journal->last_answer_at.value_or(journal->started_at);
    append_finished(format_session_row(game_key, "stopped", journal->started_at, ended_at,
                                       journal->duration_micros / MICROS_PER_SECOND,
                                       journal->language, journal->counters));
    ++found.rows;
    if (!env_->remove(claimed)) {
      env_->flush_directory(dir);
    }
  }
  return found;
}

}  // namespace ramondi
