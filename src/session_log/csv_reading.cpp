#include "session_log/csv_reading.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>

#include "session_log/whole_number.h"

namespace ramondi {

namespace {

// `length` digits from `at` on, and nothing but digits.
bool parse_digits(std::string_view text, std::size_t at, std::size_t length, int& out) {
  unsigned value = 0;
  if (!parse_whole_number(text.substr(at, length), value)) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

// The field at `pos`, quoted or not, and `pos` past it; none, with `pos` where it was, for a
// damaged field: a quote inside an unquoted one, or an opening quote that never closes, which
// would swallow every row after it.
std::optional<std::string_view> read_field(std::string_view text, std::size_t& pos) {
  const std::size_t size = text.size();
  if (pos < size && text[pos] == '"') {
    std::size_t close = pos + 1;
    while (true) {
      close = text.find('"', close);
      if (close == std::string_view::npos) {
        return std::nullopt;
      }
      if (close + 1 < size && text[close + 1] == '"') {
        close += 2;
        continue;
      }
      break;
    }
    const std::string_view field = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    return field;
  }
  std::size_t end = pos;
  while (end < size && text[end] != ',' && text[end] != '\r' && text[end] != '\n') {
    if (text[end] == '"') {
      return std::nullopt;
    }
    ++end;
  }
  const std::string_view field = text.substr(pos, end - pos);
  pos = end;
  return field;
}

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file opened for reading its bytes as they are; null when it cannot be.
std::FILE* open_for_reading(const std::filesystem::path& path) {
#if defined(_WIN32)
  return ::_wfopen(path.c_str(), L"rb");  // the wide name reaches every folder's Hangul
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// Moves to `offset` bytes from the start, past 2 GB as well; false when the file cannot.
bool seek_to(std::FILE* file, std::int64_t offset) {
#if defined(_WIN32)
  return ::_fseeki64(file, offset, SEEK_SET) == 0;
#else
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// The file's size from the open file itself, left at its start; negative when it cannot be told.
std::int64_t end_offset(std::FILE* file) {
#if defined(_WIN32)
  const bool at_end = ::_fseeki64(file, 0, SEEK_END) == 0;
  const std::int64_t size = at_end ? ::_ftelli64(file) : -1;
#else
  const bool at_end = ::fseeko(file, 0, SEEK_END) == 0;
  const std::int64_t size = at_end ? static_cast<std::int64_t>(::ftello(file)) : -1;
#endif
  return size >= 0 && seek_to(file, 0) ? size : -1;
}

}  // namespace

Record next_record(std::string_view text, std::size_t& pos, std::span<std::string_view> fields,
                   std::size_t& count) {
  const std::size_t start = pos;
  const std::size_t size = text.size();
  const auto skip_line = [&] {
    const std::size_t end = text.find('\n', start);
    pos = end == std::string_view::npos ? size : end + 1;
    return Record::damaged;
  };
  count = 0;
  while (true) {
    const std::optional<std::string_view> field = read_field(text, pos);
    if (!field) {
      return skip_line();
    }
    if (count < fields.size()) {
      fields[count] = *field;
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

// A decimal integer of at most nine digits, with an optional minus sign when `negative_ok`: no
// session answers a billion questions or lasts thirty years, so a longer number is damage.
bool parse_count(std::string_view text, bool negative_ok, std::int64_t& out) {
  const std::size_t sign = negative_ok && text.starts_with('-') ? 1 : 0;
  return text.size() - sign <= 9 && (sign == 1 || !text.starts_with('-')) &&
         parse_whole_number(text, out);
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
  const std::unique_ptr<std::FILE, CloseFile> file(open_for_reading(path));
  if (!file) {
    return ReadResult::failed;
  }
  const std::int64_t size = end_offset(file.get());
  if (size < 0) {
    return ReadResult::failed;
  }
  const auto read = [&](std::string& into, std::size_t count) {
    into.resize(count);
    into.resize(std::fread(into.data(), 1, count, file.get()));
  };
  const auto whole = static_cast<std::size_t>(size);
  if (whole <= max_bytes) {
    read(text, whole);
    return std::ferror(file.get()) ? ReadResult::failed : ReadResult::ok;
  }
  head.emplace();
  read(*head, std::min(HEAD_BYTES, whole));
  head->resize(std::min(head->size(), head->find('\n')));
  std::clearerr(file.get());
  if (seek_to(file.get(), static_cast<std::int64_t>(whole - max_bytes))) {
    read(text, max_bytes);
  } else {
    text.clear();  // a tail that cannot be reached reads as none
  }
  const std::size_t line_end = text.find('\n');
  text.erase(0, line_end == std::string::npos ? text.size() : line_end + 1);
  return std::ferror(file.get()) ? ReadResult::failed : ReadResult::ok;
}

}  // namespace ramondi
