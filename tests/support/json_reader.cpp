/*
 * Parses JSON by recursive descent over a string view and checks UTF-8 by the same rules that
 * replace_invalid_utf8 uses for repair. Reader moves one position forward through the text: value
 * picks a parser from the next character, and object and array call value again one level deeper.
 * A false result from any parser travels straight up and ends the read, so a half-filled node
 * never reaches the caller. Finished nodes own their strings and do not depend on the input text.
 */
#include "support/json_reader.h"

#include <cstdint>

namespace ramondi::testing {

namespace {

// Writes one code point in 1 to 4 bytes: U+20AC takes the third branch and becomes E2 82 AC.
// Surrogates are not checked here; the string parser rejects or joins them beforehand.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The length of the well-formed UTF-8 sequence at `pos` (Unicode's table 3-7), or 0.
std::size_t sequence_length(std::string_view bytes, std::size_t pos) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[pos + i]); };
  const std::size_t left = bytes.size() - pos;
  // Reads without a bounds check, so `pos` must lie inside `bytes`.
  const std::uint8_t b0 = at(0);
  if (b0 < 0x80) {
    return 1;
  }
  const auto in = [](std::uint8_t b, std::uint8_t low, std::uint8_t high) {
    return low <= b && b <= high;
  };
  // C0 and C1 are left out because they could only start overlong forms of ASCII. The length test
  // comes first in each return, so a sequence cut off at the end gives 0 without reading past it.
  if (in(b0, 0xC2, 0xDF)) {
    return left >= 2 && in(at(1), 0x80, 0xBF) ? 2 : 0;
  }
  if (in(b0, 0xE0, 0xEF)) {
    // After E0 a second byte below A0 would be overlong; after ED one above 9F would encode a
    // surrogate.
    const std::uint8_t low = b0 == 0xE0 ? 0xA0 : 0x80;
    const std::uint8_t high = b0 == 0xED ? 0x9F : 0xBF;
    return left >= 3 && in(at(1), low, high) && in(at(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (in(b0, 0xF0, 0xF4)) {
    // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
    // U+10FFFF.
    const std::uint8_t low = b0 == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t high = b0 == 0xF4 ? 0x8F : 0xBF;
    return left >= 4 && in(at(1), low, high) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4
                                                                                               : 0;
  }
  return 0;
}

class Reader {
 public:
  Reader(std::string_view text, int max_depth) : text_(text), max_depth_(max_depth) {}

  std::optional<JsonNode> document() {
    JsonNode node;
    skip_space();
    if (!value(node, 0)) {
      return std::nullopt;
    }
    skip_space();
    // Anything left after the value, as in "1 2", makes the whole text invalid.
    if (pos_ != text_.size()) {
      return std::nullopt;
    }
    return node;
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  bool take(char c) {
    // peek also gives '\0' at the end, so the at_end test keeps take from stepping past the text.
    if (peek() != c || at_end()) {
      return false;
    }
    ++pos_;
    return true;
  }
  bool take_word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
      return false;
    }
    pos_ += word.size();
    return true;
  }
  void skip_space() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
      ++pos_;
    }
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // The outermost value has depth 0, so with max_depth 1 "[1]" is read and "[[1]]" is refused. The
  // limit also bounds the recursion.
  bool value(JsonNode& node, int depth) {
    if (depth > max_depth_ || at_end()) {
      return false;
    }
    switch (peek()) {
      case '{':
        return object(node, depth);
      case '[':
        return array(node, depth);
      case '"':
        node.kind = JsonNode::Kind::text;
        return string(node.text);
      case 't':
        node.kind = JsonNode::Kind::boolean;
        node.boolean = true;
        return take_word("true");
      case 'f':
        node.kind = JsonNode::Kind::boolean;
        return take_word("false");
      case 'n':
        node.kind = JsonNode::Kind::null;
        return take_word("null");
      default:
        // Every other character lands here; number refuses what starts with neither a minus sign
        // nor a digit.
        node.kind = JsonNode::Kind::number;
        return number(node.number);
    }
  }

  bool object(JsonNode& node, int depth) {
    node.kind = JsonNode::Kind::object;
    ++pos_;
    skip_space();
    if (take('}')) {
      return true;
    }
    while (true) {
      std::string key;
      JsonNode member;
      skip_space();
      // A key is required on each pass, so a comma before the closing brace fails.
      if (peek() != '"' || !string(key)) {
        return false;
      }
      skip_space();
      if (!take(':')) {
        return false;
      }
      skip_space();
      if (!value(member, depth + 1)) {
        return false;
      }
      // Key and value are added together, so keys[i] belongs to items[i]. Repeated keys are all
      // kept.
      node.keys.push_back(std::move(key));
      node.items.push_back(std::move(member));
      skip_space();
      if (take('}')) {
        return true;
      }
      if (!take(',')) {
        return false;
      }
    }
  }

  bool array(JsonNode& node, int depth) {
    node.kind = JsonNode::Kind::array;
    ++pos_;
    skip_space();
    if (take(']')) {
      return true;
    }
    while (true) {
      JsonNode item;
      skip_space();
      if (!value(item, depth + 1)) {
        return false;
      }
      node.items.push_back(std::move(item));
      skip_space();
      if (take(']')) {
        return true;
      }
      if (!take(',')) {
        return false;
      }
    }
  }

  // Reads exactly four hex digits in either case, most significant first: "20AC" gives 0x20AC.
  bool hex4(char32_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = peek();
      int nibble = -1;
      if (digit(c)) {
        nibble = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        nibble = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        nibble = c - 'A' + 10;
      }
      if (nibble < 0 || at_end()) {
        return false;
      }
      unit = unit * 16 + static_cast<char32_t>(nibble);
      ++pos_;
    }
    return true;
  }

  bool string(std::string& out) {
    ++pos_;
    while (true) {
      if (at_end()) {
        return false;
      }
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        return false;
      }
      if (c != '\\') {
        // Raw text is copied one whole UTF-8 sequence at a time, so a malformed byte fails the
        // string.
        const std::size_t length = sequence_length(text_, pos_);
        if (length == 0) {
          return false;
        }
        out += text_.substr(pos_, length);
        pos_ += length;
        continue;
      }
      ++pos_;
      // A backslash that ends the text yields '\0' here, which falls to the default case and
      // fails.
      const char escape = peek();
      ++pos_;
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          out += escape;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t unit = 0;
          if (!hex4(unit)) {
            return false;
          }
          if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;  // a low surrogate alone
          }
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            char32_t low = 0;
            if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF) {
              return false;
            }
            // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(out, unit);
          break;
        }
        default:
          return false;
      }
    }
  }

  bool number(std::string& out) {
    const std::size_t start = pos_;
    take('-');
    if (take('0')) {
      // A leading zero must stand alone before any point or exponent: "0.5" passes, "01" does not.
      if (digit(peek())) {
        return false;
      }
    } else if (digit(peek())) {
      while (digit(peek())) {
        ++pos_;
      }
    } else {
      return false;
    }
    if (take('.')) {
      if (!digit(peek())) {
        return false;
      }
      while (digit(peek())) {
        ++pos_;
      }
    }
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      // At most one sign is taken, so "1e+-2" fails at the digit test below.
      if (!take('+')) {
        take('-');
      }
      if (!digit(peek())) {
        return false;
      }
      while (digit(peek())) {
        ++pos_;
      }
    }
    // The text is kept unconverted, so "1.0" and "1" stay distinct and no precision is lost.
    out = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  std::string_view text_;
  int max_depth_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<JsonNode> read_json(std::string_view text, int max_depth) {
  return Reader(text, max_depth).document();
}

std::string replace_invalid_utf8(std::string_view bytes) {
  std::string out;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t length = sequence_length(bytes, pos);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so each bad byte gets its own replacement: 41 E2 82 42 becomes
      // A, two U+FFFD, B.
      ++pos;
    } else {
      out += bytes.substr(pos, length);
      pos += length;
    }
  }
  return out;
}

}  // namespace ramondi::testing
