/*
 * Splits the bytes of a small text file into lines and key=value pairs, and joins entries back
 * into such text. The lines and pairs are views into the caller's bytes, so those bytes must
 * outlive every result.
 */
#include "session_log/side_file.h"

namespace ramondi {

std::string side_file_name(std::string_view game_key, std::string_view suffix) {
  return std::string(game_key) + std::string(suffix);
}

std::vector<std::string_view> side_file_lines(std::string_view bytes) {
  // Notepad and other editors on Windows begin a UTF-8 file so.
  constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
  if (bytes.starts_with(UTF8_BOM)) {
    bytes.remove_prefix(UTF8_BOM.size());
  }
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    // A last line without LF gives npos, and the whole rest is taken: "a=1\r\nb=2" gives "a=1" and
    // "b=2". A closing LF adds no empty line, but a blank line in between is kept.
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
  }
  return lines;
}

std::optional<std::vector<KeyValue>> read_key_values(std::string_view bytes,
                                                     std::optional<std::string_view> head) {
  const std::vector<std::string_view> lines = side_file_lines(bytes);
  std::size_t first = 0;
  if (head) {
    if (lines.empty() || lines[0] != *head) {
      return std::nullopt;
    }
    first = 1;
  }
  std::vector<KeyValue> entries;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::size_t equals = lines[i].find('=');
    // A blank line has no '=' either, so a single one makes the whole text count as unreadable.
    if (equals == std::string_view::npos) {
      return std::nullopt;
    }
    // "a=b=c" gives the key "a" and the value "b=c"; repeated keys are all kept, in file order.
    entries.push_back({lines[i].substr(0, equals), lines[i].substr(equals + 1)});
  }
  return entries;
}

std::string key_values_text(std::string_view head,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text;
  if (!head.empty()) {
    text += std::string(head) + "\n";
  }
  // Nothing is escaped, so an entry reads back the same only if its key holds no '=' and neither
  // part holds a line break.
  for (const auto& [key, value] : entries) {
    text += key + "=" + value + "\n";
  }
  return text;
}

}  // namespace ramondi
