// What the readers of the game's CSV files share: one record split into its fields, the numbers
// and times they hold, and a file read whole or, when large, from its end.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "session_log/shared_session_logger.h"

namespace ramondi {

// How one record of the file ended.
enum class Record {
  fields,   // a whole record; `count` fields were seen
  damaged,  // a stray quote: skipped up to its line's end
  torn,     // the file ends inside it
};

// Reads the record at `pos` into `fields`, splitting at commas outside double quotes, up to a
// CR LF or LF; `pos` moves past it. Fields beyond the span are counted, not kept. A quoted
// field's view is its text between the quotes, with any doubled quote left doubled.
Record next_record(std::string_view text, std::size_t& pos, std::span<std::string_view> fields,
                   std::size_t& count);

// The byte order mark a file written by a spreadsheet may begin with.
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Walks the records of one file's text, wherever the game's rows stand: under the header, under
// none (the header lost), after junk, or under another header. Blank lines and the headers that
// `is_header(fields, count)` knows are passed over; every whole record of N fields is offered to
// `take(fields)`, which says whether it was one of its rows; any other record goes to `skip()`,
// and reading goes on at the next line, since junk whose quote opened a field over several
// lines would hide the rows in them.
template <std::size_t N, class IsHeader, class Take, class Skip>
void for_each_row(std::string_view text, IsHeader is_header, Take take, Skip skip) {
  if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
    text.remove_prefix(UTF8_BOM.size());
  }
  std::array<std::string_view, N> fields;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const Record record = next_record(text, pos, fields, count);
    if (record == Record::fields && count == 1 && fields[0].empty()) {
      continue;
    }
    if (record != Record::damaged && is_header(fields, count)) {
      continue;
    }
    if (record == Record::fields && count == N && take(fields)) {
      continue;
    }
    skip();
    const std::size_t line_end = text.find('\n', start);
    pos = std::min(pos, line_end == std::string_view::npos ? text.size() : line_end + 1);
  }
}

// A decimal integer of at most nine digits, with an optional minus sign when `negative_ok`.
bool parse_count(std::string_view text, bool negative_ok, std::int64_t& out);
// YYYY-MM-DDTHH:MM:SS as the logger writes it, a real date and time.
bool parse_date_time(std::string_view text, LocalDateTime& out);

enum class ReadResult { ok, missing, failed };
// More than any header line; what a large file's first line is read to.
inline constexpr std::size_t HEAD_BYTES = 4096;
// The bytes of the file read at most to `max_bytes`: the whole file when it is no larger, else
// its last `max_bytes` from the first whole line on, with its first line (up to HEAD_BYTES) in
// `head`.
ReadResult read_file(const std::filesystem::path& path, std::size_t max_bytes, std::string& text,
                     std::optional<std::string>& head);

}  // namespace ramondi
