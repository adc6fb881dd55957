/*
 * Reads answer files back and condenses them into figures: answers per kind of question, a median
 * response time per week, and the lowest and highest level of each session. Text is split into
 * rows, parse_row checks each one, and a Tally adds up those that pass; finish then turns the
 * collected times into medians. One Tally can run over several files, which is how the rows of a
 * session spread over two files come together. It caches the last dates, session and week seen, so
 * parse_row has to run before add for the same row.
 */
#include "session_log/answer_records.h"

#include <algorithm>
#include <map>
#include <string>

#include "session_log/csv_reading.h"

namespace ramondi {

namespace {

constexpr std::size_t COLUMN_COUNT = std::size(ANSWER_COLUMNS);

// Indexes into a row's fields, in the order of ANSWER_COLUMNS; a column added or moved there must
// change here too.
enum Column : std::size_t {
  GAME,
  SESSION,
  SESSION_STARTED_AT,
  ANSWERED_AT,
  LEVEL,
  QUESTION,
  KIND,
  EVENTS,
  ASKED,
  CHOSEN,
  RIGHT,
  CORRECT,
  RESPONSE_MS
};

using Fields = std::array<std::string_view, COLUMN_COUNT>;

bool is_header(const Fields& fields, std::size_t count) {
  // The count is tested first, and every name has to match in its place.
  return count == COLUMN_COUNT &&
         std::equal(fields.begin(), fields.end(), std::begin(ANSWER_COLUMNS));
}

// A count from `low` to `high`.
bool parse_in(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  return parse_count(text, false, out) && out >= low && out <= high;
}

// "THH:MM:SS", a real time of day.
bool is_time_of_day(std::string_view text) {
  // Reads two digits at `at` and compares them with the highest value allowed. It does no bounds
  // check of its own: the length test in the return statement runs first and guards it.
  const auto two = [&](std::size_t at, int high) {
    const bool digits =
        text[at] >= '0' && text[at] <= '9' && text[at + 1] >= '0' && text[at + 1] <= '9';
    return digits && (text[at] - '0') * 10 + (text[at + 1] - '0') <= high;
  };
  return text.size() == 9 && text[0] == 'T' && text[3] == ':' && text[6] == ':' && two(1, 23) &&
         two(4, 59) && two(7, 59);
}

struct Row {
  std::int64_t session_started_at = 0;
  std::int64_t day = 0;  // of the answer
  int level = 0;
  int kind = 0;  // in ANSWER_KINDS
  bool correct = false;
  std::int64_t response_ms = 0;
};

// What the reader keeps of the rows read: the same dates come row after row, so each is read
// through once and then only compared.
struct Tally {
  // With today as day 100 and kind_days 30 the window starts at day 71, so today counts as one of
  // the 30; kind_days 0 gives 101, an empty window. Four weeks reach back 21 days from the start
  // of the current one. last_week must stay declared before first_week, which is computed from it.
  explicit Tally(const AnswerLimits& limits)
      : first_kind_day(limits.today - std::max(0, limits.kind_days) + 1),
        last_week(week_of(limits.today)),
        first_week(last_week - 7 * (std::max(1, limits.weeks) - 1)),
        today(limits.today) {}

  std::int64_t first_kind_day, last_week, first_week, today;
  AnswerRecords records;
  std::map<std::int64_t, std::vector<std::int64_t>> times;  // by week
  std::vector<std::int64_t>* last_times = nullptr;
  std::int64_t last_week_seen = 0;
  std::string_view last_started_text;
  std::int64_t last_started = 0;
  PlayedLevels* last_levels = nullptr;
  std::string_view last_date_text;
  std::int64_t last_day = 0;

  bool started_at(std::string_view text, std::int64_t& out) {
    // last_levels doubles as the sign that the cached text and value may be used; while it is null
    // the text is parsed again.
    if (last_levels && text == last_started_text) {
      out = last_started;
      return true;
    }
    LocalDateTime when;
    if (!parse_date_time(text, when)) {
      return false;
    }
    // Another start time means another session, so add has to look up its levels anew.
    last_levels = nullptr;
    last_started_text = text;
    out = last_started = when.micros;
    return true;
  }
  bool day_of(std::string_view text, std::int64_t& out) {
    LocalDateTime when;
    // 19 characters are a date of 10 and a time of 9. An empty cache cannot match, as its length
    // differs from 10.
    if (text.size() == 19 && text.substr(0, 10) == last_date_text) {
      // The same date: only the time of day is left to check.
      if (!is_time_of_day(text.substr(10))) {
        return false;
      }
      out = last_day;
      return true;
    }
    if (!parse_date_time(text, when)) {
      return false;
    }
    last_date_text = text.substr(0, 10);
    out = last_day = local_day(when);
    return true;
  }

  void add(const Row& row) {
    // Counts rows of any date, while the kinds and weeks below each have their own window.
    ++records.figures.answers;
    if (!last_levels) {
      // A session met before keeps its entry, and the row then only widens its range: levels 3, 5,
      // 2 end as first 2 and last 5.
      const auto [entry, made] =
          records.levels.try_emplace(row.session_started_at, PlayedLevels{row.level, row.level});
      last_levels = &entry->second;
    }
    last_levels->first = std::min(last_levels->first, row.level);
    last_levels->last = std::max(last_levels->last, row.level);
    if (row.day >= first_kind_day && row.day <= today) {
      KindShare& kind = records.figures.kinds[static_cast<std::size_t>(row.kind)];
      ++kind.answers;
      kind.correct += row.correct ? 1 : 0;
    }
    const std::int64_t week = week_of(row.day);
    if (week >= first_week && week <= last_week) {
      // Answers come week after week: the week of the row before is looked up only once.
      if (!last_times || last_week_seen != week) {
        // The pointer stays good while other weeks are added, because std::map does not move its
        // entries.
        last_times = &times[week];
        last_week_seen = week;
      }
      last_times->push_back(row.response_ms);
    }
  }
};

// Checks all fields, including those that are not kept, such as the question and the chosen
// position. The two dates come last, so a row refused for another field leaves the Tally's cached
// dates alone.
bool parse_row(const Fields& fields, Tally& tally, Row& row) {
  std::int64_t level, question, events, asked, chosen, right, correct;
  const auto kind = std::find(ANSWER_KINDS.begin(), ANSWER_KINDS.end(), fields[KIND]);
  if (fields[SESSION].empty() || kind == ANSWER_KINDS.end() ||
      !parse_in(fields[LEVEL], 1, 99, level) || !parse_in(fields[QUESTION], 1, 99, question) ||
      !parse_in(fields[EVENTS], 1, 99, events) ||
      !(fields[ASKED].empty() || parse_in(fields[ASKED], 1, 99, asked)) ||
      !parse_in(fields[CHOSEN], 1, 99, chosen) || !parse_in(fields[RIGHT], 1, 99, right) ||
      !parse_in(fields[CORRECT], 0, 1, correct) ||
      !parse_count(fields[RESPONSE_MS], false, row.response_ms) ||
      !tally.started_at(fields[SESSION_STARTED_AT], row.session_started_at) ||
      !tally.day_of(fields[ANSWERED_AT], row.day)) {
    return false;
  }
  row.level = static_cast<int>(level);
  row.kind = static_cast<int>(kind - ANSWER_KINDS.begin());
  row.correct = correct == 1;
  return true;
}

// The game's rows in one file's text, wherever they stand; every other line is counted.
void collect_rows(std::string_view text, std::string_view game_key, Tally& tally) {
  for_each_row<COLUMN_COUNT>(
      text, is_header,
      [&](const Fields& fields) {
        Row row;
        // Rows of another game are refused like damaged ones and so add to the skipped count.
        if (fields[GAME] != game_key || !parse_row(fields, tally, row)) {
          return false;
        }
        tally.add(row);
        return true;
      },
      [&] {
        tally.last_levels = nullptr;
        ++tally.records.figures.skipped_rows;
      });
  // The cached views point into this text.
  tally.last_levels = nullptr;
  tally.last_started_text = {};
  tally.last_date_text = {};
}

AnswerRecords finish(Tally& tally) {
  AnswerRecords records = std::move(tally.records);
  for (auto& [week, times] : tally.times) {
    // The lower middle for an even count: of 10, 20, 30 and 40 the index (4 - 1) / 2 = 1 gives 20,
    // so the median is always a time that was really measured.
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>((times.size() - 1) / 2);
    std::nth_element(times.begin(), middle, times.end());
    // The map is walked in key order, so weeks come out oldest first, and a week without answers
    // has no entry.
    records.figures.weeks.push_back({week, *middle, static_cast<std::int64_t>(times.size())});
  }
  return records;
}

}  // namespace

std::optional<PlayedLevels> AnswerRecords::levels_of(LocalDateTime session_started_at) const {
  // Sessions are found by their exact start in microseconds, the same key add stores.
  const auto found = levels.find(session_started_at.micros);
  if (found == levels.end()) {
    return std::nullopt;
  }
  return found->second;
}

AnswerRecords summarize_answer_text(std::string_view text, std::string_view game_key,
                                    const AnswerLimits& limits) {
  Tally tally(limits);
  collect_rows(text, game_key, tally);
  return finish(tally);
}

AnswerRecords read_answer_records(const std::vector<std::filesystem::path>& files,
                                  std::string_view game_key, const AnswerLimits& limits) {
  Tally tally(limits);
  bool unreadable = false;
  bool partial = false;
  for (const std::filesystem::path& file : files) {
    std::string text;
    std::optional<std::string> head;
    try {
      const ReadResult result = read_file(file, limits.max_bytes, text, head);
      // The flag sticks once set. Results other than ok and failed skip the file without marking
      // the records unreadable.
      unreadable = unreadable || result == ReadResult::failed;
      if (result != ReadResult::ok) {
        continue;
      }
      // A head that was filled in marks the figures as drawn from only part of a file.
      partial = partial || head.has_value();
      collect_rows(text, game_key, tally);
    } catch (const std::exception&) {
      unreadable = true;  // out of memory: the other files still count
    }
  }
  AnswerRecords records = finish(tally);
  // Set after finish, which moves the records out of the tally.
  records.figures.unreadable = unreadable;
  records.figures.partial = partial;
  return records;
}

}  // namespace ramondi
