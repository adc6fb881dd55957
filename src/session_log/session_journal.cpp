// The journal's bytes, and the logger's members that keep, remove and recover it.
#include "session_log/session_journal.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "session_log/side_file.h"
#include "session_log/whole_number.h"

namespace ramondi {

namespace {

constexpr std::string_view VERSION_LINE = " journal 1";
// The counters, the session file's last six columns.
constexpr std::span<const std::string_view> COUNTERS =
    std::span(SESSION_COLUMNS).subspan(std::size(SESSION_COLUMNS) - 6);

// The keys after the owner and the session's name, before the counters.
constexpr std::string_view KEYS[] = {"owner",          "session",         "started_at",
                                     "last_answer_at", "duration_micros", "language"};

bool owner_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// The journals beside the session file in `dir`; none when it cannot be listed.
std::vector<std::filesystem::path> journals_in(SessionFileEnv& env,
                                               const std::filesystem::path& dir,
                                               std::string_view game_key) {
  std::vector<std::filesystem::path> names, journals;
  env.list_directory(dir, names);
  for (const std::filesystem::path& name : names) {
    std::u8string text;
    try {
      text = name.u8string();
    } catch (const std::system_error&) {
      continue;  // a name Windows cannot give as UTF-8 is none of ours
    }
    if (is_journal_name(
            game_key, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()))) {
      journals.push_back(dir / name);
    }
  }
  std::sort(journals.begin(), journals.end());
  return journals;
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

std::string journal_file_name(std::string_view game_key, std::string_view owner) {
  std::string tag(owner);
  std::replace_if(
      tag.begin(), tag.end(), [](char c) { return !owner_byte(c); }, '-');
  return side_file_name(game_key, "_" + tag + std::string(JOURNAL_FILE_SUFFIX));
}

bool is_journal_name(std::string_view game_key, std::string_view name) {
  if (name == side_file_name(game_key, JOURNAL_FILE_SUFFIX)) {
    return true;
  }
  const std::string prefix = std::string(game_key) + "_";
  if (!name.starts_with(prefix) || !name.ends_with(JOURNAL_FILE_SUFFIX) ||
      name.size() <= prefix.size() + JOURNAL_FILE_SUFFIX.size()) {
    return false;
  }
  const std::string_view owner =
      name.substr(prefix.size(), name.size() - prefix.size() - JOURNAL_FILE_SUFFIX.size());
  return std::all_of(owner.begin(), owner.end(), owner_byte) &&
         owner.find('-') != std::string_view::npos;
}

std::string journal_text(std::string_view game_key, const SessionJournal& journal) {
  std::vector<std::pair<std::string, std::string>> entries{
      {"owner", journal.owner},
      {"session", journal.session},
      {"started_at", std::to_string(journal.started_at.micros)},
      {"last_answer_at",
       journal.last_answer_at ? std::to_string(journal.last_answer_at->micros) : std::string()},
      {"duration_micros", std::to_string(journal.duration_micros)},
      {"language", journal.language}};
  for (const std::string_view key : COUNTERS) {
    const auto counter = journal.counters.find(std::string(key));
    entries.emplace_back(key,
                         std::to_string(counter == journal.counters.end() ? 0 : counter->second));
  }
  return key_values_text(std::string(game_key) + std::string(VERSION_LINE), entries);
}

std::optional<SessionJournal> parse_journal(std::string_view text, std::string_view game_key) {
  const std::optional<std::vector<KeyValue>> entries =
      read_key_values(text, std::string(game_key) + std::string(VERSION_LINE));
  if (!entries || entries->size() != std::size(KEYS) + COUNTERS.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const std::string_view key = i < std::size(KEYS) ? KEYS[i] : COUNTERS[i - std::size(KEYS)];
    if ((*entries)[i].key != key) {
      return std::nullopt;
    }
  }
  const auto value = [&entries](std::size_t i) { return (*entries)[i].value; };
  SessionJournal journal;
  journal.owner = value(0);
  journal.session = value(1);
  journal.language = value(5);
  std::int64_t last_answer = 0;
  const bool answered = !value(3).empty();
  if (!parse_whole_number(value(2), journal.started_at.micros) ||
      (answered && !parse_whole_number(value(3), last_answer)) ||
      !parse_whole_number(value(4), journal.duration_micros) || journal.duration_micros < 0 ||
      journal.language.empty()) {
    return std::nullopt;
  }
  if (answered) {
    journal.last_answer_at = LocalDateTime{last_answer};
  }
  for (std::size_t i = 0; i < COUNTERS.size(); ++i) {
    std::int64_t counter = 0;
    if (!parse_whole_number(value(std::size(KEYS) + i), counter)) {
      return std::nullopt;
    }
    journal.counters.emplace(COUNTERS[i], counter);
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
    write_side_file(journal_file_name(game_key, journal.owner), journal_text(game_key, journal));
  } catch (const std::system_error&) {
    // The session goes on; only a kill before its end would lose it now.
  }
}

void SessionLogger::remove_journal() {
  const std::string name = journal_file_name(game_key, env_->process_identity());
  for (const std::filesystem::path& dir : places()) {
    const std::filesystem::path path = dir / std::filesystem::path(name);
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
    for (const std::filesystem::path& path : journals_in(*env_, dir, game_key)) {
      recover_journal(path, found);
    }
  }
  return found;
}

void SessionLogger::recover_journal(const std::filesystem::path& path, JournalRecovery& found) {
  std::string bytes;
  if (env_->read_file(path, JOURNAL_MAX_BYTES, bytes) == std::errc::no_such_file_or_directory) {
    return;
  }
  std::optional<SessionJournal> journal = parse_journal(bytes, game_key);
  if (journal && env_->process_running(journal->owner)) {
    return;  // a game that plays now keeps its journal
  }
  // Only one program's rename finds the file; the others find none and go on.
  const std::filesystem::path claimed = claimed_path(path);
  if (env_->rename_over(path, claimed)) {
    return;
  }
  journal.reset();
  if (!env_->read_file(claimed, JOURNAL_MAX_BYTES, bytes)) {
    journal = parse_journal(bytes, game_key);
  }
  if (journal && env_->process_running(journal->owner)) {
    // Its owner rewrote it between the look and the claim: it is given back, whole.
    env_->rename_over(claimed, path);
    return;
  }
  if (!journal) {
    ++found.damaged;
    env_->remove(claimed);
    return;
  }
  const LocalDateTime ended_at = journal->last_answer_at.value_or(journal->started_at);
  append_finished(format_session_row(game_key, "stopped", journal->started_at, ended_at,
                                     journal->duration_micros / MICROS_PER_SECOND,
                                     journal->language, journal->counters));
  ++found.rows;
  if (!env_->remove(claimed)) {
    env_->flush_directory(path.parent_path());
  }
}

}  // namespace ramondi
