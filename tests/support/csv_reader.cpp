/*
 * Parses CSV text strictly and builds session text for tests. The reader is one forward pass: it
 * gathers a field, and the character after it decides between another field, a finished record and
 * refusal. Splitting is a plain cut that knows no quotes, so it suits only rows that need none.
 */
#include "support/csv_reader.h"

#include "session_log/shared_session_logger.h"

namespace ramondi::testing {

std::optional<std::vector<CsvRecord>> read_csv(std::string_view text) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::string field;
    if (text[pos] == '"') {
      ++pos;
      while (true) {
        if (pos >= text.size()) {
          return std::nullopt;  // unclosed quote
        }
        if (text[pos] != '"') {
          field += text[pos++];
        } else if (pos + 1 < text.size() && text[pos + 1] == '"') {
          // For "a""b" the doubled quote adds one and skips two, giving a"b; the next lone quote
          // ends the field.
          field += '"';
          pos += 2;
        } else {
          ++pos;
          break;
        }
      }
    } else {
      while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
        if (text[pos] == '"') {
          return std::nullopt;
        }
        field += text[pos++];
      }
    }
    record.push_back(std::move(field));
    if (pos < text.size() && text[pos] == ',') {
      ++pos;
      // Without this check the loop would end here and drop the pending record unnoticed.
      if (pos == text.size()) {
        return std::nullopt;  // a last record cut after its comma
      }
      continue;
    }
    // At the end of the text this view is empty, so a missing CR LF is refused too.
    if (text.substr(pos, 2) != "\r\n") {
      return std::nullopt;
    }
    pos += 2;
    records.push_back(std::move(record));
    record.clear();
  }
  return records;
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  // The separator must not be empty, or begin would never move on.
  for (std::size_t end; (end = text.find(separator, begin)) != std::string_view::npos;) {
    pieces.emplace_back(text.substr(begin, end - begin));
    begin = end + separator.size();
  }
  pieces.emplace_back(text.substr(begin));
  return pieces;
}

std::vector<std::string> split_fields(std::string_view line) {
  return split(line, ",");
}

std::string session_header() {
  std::string header;
  for (const std::string_view column : SESSION_COLUMNS) {
    header += (header.empty() ? "" : ",") + std::string(column);
  }
  return header + "\r\n";
}

std::string session_row(const std::string& started, int correct, int wrong,
                        const std::string& status, const std::string& game, int duration) {
  // Twelve fields spelled out by hand, while the header follows SESSION_COLUMNS: a change of
  // columns must be made here too.
  return game + "," + status + "," + started + "," + started + "," + std::to_string(duration) +
         ",ko,1," + std::to_string(correct) + "," + std::to_string(wrong) + ",0,0," +
         std::to_string(correct) + "\r\n";
}

}  // namespace ramondi::testing
