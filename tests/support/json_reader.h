// A strict JSON reader (RFC 8259) for checking what a writer produced, independent of the
// program's own JSON code: texts come back as UTF-8 with every escape resolved (surrogate pairs
// joined), numbers as the text they were written in, objects with their members in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ramondi::testing {

struct JsonNode {
  enum class Kind { null, boolean, number, text, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::string number;             // as written
  std::string text;               // UTF-8
  std::vector<JsonNode> items;    // of an array; of an object, the members' values
  std::vector<std::string> keys;  // of an object, in order
};

// The one value that makes up `text`, surrounded by nothing but JSON white space; nothing when
// the text is not valid JSON (a lone surrogate escape, a raw control character in a text and a
// number with a leading zero included) or when it nests deeper than `max_depth`.
std::optional<JsonNode> read_json(std::string_view text, int max_depth = 64);

// `bytes` as a JSON writer that replaces each byte that is not part of a well-formed UTF-8
// sequence by U+FFFD would have to pass it on.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace ramondi::testing
