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

  JsonValue();
  JsonValue(std::nullptr_t);
  JsonValue(bool b);
  JsonValue(int i);
  JsonValue(std::int64_t i);
  JsonValue(double d);
  JsonValue(std::string s);
  JsonValue(std::string_view s);
  JsonValue(const char* s);
  JsonValue(JsonArray a);
  JsonValue(JsonObject o);

  Variant value;

  friend bool operator==(const JsonValue&, const JsonValue&) = default;
};

struct JsonMember {
  std::string key;
  JsonValue value;

  friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

// Defined once JsonMember is complete: each constructor of the variant needs the destructors of
// all its alternatives, which clang instantiates right away, and a vector of an incomplete type
// has none.
inline JsonValue::JsonValue() : value(nullptr) {}
inline JsonValue::JsonValue(std::nullptr_t) : value(nullptr) {}
inline JsonValue::JsonValue(bool b) : value(b) {}
inline JsonValue::JsonValue(int i) : value(std::int64_t{i}) {}
inline JsonValue::JsonValue(std::int64_t i) : value(i) {}
inline JsonValue::JsonValue(double d) : value(d) {}
inline JsonValue::JsonValue(std::string s) : value(std::move(s)) {}
inline JsonValue::JsonValue(std::string_view s) : value(std::string(s)) {}
inline JsonValue::JsonValue(const char* s) : value(std::string(s)) {}
inline JsonValue::JsonValue(JsonArray a) : value(std::move(a)) {}
inline JsonValue::JsonValue(JsonObject o) : value(std::move(o)) {}

// An array of texts.
JsonArray json_texts(const std::vector<std::string>& texts);

// The member's value, or null when the object has no such key.
const JsonValue* json_find(const JsonObject& object, std::string_view key);

// The shortest decimal text that reads back as `value`, as std::to_chars writes it: fixed or
// scientific, whichever is shorter, fixed on a tie ("inf" and "nan" for values that are not
// finite). The browser build's C++ library has no std::to_chars for fractions.
std::string shortest_decimal(double value);

// The value as JSON on one line: ", " between items, ": " after keys, no other whitespace.
// Only printable ASCII is written: `"` and `\` are escaped, LF, CR, tab, backspace and form feed
// take their short escapes, every other character is \u with four lowercase hex digits (a
// surrogate pair above U+FFFF), and each byte that is not valid UTF-8 is written as \ufffd.
// Fractions take the shortest form that reads back as the same value; a value that is not
// finite, which JSON cannot express, is written as null.
std::string write_json(const JsonValue& value);

}  // namespace ramondi
