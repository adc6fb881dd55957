#include "session_log/session_records.h"

#include "session_log/csv_reading.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <system_error>

namespace ramondi {

namespace {

constexpr std::size_t COLUMN_COUNT = std::size(SESSION_COLUMNS);

enum Column : std::size_t {
  GAME,
  STATUS,
  STARTED_AT,
  ENDED_AT,
  DURATION,
  LANGUAGE,
  LEVELS_CLEARED,
  CORRECT,
  WRONG,
  HINTS,
  RESTARTS,
  SCORE
};

using Fields = std::array<std::string_view, COLUMN_COUNT>;

bool is_header(const Fields& fields, std::size_t count) {
  return count == COLUMN_COUNT &&
         std::equal(fields.begin(), fields.end(), std::begin(SESSION_COLUMNS));
}

bool parse_row(const Fields& fields, RecordedSession& out) {
  const std::string_view status = fields[STATUS];
  if (status != "completed" && status != "stopped") {
    return false;
  }
  LocalDateTime ended;
  std::int64_t unused;
  if (!parse_count(fields[LEVELS_CLEARED], true, out.levels_cleared) ||
      !parse_date_time(fields[STARTED_AT], out.started_at) ||
      !parse_date_time(fields[ENDED_AT], ended) ||
      !parse_count(fields[DURATION], true, out.duration_seconds) ||
      !parse_count(fields[CORRECT], false, out.correct) ||
      !parse_count(fields[WRONG], false, out.wrong)) {
    return false;
  }
  for (const Column column : {HINTS, RESTARTS, SCORE}) {
    if (!parse_count(fields[column], true, unused)) {
      return false;
    }
  }
  out.completed = status == "completed";
  return true;
}

// What the records keep of the rows as they are read: per day the sessions and answers, and
// every session. Rows in any order give the same result.
struct Tally {
  struct Day {
    std::int64_t sessions = 0, correct = 0, wrong = 0;
  };
  explicit Tally(const RecordsLimits& limits)
      : latest_limit(static_cast<std::size_t>(std::max(0, limits.latest_sessions))) {}
  // `last_day` points into `days`, which must stay where it is.
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;

  std::map<std::int64_t, Day> days;
  std::map<std::int64_t, Day>::iterator last_day = days.end();
  std::vector<RecordedSession> sessions_read;  // in the order read
  std::size_t latest_limit;
  std::int64_t sessions = 0;
  std::int64_t answers = 0;
  std::int64_t correct = 0;
  std::int64_t empty_sessions = 0;
  std::int64_t skipped = 0;

  void add(const RecordedSession& row) {
    if (latest_limit > 0) {
      sessions_read.push_back(row);
    }
    // A session left before its first answer says nothing of how the player did.
    if (row.correct + row.wrong == 0) {
      ++empty_sessions;
      return;
    }
    ++sessions;
    answers += row.correct + row.wrong;
    correct += row.correct;
    const std::int64_t day = local_day(row.started_at);
    // Rows come mostly in order: the day of the row before is looked up only once.
    if (last_day == days.end() || last_day->first != day) {
      last_day = days.try_emplace(day).first;
    }
    Day& tally = last_day->second;
    ++tally.sessions;
    tally.correct += row.correct;
    tally.wrong += row.wrong;
  }

  // Newest first; of equal times, the one read later first.
  std::vector<RecordedSession> newest_first() const {
    std::vector<RecordedSession> list = sessions_read;
    std::stable_sort(list.begin(), list.end(),
                     [](const RecordedSession& a, const RecordedSession& b) {
                       return a.started_at.micros < b.started_at.micros;
                     });
    std::reverse(list.begin(), list.end());
    list.resize(std::min(list.size(), latest_limit));
    return list;
  }
};

// The rows of the game in one file's text, wherever they stand. Every other line is counted.
void collect_rows(std::string_view text, std::string_view game_key, Tally& tally) {
  for_each_row<COLUMN_COUNT>(
      text, is_header,
      [&](const Fields& fields) {
        RecordedSession row;
        if (fields[GAME] != game_key || !parse_row(fields, row)) {
          return false;
        }
        tally.add(row);
        return true;
      },
      [&] { ++tally.skipped; });
}

// Whether the line is the header, a CR at its end and a byte order mark at its start allowed.
bool is_header_line(std::string_view line) {
  if (line.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
    line.remove_prefix(UTF8_BOM.size());
  }
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  Fields fields;
  std::size_t count = 0;
  std::size_t pos = 0;
  const std::string with_end = std::string(line) + "\n";
  return next_record(with_end, pos, fields, count) == Record::fields && is_header(fields, count);
}

SessionRecords summarize(const Tally& tally, const RecordsLimits& limits) {
  SessionRecords records;
  records.totals = {tally.sessions, static_cast<std::int64_t>(tally.days.size()), tally.answers,
                    tally.empty_sessions, tally.correct};
  records.latest = tally.newest_first();
  records.skipped_rows = tally.skipped;
  const auto chart_days = static_cast<std::size_t>(std::max(0, limits.chart_days));
  for (auto day = tally.days.rbegin(); day != tally.days.rend() && records.days.size() < chart_days;
       ++day) {
    // A session without answers has no share, nor a day of such sessions alone.
    if (day->second.correct + day->second.wrong > 0) {
      records.days.push_back({day->first, day->second.correct, day->second.wrong});
    }
  }
  std::reverse(records.days.begin(), records.days.end());
  std::map<std::int64_t, DayShare> weeks;
  const auto chart_weeks = static_cast<std::size_t>(std::max(0, limits.chart_weeks));
  for (auto day = tally.days.rbegin(); day != tally.days.rend(); ++day) {
    if (day->second.correct + day->second.wrong == 0) {
      continue;
    }
    const std::int64_t week = week_of(day->first);
    if (!weeks.count(week) && weeks.size() == chart_weeks) {
      break;
    }
    DayShare& share = weeks.try_emplace(week, DayShare{week, 0, 0}).first->second;
    share.correct += day->second.correct;
    share.wrong += day->second.wrong;
    records.days_spanned = std::max(
        records.days_spanned, records.days.empty() ? 0 : records.days.back().day - day->first + 1);
  }
  for (const auto& [week, share] : weeks) {
    records.weeks.push_back(share);
  }
  return records;
}

}  // namespace

std::int64_t week_of(std::int64_t day) {
  // 1970-01-01 was a Thursday, three days after a Monday.
  const std::int64_t since_monday = ((day + 3) % 7 + 7) % 7;
  return day - since_monday;
}

SessionRecords summarize_session_text(std::string_view text, std::string_view game_key,
                                      const RecordsLimits& limits) {
  Tally tally(limits);
  collect_rows(text, game_key, tally);
  return summarize(tally, limits);
}

SessionRecords read_session_records(const std::vector<std::filesystem::path>& files,
                                    std::string_view game_key, const RecordsLimits& limits) {
  Tally tally(limits);
  bool unreadable = false;
  bool partial = false;
  for (const std::filesystem::path& file : files) {
    std::string text;
    std::optional<std::string> head;
    try {
      const ReadResult result = read_file(file, limits.max_bytes, text, head);
      if (result == ReadResult::failed) {
        unreadable = true;
      }
      if (result != ReadResult::ok) {
        continue;
      }
    } catch (const std::exception&) {
      unreadable = true;  // out of memory or a read failure: the other files still count
      continue;
    }
    partial = partial || head.has_value();
    if (head && !is_header_line(*head)) {
      ++tally.skipped;  // the first line of a large file, read apart from its end
    }
    collect_rows(text, game_key, tally);
  }
  SessionRecords records = summarize(tally, limits);
  records.unreadable = unreadable;
  records.partial = partial;
  return records;
}

}  // namespace ramondi
