#include "web_overlay/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/utf8.h"

namespace ramondi {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void write_unit(std::string& out, char32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) {
    out += kHexDigits[(unit >> shift) & 0xF];
  }
}

void write_text(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = decode_utf8(text, pos);
    pos += c.length;
    switch (c.code_point) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c.code_point >= 0x20 && c.code_point <= 0x7E) {
          out += static_cast<char>(c.code_point);
        } else if (c.code_point > 0xFFFF) {
          const char32_t offset = c.code_point - 0x10000;
          write_unit(out, 0xD800 + (offset >> 10));
          write_unit(out, 0xDC00 + (offset & 0x3FF));
        } else {
          write_unit(out, c.code_point);
        }
        break;
    }
  }
  out += '"';
}

void write_number(std::string& out, std::int64_t number) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  out.append(buffer.data(), end);
}

void write_value(std::string& out, const JsonValue& value);

struct ValueWriter {
  std::string& out;

  void operator()(std::nullptr_t) const { out += "null"; }
  void operator()(bool b) const { out += b ? "true" : "false"; }
  void operator()(std::int64_t i) const { write_number(out, i); }
  void operator()(double d) const {
    if (std::isfinite(d)) {
      out += shortest_decimal(d);
    } else {
      out += "null";
    }
  }
  void operator()(const std::string& s) const { write_text(out, s); }
  void operator()(const JsonArray& array) const {
    out += '[';
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (i > 0) {
        out += ", ";
      }
      write_value(out, array[i]);
    }
    out += ']';
  }
  void operator()(const JsonObject& object) const {
    out += '{';
    for (std::size_t i = 0; i < object.size(); ++i) {
      if (i > 0) {
        out += ", ";
      }
      write_text(out, object[i].key);
      out += ": ";
      write_value(out, object[i].value);
    }
    out += '}';
  }
};

void write_value(std::string& out, const JsonValue& value) {
  std::visit(ValueWriter{out}, value.value);
}

}  // namespace

JsonArray json_texts(const std::vector<std::string>& texts) {
  return JsonArray(texts.begin(), texts.end());
}

const JsonValue* json_find(const JsonObject& object, std::string_view key) {
  for (const JsonMember& member : object) {
    if (member.key == key) {
      return &member.value;
    }
  }
  return nullptr;
}

std::string shortest_decimal(double value) {
  std::array<char, 400> text{};
  if (!std::isfinite(value)) {
    std::snprintf(text.data(), text.size(), "%g", value);
    return text.data();
  }
  // The fewest significant digits that read back as the value, in printf's d.ddde±xx.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text.data(), text.size(), "%.*e", digits - 1, value);
    if (std::strtod(text.data(), nullptr) == value) {
      break;
    }
  }
  const char* mark = std::strchr(text.data(), 'e');
  const int exponent = std::atoi(mark + 1);
  std::string significant;
  for (const char* c = text.data(); c != mark; ++c) {
    if (*c >= '0' && *c <= '9') {
      significant += *c;
    }
  }
  const bool negative = text[0] == '-';
  const int count = static_cast<int>(significant.size());

  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number is written with all its digits, as std::to_chars does.
    std::snprintf(text.data(), text.size(), "%.0f", std::fabs(value));
    fixed = text.data();
  } else if (exponent >= 0) {
    const auto point = static_cast<std::size_t>(exponent + 1);
    fixed = significant.substr(0, point) + "." + significant.substr(point);
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
  }
  std::string scientific = significant.substr(0, 1);
  if (count > 1) {
    scientific += "." + significant.substr(1);
  }
  std::snprintf(text.data(), text.size(), "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  scientific += text.data();
  return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string write_json(const JsonValue& value) {
  std::string out;
  write_value(out, value);
  return out;
}

}  // namespace ramondi
