#include "player_data/player_settings.h"

#include <gtest/gtest.h>

namespace ramondi {
namespace {

PlayerSettings with(bool high_contrast, bool sound, bool read_aloud, bool show_answer) {
  return PlayerSettings{{high_contrast, sound, read_aloud, show_answer}};
}

struct FileCase {
  const char* name;
  std::optional<std::string> bytes;
  PlayerSettings expected;
};

TEST(PlayerSettingsFile, ReadsOnlyAWholeFileElseEveryChoiceOff) {
  const PlayerSettings off;
  const std::vector<FileCase> cases = {
      {"missing", std::nullopt, off},
      {"empty", "", off},
      {"all off", "high_contrast=off\nsound=off\nread_aloud=off\nshow_answer=off\n", off},
      {"some on", "high_contrast=on\nsound=off\nread_aloud=on\nshow_answer=off\n",
       with(true, false, true, false)},
      {"any order, CR LF", "show_answer=on\r\nsound=on\r\nhigh_contrast=off\r\nread_aloud=off\r\n",
       with(false, true, false, true)},
      {"a name missing", "high_contrast=on\nsound=on\nread_aloud=on\n", off},
      {"a name twice", "high_contrast=on\nsound=on\nread_aloud=on\nsound=on\n", off},
      {"an unknown name", "high_contrast=on\nsound=on\nread_aloud=on\nshow_answer=on\nx=on\n", off},
      {"another value", "high_contrast=yes\nsound=on\nread_aloud=on\nshow_answer=on\n", off},
      {"a blank line", "high_contrast=on\n\nsound=on\nread_aloud=on\nshow_answer=on\n", off},
      {"spaces", "high_contrast = on\nsound=on\nread_aloud=on\nshow_answer=on\n", off},
      {"too large",
       "high_contrast=on\nsound=on\nread_aloud=on\nshow_answer=on\n" + std::string(300, '#'), off},
      {"binary", std::string("\0\xff\xfe=on\n", 7), off},
  };
  for (const FileCase& c : cases) {
    EXPECT_EQ(parse_player_settings(c.bytes), c.expected) << c.name;
  }
}

TEST(PlayerSettingsFile, WhatIsWrittenReadsBackTheSame) {
  for (int bits = 0; bits < 16; ++bits) {
    const PlayerSettings settings = with(bits & 1, bits & 2, bits & 4, bits & 8);
    EXPECT_EQ(parse_player_settings(player_settings_text(settings)), settings) << bits;
  }
  EXPECT_EQ(player_settings_text(with(true, false, false, true)),
            "high_contrast=on\nsound=off\nread_aloud=off\nshow_answer=on\n");
}

}  // namespace
}  // namespace ramondi
