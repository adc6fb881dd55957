// CSV text in the form the session file is written, read and written for tests: every record
// ends with CR LF, fields are separated by single commas, and a quoted field may hold commas,
// CR, LF and doubled double quotes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ramondi::testing {

using CsvRecord = std::vector<std::string>;

// The records of `text`, or nothing when it is not well-formed: a double quote inside an
// unquoted field, a CR or LF outside quotes that is not a CR LF pair, anything but a comma or
// CR LF after a closing quote, an unclosed quote, or a last record without its CR LF.
std::optional<std::vector<CsvRecord>> read_csv(std::string_view text);

// The pieces of `text` between the separators, empty ones included: n separators give n + 1.
std::vector<std::string> split(std::string_view text, std::string_view separator);
// One CSV line split at commas (the game's own rows need no quoting).
std::vector<std::string> split_fields(std::string_view line);

// The session file's header line, CR LF included.
std::string session_header();
// One session row as the logger writes it, CR LF included: started and ended at `started`,
// lasting `duration` seconds, in Korean with one level cleared, and scored `correct`.
std::string session_row(const std::string& started, int correct, int wrong,
                        const std::string& status = "completed",
                        const std::string& game = "quarlo_65_temporal_order", int duration = 300);

}  // namespace ramondi::testing
