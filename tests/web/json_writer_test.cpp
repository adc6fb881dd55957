// The payload's JSON text: layout, ASCII-only escapes, numbers, bytes that are not UTF-8, and
// the objects made from content blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "web_overlay/json_writer.h"
#include "web_overlay/web_dom_overlay.h"

namespace ramondi {
namespace {

TEST(JsonWriterTest, WritesOneLineWithCommaSpaceAndColonSpaceInInsertionOrder) {
  const JsonObject object{
      {"zeta", 1},
      {"alpha", JsonArray{true, false, nullptr}},
      {"inner", JsonObject{{"b", "x"}, {"a", JsonArray{}}}},
      {"empty", JsonObject{}},
      {"ratio", 1.25},
  };
  EXPECT_EQ(write_json(object),
            R"({"zeta": 1, "alpha": [true, false, null], "inner": {"b": "x", "a": []}, )"
            R"("empty": {}, "ratio": 1.25})");
}

TEST(JsonWriterTest, EscapesTextsToPrintableAscii) {
  const struct {
    const char* name;
    std::string text;
    const char* json;
  } cases[] = {
      {"Korean", "단계 1", R"("\ub2e8\uacc4 1")"},
      {"above U+FFFF", "\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
      {"the last code point", "\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
      {"quote and backslash", "say \"a\\b\"", R"("say \"a\\b\"")"},
      {"short escapes", "\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {"other controls", std::string("\x01\x1f\x7f", 3) + std::string(1, '\0'),
       R"("\u0001\u001f\u007f\u0000")"},
      {"printable ASCII unchanged", " ~/<>'", R"(" ~/<>'")"},
      {"Latin-1 range", "é\xC2\xA0", R"("\u00e9\u00a0")"},
      {"line separator", "\xE2\x80\xA8", R"("\u2028")"},
      {"a stray byte",
       "a\xFF"
       "b",
       R"("a\ufffdb")"},
      {"a lone continuation byte", "\x80", R"("\ufffd")"},
      {"a truncated sequence",
       "\xE2\x82"
       "a",
       R"("\ufffd\ufffda")"},
      {"a sequence cut at the end", "\xF0\x9F\x98", R"("\ufffd\ufffd\ufffd")"},
      {"an overlong slash", "\xC0\xAF", R"("\ufffd\ufffd")"},
      {"an encoded surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string json = write_json(c.text);
    EXPECT_EQ(json, c.json);
    for (const char byte : json) {
      EXPECT_TRUE(byte >= 0x20 && byte <= 0x7E) << "byte " << int(byte);
    }
  }
}

TEST(JsonWriterTest, NumbersTakeTheirShortestForm) {
  const struct {
    JsonValue value;
    const char* json;
  } cases[] = {
      {1.25, "1.25"},
      {1.15, "1.15"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {3.0, "3"},
      {1e21, "1e+21"},
      {100.0, "100"},
      {1e-05, "1e-05"},
      {0.0001, "1e-04"},
      {0.00123, "0.00123"},
      {1.2345678901234567e19, "12345678901234567168"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {-0.0, "-0"},
      {0, "0"},
      {-7, "-7"},
      {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(write_json(c.value), c.json);
  }
}

TEST(JsonWriterTest, ContentBlockIsRectangleTextThenStyleInOrder) {
  const ContentBlock block{160,
                           806,
                           1120,
                           61,
                           "다",
                           {{"fontSize", std::int64_t{34}},
                            {"fontWeight", std::int64_t{700}},
                            {"color", std::string("#30323e")},
                            {"bgColor", std::vector<int>{1, 2}},
                            {"paddingX", std::int64_t{16}},
                            {"paddingY", std::int64_t{10}},
                            {"lineHeight", 1.15}}};
  EXPECT_EQ(write_json(content_block_json(block)),
            R"({"x": 160, "y": 806, "w": 1120, "h": 61, "text": "\ub2e4", "fontSize": 34, )"
            R"("fontWeight": 700, "color": "#30323e", "bgColor": [1, 2], "paddingX": 16, )"
            R"("paddingY": 10, "lineHeight": 1.15})");
}

}  // namespace
}  // namespace ramondi
