#include "web_overlay/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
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

template <typename Number>
void write_number(std::string& out, Number number) {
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
      write_number(out, d);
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

std::string write_json(const JsonValue& value) {
  std::string out;
  write_value(out, value);
  return out;
}

}  // namespace ramondi
