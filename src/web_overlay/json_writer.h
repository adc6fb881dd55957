// JSON values with ordered objects, and their one-line, ASCII-only text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ramondi {

struct JsonValue;
struct JsonMember;
using JsonArray = std::vector<JsonValue>;
// Members keep the order in which they were added.
using JsonObject = std::vector<JsonMember>;

struct JsonValue {
  using Variant =
      std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonArray, JsonObject>;

  JsonValue() : value(nullptr) {}
  JsonValue(std::nullptr_t) : value(nullptr) {}
  JsonValue(bool b) : value(b) {}
  JsonValue(int i) : value(std::int64_t{i}) {}
  JsonValue(std::int64_t i) : value(i) {}
  JsonValue(double d) : value(d) {}
  JsonValue(std::string s) : value(std::move(s)) {}
  JsonValue(std::string_view s) : value(std::string(s)) {}
  JsonValue(const char* s) : value(std::string(s)) {}
  JsonValue(JsonArray a) : value(std::move(a)) {}
  JsonValue(JsonObject o) : value(std::move(o)) {}

  Variant value;

  friend bool operator==(const JsonValue&, const JsonValue&) = default;
};

struct JsonMember {
  std::string key;
  JsonValue value;

  friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

// An array of texts.
JsonArray json_texts(const std::vector<std::string>& texts);

// The member's value, or null when the object has no such key.
const JsonValue* json_find(const JsonObject& object, std::string_view key);

// The value as JSON on one line: ", " between items, ": " after keys, no other whitespace.
// Only printable ASCII is written: `"` and `\` are escaped, LF, CR, tab, backspace and form feed
// take their short escapes, every other character is \u with four lowercase hex digits (a
// surrogate pair above U+FFFF), and each byte that is not valid UTF-8 is written as \ufffd.
// Fractions take the shortest form that reads back as the same value; a value that is not
// finite, which JSON cannot express, is written as null.
std::string write_json(const JsonValue& value);

}  // namespace ramondi
