// Where the desktop window goes on a table of rooms: the play area's size where the room holds
// it, smaller where it does not, centred, and each further copy its offset right and down,
// never past the room's right or bottom edge.
#include "engine/window_fit.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace ramondi::testing {
namespace {

TEST(FittedWindowTest, TheWindowFitsTheRoomCentredAndEachCopyApart) {
  const struct {
    const char* name;
    Rect room;
    int play_w, play_h, copy;
    Rect window;
  } cases[] = {
      {"fits, centred", {0, 0, 1920, 1050}, 1100, 740, 0, {410, 155, 1100, 740}},
      {"fits, in a room that starts off the corner",
       {100, 30, 1920, 1050},
       1100,
       740,
       0,
       {510, 185, 1100, 740}},
      {"too large: the room's size", {10, 40, 1300, 700}, 1440, 900, 0, {10, 40, 1300, 700}},
      {"narrower only", {0, 0, 1024, 1000}, 1100, 740, 0, {0, 130, 1024, 740}},
      {"second copy, room to spare", {0, 0, 1920, 1050}, 1100, 740, 1, {458, 203, 1100, 740}},
      {"second copy, smaller by its offset", {0, 0, 1366, 728}, 1440, 900, 1, {48, 48, 1318, 680}},
      {"third copy", {0, 0, 1920, 1050}, 1100, 740, 2, {506, 251, 1100, 740}},
      {"a copy far along: smaller, its bottom the room's",
       {0, 0, 1920, 1050},
       1100,
       740,
       7,
       {746, 336, 1100, 714}},
      {"a copy far along in a small room: half the room at most",
       {0, 0, 400, 300},
       1100,
       740,
       12,
       {150, 150, 250, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fitted_window(c.room, c.play_w, c.play_h, c.copy), c.window);
  }
}

}  // namespace
}  // namespace ramondi::testing
