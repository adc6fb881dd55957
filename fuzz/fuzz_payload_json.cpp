// The browser payload's JSON on arbitrary texts: any tree of values through write_json, and the
// state payload of any state, status bar, toast, dialog and content blocks through
// _build_payload. The text must be printable ASCII on one line, with single blanks after commas
// and colons only, and a JSON reader written for the tests must read back every text that went
// in, each byte that is not well-formed UTF-8 as U+FFFD, and every number as the same value.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "support/engine_fixture.h"
#include "support/fuzz_check.h"
#include "support/json_reader.h"
#include "web_overlay/web_dom_overlay.h"

namespace {

using namespace ramondi;
using ramondi::testing::JsonNode;
using ramondi::testing::replace_invalid_utf8;

using ramondi::testing::check;

// Printable ASCII only, and outside texts no white space but one blank after , and :.
void check_text_form(const std::string& json) {
  bool in_text = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    check(c >= 0x20 && c <= 0x7E, "a byte outside printable ASCII");
    if (in_text) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_text = false;
      }
    } else if (c == '"') {
      in_text = true;
    } else if (c == ' ') {
      check(i > 0 && (json[i - 1] == ',' || json[i - 1] == ':'), "a stray blank");
    } else if (c == ',' || c == ':') {
      check(i + 1 < json.size() && json[i + 1] == ' ', "no blank after a comma or colon");
    }
  }
}

std::string consume_text(FuzzedDataProvider& input) {
  return input.ConsumeRandomLengthString(48);
}

JsonValue consume_value(FuzzedDataProvider& input, int depth) {
  switch (input.ConsumeIntegralInRange<int>(0, depth < 5 ? 7 : 4)) {
    case 0:
      return nullptr;
    case 1:
      return input.ConsumeBool();
    case 2:
      return input.ConsumeIntegral<std::int64_t>();
    case 3: {
      // Any bit pattern: fractions, huge and tiny values, infinities and NaN.
      const auto bits = input.ConsumeIntegral<std::uint64_t>();
      double value = 0;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 4:
      return consume_text(input);
    case 5:
    case 6: {
      JsonArray array(input.ConsumeIntegralInRange<std::size_t>(0, 4));
      for (JsonValue& item : array) {
        item = consume_value(input, depth + 1);
      }
      return array;
    }
    default: {
      JsonObject object(input.ConsumeIntegralInRange<std::size_t>(0, 4));
      for (JsonMember& member : object) {
        member.key = consume_text(input);
        member.value = consume_value(input, depth + 1);
      }
      return object;
    }
  }
}

void check_same(const JsonNode& node, const JsonValue& value);

struct SameAs {
  const JsonNode& node;

  void operator()(std::nullptr_t) const { check(node.kind == JsonNode::Kind::null, "null"); }
  void operator()(bool b) const {
    check(node.kind == JsonNode::Kind::boolean && node.boolean == b, "a boolean");
  }
  void operator()(std::int64_t i) const {
    check(node.kind == JsonNode::Kind::number && node.number == std::to_string(i), "an integer");
  }
  void operator()(double d) const {
    if (!std::isfinite(d)) {
      check(node.kind == JsonNode::Kind::null, "a value that is not finite");
      return;
    }
    check(node.kind == JsonNode::Kind::number, "a fraction");
    check(std::strtod(node.number.c_str(), nullptr) == d, "a fraction that reads back otherwise");
  }
  void operator()(const std::string& s) const {
    check(node.kind == JsonNode::Kind::text && node.text == replace_invalid_utf8(s), "a text");
  }
  void operator()(const JsonArray& array) const {
    check(node.kind == JsonNode::Kind::array && node.items.size() == array.size(), "an array");
    for (std::size_t i = 0; i < array.size(); ++i) {
      check_same(node.items[i], array[i]);
    }
  }
  void operator()(const JsonObject& object) const {
    check(node.kind == JsonNode::Kind::object && node.keys.size() == object.size(), "an object");
    for (std::size_t i = 0; i < object.size(); ++i) {
      check(node.keys[i] == replace_invalid_utf8(object[i].key), "a key");
      check_same(node.items[i], object[i].value);
    }
  }
};

void check_same(const JsonNode& node, const JsonValue& value) {
  std::visit(SameAs{node}, value.value);
}

JsonNode written_and_read(const JsonValue& value) {
  const std::string json = write_json(value);
  check_text_form(json);
  const auto node = testing::read_json(json);
  check(node.has_value(), "write_json wrote text that is not JSON");
  return *node;
}

void check_tree(FuzzedDataProvider& input) {
  const JsonValue value = consume_value(input, 0);
  check_same(written_and_read(value), value);
}

ChoiceGame& game() {
  static testing::TempDir logs;
  static Game instance(testing::test_options(logs.path(), 1100, 740));
  return instance;
}

std::vector<std::string> consume_lines(FuzzedDataProvider& input) {
  std::vector<std::string> lines(input.ConsumeIntegralInRange<std::size_t>(0, 3));
  for (std::string& line : lines) {
    line = consume_text(input);
  }
  return lines;
}

StyleValue consume_style(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return input.ConsumeIntegral<std::int64_t>();
    case 1:
      return input.ConsumeFloatingPoint<double>();
    case 2:
      return consume_text(input);
    default:
      return std::vector<int>{input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
                              input.ConsumeIntegral<int>()};
  }
}

const JsonNode& member(const JsonNode& object, std::size_t index, const char* key) {
  check(object.keys.size() > index && object.keys[index] == key, key);
  return object.items[index];
}

void check_texts(const JsonNode& node, const std::vector<std::string>& texts) {
  check_same(node, JsonValue(json_texts(texts)));
}

void check_payload(FuzzedDataProvider& input) {
  ChoiceGame& g = game();
  const GameState states[] = {GameState::MENU,          GameState::PLAYING,
                              GameState::FEEDBACK,      GameState::LEVEL_COMPLETE,
                              GameState::GAME_COMPLETE, GameState::LICENSE};
  g.state = input.PickValueInArray(states);
  OverlayCapture capture;
  if (input.ConsumeBool()) {
    capture.hud = HudRecord{consume_lines(input), consume_text(input), consume_lines(input)};
  }
  capture.toast = consume_text(input);
  if (input.ConsumeBool()) {
    capture.modal = ModalRecord{consume_text(input),  consume_text(input), consume_text(input),
                                consume_lines(input), consume_text(input), consume_text(input),
                                consume_text(input),  consume_text(input)};
  }
  g._web_content_blocks.resize(input.ConsumeIntegralInRange<std::size_t>(0, 3));
  for (ContentBlock& block : g._web_content_blocks) {
    block = {input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
             input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>(),
             consume_text(input),          {}};
    block.style.resize(input.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (StyleEntry& entry : block.style) {
      entry.key = consume_text(input);
      entry.value = consume_style(input);
    }
  }

  const JsonNode payload = written_and_read(JsonValue(_build_payload(g, capture)));
  check(payload.kind == JsonNode::Kind::object && payload.keys.size() == 17, "17 keys");
  const bool active = g.state == GameState::PLAYING || g.state == GameState::FEEDBACK;
  const HudRecord hud = capture.hud.value_or(HudRecord{});
  check_texts(member(payload, 4, "leftLines"), hud.left_lines);
  check_texts(member(payload, 5, "rightLines"), hud.right_lines);
  check_same(member(payload, 6, "centerLine"), JsonValue(hud.center_line));

  const JsonNode& blocks = member(payload, 7, "contentBlocks");
  check(blocks.kind == JsonNode::Kind::array, "contentBlocks");
  check(blocks.items.size() == (active ? g._web_content_blocks.size() : 0), "the block count");
  for (std::size_t i = 0; i < blocks.items.size(); ++i) {
    const ContentBlock& block = g._web_content_blocks[i];
    JsonObject expected{
        {"x", block.x}, {"y", block.y}, {"w", block.w}, {"h", block.h}, {"text", block.text}};
    for (const StyleEntry& entry : block.style) {
      expected.push_back({entry.key, style_json(entry.value)});
    }
    check_same(blocks.items[i], JsonValue(std::move(expected)));
  }
  check_same(member(payload, 8, "toastText"), JsonValue(active ? capture.toast : std::string()));
  if (capture.modal) {
    const ModalRecord& modal = *capture.modal;
    check_same(member(payload, 9, "modalKicker"), JsonValue(modal.modalKicker));
    check_same(member(payload, 10, "modalTitle"), JsonValue(modal.modalTitle));
    check_same(member(payload, 11, "modalBody"), JsonValue(modal.modalBody));
    check_texts(member(payload, 12, "modalLines"), modal.modalLines);
    check_same(member(payload, 13, "primaryAction"), JsonValue(modal.primaryAction));
    check_same(member(payload, 14, "primaryLabel"), JsonValue(modal.primaryLabel));
    check_same(member(payload, 15, "secondaryAction"), JsonValue(modal.secondaryAction));
    check_same(member(payload, 16, "secondaryLabel"), JsonValue(modal.secondaryLabel));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  game();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    check_tree(input);
  } else {
    check_payload(input);
  }
  return 0;
}
