// The session file's CSV on arbitrary texts: csv_line of any fields, and whole SessionLogger rows
// for any game key, status, language, counters and clock readings, read back by a strict CSV
// reader. Every record must come back with exactly the values that went in; a file the logger
// cannot make must close the session with its row waiting in memory and leave the directory
// without a session file.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "session_log/shared_session_logger.h"
#include "support/csv_reader.h"
#include "support/files.h"
#include "support/fuzz_check.h"
#include "support/temp_dir.h"

namespace {

using ramondi::testing::CsvRecord;

using ramondi::testing::check;

// The directory of the session files, emptied before each input and removed at exit.
const std::filesystem::path& log_dir() {
  static const ramondi::testing::TempDir dir;
  return dir.path();
}

// Seconds since the epoch of a YYYY-MM-DDTHH:MM:SS text, read independently of the writer;
// nothing when the text has another shape or names no real date.
std::optional<std::int64_t> parse_time(const std::string& text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
  }
  const auto number = [&](std::size_t at, std::size_t length) {
    return std::stoi(text.substr(at, length));
  };
  using namespace std::chrono;
  const year_month_day date{year(number(0, 4)), month(static_cast<unsigned>(number(5, 2))),
                            day(static_cast<unsigned>(number(8, 2)))};
  const int hour = number(11, 2);
  const int minute = number(14, 2);
  const int second = number(17, 2);
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  return sys_days(date).time_since_epoch().count() * 86'400 + hour * 3600 + minute * 60 + second;
}

std::int64_t floor_seconds(std::int64_t micros) {
  return micros / 1'000'000 - (micros % 1'000'000 < 0 ? 1 : 0);
}

void check_csv_line(FuzzedDataProvider& input) {
  std::vector<std::string> fields(input.ConsumeIntegralInRange<std::size_t>(1, 16));
  for (std::string& field : fields) {
    field = input.ConsumeRandomLengthString(64);
  }
  const std::string line = ramondi::csv_line(fields);
  const auto records = ramondi::testing::read_csv(line);
  check(records.has_value(), "csv_line wrote malformed CSV");
  check(records->size() == 1, "csv_line wrote more than one record");
  check(records->front() == fields, "csv_line's fields do not read back");
}

struct Session {
  std::string status;
  std::string language;
  std::int64_t counters[6];
  std::int64_t started;
  std::int64_t ended;
  std::int64_t elapsed;  // on the steady clock, which the wall clock's changes do not move
};

// Clock readings from year 1 to year 9999, the range the four-digit year form can show.
std::int64_t consume_time(FuzzedDataProvider& input) {
  constexpr std::int64_t FIRST = -62'135'596'800'000'000;  // 0001-01-01T00:00:00
  constexpr std::int64_t LAST = 253'402'300'799'999'999;   // 9999-12-31T23:59:59.999999
  return input.ConsumeIntegralInRange<std::int64_t>(FIRST, LAST);
}

void check_logger_rows(FuzzedDataProvider& input) {
  std::string game_key = input.ConsumeRandomLengthString(300);
  // The key names a file in the directory: a separator or a NUL would name another place.
  std::erase(game_key, '/');
  std::erase(game_key, '\0');
  std::vector<Session> sessions(input.ConsumeIntegralInRange<std::size_t>(1, 3));
  for (Session& session : sessions) {
    session.status = input.ConsumeRandomLengthString(64);
    session.language = input.ConsumeRandomLengthString(16);
    for (std::int64_t& counter : session.counters) {
      counter = input.ConsumeIntegral<std::int64_t>();
    }
    session.started = consume_time(input);
    session.ended = consume_time(input);
    session.elapsed = input.ConsumeIntegralInRange<std::int64_t>(0, 1'000'000'000'000'000);
  }

  std::filesystem::remove_all(log_dir());
  std::int64_t now = 0;
  std::int64_t steady = 0;
  ramondi::SessionLogger logger(
      game_key, log_dir(), std::nullopt, [&] { return ramondi::LocalDateTime{now}; },
      ramondi::system_session_file_env(), [&] { return steady; });
  std::size_t written = 0;
  for (const Session& session : sessions) {
    now = session.started;
    logger.start("ko");
    logger.set_metadata("language", session.language);
    for (std::size_t i = 0; i < 6; ++i) {
      logger.set_metric(std::string(ramondi::SESSION_COLUMNS[6 + i]), session.counters[i]);
    }
    logger.set_metric("extra", 1);
    logger.set_metadata("extra", "never written");
    now = session.ended;
    steady += session.elapsed;
    logger.finish(session.status);
    check(!logger.active && logger.metrics.empty() && logger.metadata.empty(),
          "finish left the session open");
    if (!logger.unwritten_rows.empty()) {
      // Only a name the file system refuses may fail here; the row waits in memory.
      check(game_key.size() + ramondi::SESSION_FILE_SUFFIX.size() > 200, "finish failed");
      check(logger.unwritten_rows.size() == 1, "an unwritten row for a written session");
      break;
    }
    ++written;
  }

  const std::filesystem::path file = logger.file_path();
  if (written == 0) {
    std::error_code error;
    check(!std::filesystem::exists(file, error), "a failed finish left a session file");
    return;
  }
  const auto records = ramondi::testing::read_csv(ramondi::testing::read_file(file));
  check(records.has_value(), "the session file is malformed CSV");
  check(records->size() == written + 1, "not one header and one row per session");
  check((*records)[0] ==
            CsvRecord(std::begin(ramondi::SESSION_COLUMNS), std::end(ramondi::SESSION_COLUMNS)),
        "wrong header");
  for (std::size_t i = 0; i < written; ++i) {
    const Session& session = sessions[i];
    const CsvRecord& row = (*records)[i + 1];
    check(row.size() == 12, "a row without twelve fields");
    check(row[0] == game_key, "game");
    check(row[1] == session.status, "status");
    check(parse_time(row[2]) == floor_seconds(session.started), "started_at");
    check(parse_time(row[3]) == floor_seconds(session.ended), "ended_at");
    check(row[4] == std::to_string(session.elapsed / 1'000'000), "duration");
    check(row[5] == session.language, "language");
    for (std::size_t c = 0; c < 6; ++c) {
      check(row[6 + c] == std::to_string(session.counters[c]), "a counter");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    check_csv_line(input);
  } else {
    check_logger_rows(input);
  }
  return 0;
}
