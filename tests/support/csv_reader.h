// A strict reader of CSV text in the form the session file is written, for checking what a
// writer produced: every record ends with CR LF, fields are separated by single commas, and a
// quoted field may hold commas, CR, LF and doubled double quotes.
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

}  // namespace ramondi::testing
