#include "support/csv_reader.h"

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
      if (pos == text.size()) {
        return std::nullopt;  // a last record cut after its comma
      }
      continue;
    }
    if (text.substr(pos, 2) != "\r\n") {
      return std::nullopt;
    }
    pos += 2;
    records.push_back(std::move(record));
    record.clear();
  }
  return records;
}

}  // namespace ramondi::testing
