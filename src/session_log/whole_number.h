// Decimal numbers in the game's own files, read by std::from_chars.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace ramondi {

// Whether `text` is, whole, a decimal number that fits `Number`: digits, with a leading '-' only
// for a signed type; no blank, '+' or other byte. `out` is set only when it is.
template <typename Number>
bool parse_whole_number(std::string_view text, Number& out) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace ramondi
