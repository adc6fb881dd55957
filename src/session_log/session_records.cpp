#include "session_log/session_records.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "session_log/whole_number.h"

namespace ramondi {

namespace {

constexpr std::size_t COLUMN_COUNT = std::size(SESSION_COLUMNS);
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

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

// How one record of the file ended.
enum class Record {
  fields,   // a whole record; `count` fields were seen
  damaged,  // a stray quote: skipped up to its line's end
  torn,     // the file ends inside it
};

// Reads the record at `pos` into `fields`, splitting at commas outside double quotes, up to a
// CR LF or LF; `pos` moves past it. A quoted field's view is its text between the quotes, with
// any doubled quote left doubled: the fields read here never hold one.
Record next_record(std::string_view text, std::size_t& pos, Fields& fields, std::size_t& count) {
  const std::size_t start = pos;
  const std::size_t size = text.size();
  const auto skip_line = [&] {
    const std::size_t end = text.find('\n', start);
    pos = end == std::string_view::npos ? size : end + 1;
    return Record::damaged;
  };
  count = 0;
  while (true) {
    std::string_view field;
    if (pos < size && text[pos] == '"') {
      std::size_t close = pos + 1;
      while (true) {
        close = text.find('"', close);
        if (close == std::string_view::npos) {
          // An opening quote that never closes would swallow every row after it.
          return skip_line();
        }
        if (close + 1 < size && text[close + 1] == '"') {
          close += 2;
          continue;
        }
        break;
      }
      field = text.substr(pos + 1, close - pos - 1);
      pos = close + 1;
    } else {
      std::size_t end = pos;
      while (end < size && text[end] != ',' && text[end] != '\r' && text[end] != '\n') {
        if (text[end] == '"') {
          return skip_line();
        }
        ++end;
      }
      field = text.substr(pos, end - pos);
      pos = end;
    }
    if (count < fields.size()) {
      fields[count] = field;
    }
    ++count;
    if (pos >= size) {
      return Record::torn;
    }
    const char next = text[pos];
    if (next == ',') {
      ++pos;
      continue;
    }
    if (next == '\n') {
      ++pos;
      return Record::fields;
    }
    if (next == '\r' && pos + 1 < size && text[pos + 1] == '\n') {
      pos += 2;
      return Record::fields;
    }
    if (next == '\r' && pos + 1 >= size) {
      pos = size;
      return Record::torn;
    }
    return skip_line();
  }
}

bool is_header(const Fields& fields, std::size_t count) {
  return count == COLUMN_COUNT &&
         std::equal(fields.begin(), fields.end(), std::begin(SESSION_COLUMNS));
}

// A decimal integer of at most nine digits, with an optional minus sign when `negative_ok`: no
// session answers a billion questions or lasts thirty years, so a longer number is damage.
bool parse_count(std::string_view text, bool negative_ok, std::int64_t& out) {
  const std::size_t sign = negative_ok && text.starts_with('-') ? 1 : 0;
  return text.size() - sign <= 9 && (sign == 1 || !text.starts_with('-')) &&
         parse_whole_number(text, out);
}

// `length` digits from `at` on, and nothing but digits.
bool parse_digits(std::string_view text, std::size_t at, std::size_t length, int& out) {
  unsigned value = 0;
  if (!parse_whole_number(text.substr(at, length), value)) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

// YYYY-MM-DDTHH:MM:SS as the logger writes it, a real date and time.
bool parse_date_time(std::string_view text, LocalDateTime& out) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return false;
  }
  int year, month, day, hour, minute, second;
  if (!parse_digits(text, 0, 4, year) || !parse_digits(text, 5, 2, month) ||
      !parse_digits(text, 8, 2, day) || !parse_digits(text, 11, 2, hour) ||
      !parse_digits(text, 14, 2, minute) || !parse_digits(text, 17, 2, second)) {
    return false;
  }
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year},
                            std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  out = local_date_time({year, month, day, hour, minute, second});
  return true;
}

bool parse_row(const Fields& fields, RecordedSession& out) {
  const std::string_view status = fields[STATUS];
  if (status != "completed" && status != "stopped") {
    return false;
  }
  LocalDateTime ended;
  std::int64_t unused;
  if (!parse_date_time(fields[STARTED_AT], out.started_at) ||
      !parse_date_time(fields[ENDED_AT], ended) ||
      !parse_count(fields[DURATION], true, out.duration_seconds) ||
      !parse_count(fields[CORRECT], false, out.correct) ||
      !parse_count(fields[WRONG], false, out.wrong)) {
    return false;
  }
  for (const Column column : {LEVELS_CLEARED, HINTS, RESTARTS, SCORE}) {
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

// The rows of the game in one file's text, wherever they stand: under the header, under none
// (the header lost), after junk, or under another header. Every other line is counted.
void collect_rows(std::string_view text, std::string_view game_key, Tally& tally) {
  if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
    text.remove_prefix(UTF8_BOM.size());
  }
  Fields fields;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const Record record = next_record(text, pos, fields, count);
    if (record == Record::fields && count == 1 && fields[0].empty()) {
      continue;  // a blank line
    }
    if (record != Record::damaged && is_header(fields, count)) {
      continue;  // the file's own header, or the same seen again further on
    }
    RecordedSession row;
    if (record == Record::fields && count == COLUMN_COUNT && fields[GAME] == game_key &&
        parse_row(fields, row)) {
      tally.add(row);
      continue;
    }
    ++tally.skipped;
    // Junk whose quote opened a field over several lines would hide the rows in them: the
    // next line is read afresh.
    const std::size_t line_end = text.find('\n', start);
    pos = std::min(pos, line_end == std::string_view::npos ? text.size() : line_end + 1);
  }
}

enum class ReadResult { ok, missing, failed };

// The bytes of the file read at most to `max_bytes`: the whole file when it is no larger, else
// its last `max_bytes` from the first whole line on, with its first line (up to HEAD_BYTES) in
// `head`.
constexpr std::size_t HEAD_BYTES = 4096;

ReadResult read_file(const std::filesystem::path& path, std::size_t max_bytes, std::string& text,
                     std::optional<std::string>& head) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    return ReadResult::missing;
  }
  if (error || !std::filesystem::is_regular_file(status)) {
    return ReadResult::failed;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ReadResult::failed;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) {
    return ReadResult::failed;
  }
  in.seekg(0);
  const auto read = [&](std::string& into, std::size_t count) {
    into.resize(count);
    in.read(into.data(), static_cast<std::streamsize>(count));
    into.resize(static_cast<std::size_t>(in.gcount()));
  };
  const auto whole = static_cast<std::size_t>(size);
  if (whole <= max_bytes) {
    read(text, whole);
    return in.bad() ? ReadResult::failed : ReadResult::ok;
  }
  head.emplace();
  read(*head, std::min(HEAD_BYTES, whole));
  head->resize(std::min(head->size(), head->find('\n')));
  in.clear();
  in.seekg(static_cast<std::streamoff>(whole - max_bytes));
  read(text, max_bytes);
  const std::size_t line_end = text.find('\n');
  text.erase(0, line_end == std::string::npos ? text.size() : line_end + 1);
  return in.bad() ? ReadResult::failed : ReadResult::ok;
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
                    tally.empty_sessions};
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
  return records;
}

}  // namespace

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
      unreadable = true;  // out of memory or a stream failure: the other files still count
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
