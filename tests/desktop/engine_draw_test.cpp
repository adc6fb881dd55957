/*
 * Draws the game's screens into memory and checks single pixels, whole pictures and the count of
 * rendered text lines. Most tests share a fixture that builds a Game on a small fake level, bring
 * it to a state by calling its methods, draw, and read the surface back. A frame is drawn only
 * when something shown has changed or redraw_needed is set, so tests that compare against a full
 * redraw set that flag first. The later tests build their own games to check the feedback's place
 * and the scaling to a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/pixels.h"

namespace ramondi::testing {
namespace {

::testing::AssertionResult near(Color actual, Color expected, int tolerance = 1) {
  // Each channel is compared on its own, so a difference of 1 in all three still passes by
  // default. A tolerance of 0 asks for the exact colour.
  const bool ok = std::abs(actual.r - expected.r) <= tolerance &&
                  std::abs(actual.g - expected.g) <= tolerance &&
                  std::abs(actual.b - expected.b) <= tolerance;
  if (ok) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "colour " << ::testing::PrintToString(actual)
                                       << " instead of " << ::testing::PrintToString(expected);
}

struct ScreenSize {
  int width, height;
};
void PrintTo(const ScreenSize& size, std::ostream* out) {
  *out << size.width << "x" << size.height;
}

// GoogleTest allows only letters, digits and underscores in these names, hence a plain "1440x900".
std::string size_name(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The parameter is the play area's size, so positions in the tests are worked out from GetParam()
// and not written as fixed numbers.
class EngineDrawTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  // Some tests also call this by hand to get a fresh game for each case. The new Game is built
  // before the assignment destroys the old one, and both use the same directory.
  void SetUp() override {
    // One study entry and two questions of four options. The last argument of make_trial is the
    // right option, 2 and then 0, on which the feedback test relies.
    FakeLevel level{{{"title", {"1. a", "2. b", "3. c", "4. d"}, ""}},
                    {make_trial("짧은 질문", 4, 2), make_trial("두 번째", 4, 0)}};
    game = std::make_unique<Game>(
        test_options(dir.path(), GetParam().width, GetParam().height,
                     std::make_unique<FakeContent>(std::vector<FakeLevel>{level})));
  }
  // SDL's event queue belongs to the process, so events left here would reach the next test's
  // game.
  void TearDown() override { drain_events(); }
  // One advance is enough because the level has a single study entry; the feedback place test
  // loops instead, as it plays the real content.
  void to_question() {
    game->_start_new_game();
    game->_advance_study();
  }
  // The surface stays the game's own. It is drawn in place, so a test that wants to compare two
  // frames must copy the first.
  SDL_Surface* frame() {
    game->draw();
    return game->screen;
  }

  // Declared before the game so that it is destroyed after it: the directory outlasts the Game
  // that was given its path.
  TempDir dir;
  std::unique_ptr<Game> game;
};

TEST_P(EngineDrawTest, QuestionScreenPanelsButtonsRingAndStatusBar) {
  to_question();
  // Moves the focus from option 0 to option 1, where the ring is expected below.
  push_key(SDLK_DOWN);
  run_frame(*game, false);
  SDL_Surface* s = frame();
  const Rect board = game->board_rect;
  const int mid = board.centery();
  // The board's outline is two pixels of PANEL_BORDER inside the board.
  EXPECT_TRUE(near(pixel(s, board.x - 1, mid), COLORS.BACKGROUND));
  EXPECT_TRUE(near(pixel(s, board.x, mid), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, board.x + 1, mid), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, board.x + 3, mid), COLORS.WHITE));
  // right() is one past the last column, so right() - 1 still belongs to the outline and right()
  // is already background.
  EXPECT_TRUE(near(pixel(s, board.right() - 1, mid), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, board.right(), mid), COLORS.BACKGROUND));
  EXPECT_TRUE(near(pixel(s, board.centerx(), board.y), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, board.x, board.y), COLORS.BACKGROUND)) << "the corner is rounded";

  ASSERT_EQ(game->option_rects.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const Rect r = game->option_rects[i];
    const int y = r.centery();
    SCOPED_TRACE("option " + std::to_string(i));
    // The options have an outline of three pixels, the board one of two.
    for (int dx = 0; dx < 3; ++dx) {
      EXPECT_TRUE(near(pixel(s, r.x + dx, y), COLORS.PANEL_BORDER));
      EXPECT_TRUE(near(pixel(s, r.right() - 1 - dx, y), COLORS.PANEL_BORDER));
    }
    EXPECT_TRUE(near(pixel(s, r.x + 4, y), COLORS.WHITE));
    EXPECT_TRUE(near(pixel(s, r.centerx(), r.y + 1), COLORS.PANEL_BORDER));
    // With bottom() at 200 the outline takes rows 197 to 199, so row 196 is the first one inside.
    EXPECT_TRUE(near(pixel(s, r.centerx(), r.bottom() - 4), COLORS.WHITE));
    // The ring: four pixels of ACCENT, six outside the focused option only.
    const Color ring = i == 1 ? COLORS.ACCENT : COLORS.BACKGROUND;
    // With r.x at 100 the ring takes columns 94 to 97; 98 and 93 must stay background, which fixes
    // both its gap and its width. On the right, - 1 + d counts from the last column in the same
    // way.
    for (int d = 3; d <= 6; ++d) {
      EXPECT_TRUE(near(pixel(s, r.x - d, y), ring)) << "left, " << d;
      EXPECT_TRUE(near(pixel(s, r.right() - 1 + d, y), ring)) << "right, " << d;
    }
    EXPECT_TRUE(near(pixel(s, r.x - 2, y), COLORS.BACKGROUND));
    EXPECT_TRUE(near(pixel(s, r.x - 7, y), COLORS.BACKGROUND));
  }
  // The label is drawn on the desktop: some ink near the centre of each button.
  for (const Rect& r : game->option_rects) {
    int ink = 0;
    for (int x = r.centerx() - 150; x < r.centerx() + 150; ++x) {
      // The tolerance of 8 keeps faint shades near white from counting as ink.
      ink += near(pixel(s, x, r.centery()), COLORS.WHITE, 8) ? 0 : 1;
    }
    EXPECT_GT(ink, 5);
  }
  // The status bar at (20, 16), (W − 40) × 96, or as high as its two lines a line size apart.
  const int bar_right = 20 + GetParam().width - 40;
  // The second term wins only when a line is higher than 48 pixels.
  const int bar_bottom = 16 + std::max(96, 2 * game->ui_renderer->font_small.line_size());
  // Row 64 is the middle of a bar 96 high that starts at 16, well away from its rounded corners.
  EXPECT_TRUE(near(pixel(s, 19, 64), COLORS.BACKGROUND));
  EXPECT_TRUE(near(pixel(s, 20, 64), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, 21, 64), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, 23, 64), COLORS.WHITE));
  EXPECT_TRUE(near(pixel(s, bar_right - 1, 64), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, bar_right, 64), COLORS.BACKGROUND));
  EXPECT_TRUE(near(pixel(s, 300, 16), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, 300, bar_bottom - 1), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, 300, bar_bottom), COLORS.BACKGROUND));
  EXPECT_TRUE(game->_web_content_blocks.empty()) << "the desktop build records no blocks";
}

TEST_P(EngineDrawTest, FeedbackBoxOutlineTakesTheAnswersColour) {
  to_question();
  // Option 2 is right for the first question and option 1 is wrong for the second, so the order of
  // the pairs matters.
  for (const auto& [option, colour] : {std::pair{2, COLORS.SUCCESS}, std::pair{1, COLORS.ERROR}}) {
    game->_handle_choice(option);
    SDL_Surface* s = frame();
    const Font& font = game->ui_renderer->font_medium;
    // The box is worked out again from the text: centred 52 above the bottom edge, then grown by
    // 36 and 20 in total, which is 18 on each side and 10 above and below.
    const Rect text = Rect::centered_at(GetParam().width / 2, GetParam().height - 52,
                                        font.text_width(game->feedback_text), font.text_height());
    const Rect box = text.inflate(36, 20);
    const int y = box.centery();
    for (int dx = 0; dx < 3; ++dx) {
      EXPECT_TRUE(near(pixel(s, box.x + dx, y), colour)) << dx;
    }
    EXPECT_TRUE(near(pixel(s, box.x + 4, y), COLORS.WHITE));
    // Under EXPECT_FALSE a wide tolerance makes the check stricter: even a colour within 40 of the
    // outline's fails.
    EXPECT_FALSE(near(pixel(s, box.x - 1, y), colour, 40)) << "outside the box";
    EXPECT_TRUE(near(pixel(s, box.centerx(), box.bottom() - 2), colour));
    // Lets the feedback run out, so that the next pass answers the next question.
    while (game->state == GameState::FEEDBACK) {
      run_frame(*game, false);
    }
  }
}

TEST_P(EngineDrawTest, SummariesVeilTheBackground) {
  to_question();
  // Each pairing of these numbers lands near 254: 248 + 7 · 215 / 255 is about 253.9, and 251 + 4
  // · 225 / 255 about 254.5. The tolerance of 1 takes up the rounding.
  const std::uint8_t veiled = 254;  // 248 or 251 under white at 215 or 225 of 255
  // Two answers, right or wrong, finish the level's two questions.
  for (int answer = 0; answer < 2; ++answer) {
    game->_handle_choice(answer);
    while (game->state == GameState::FEEDBACK) {
      run_frame(*game, false);
    }
  }
  ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
  for (GameState summary : {GameState::LEVEL_COMPLETE, GameState::GAME_COMPLETE}) {
    ASSERT_EQ(game->state, summary);
    SDL_Surface* s = frame();
    for (auto [x, y] : {std::pair{5, 5}, std::pair{GetParam().width - 5, GetParam().height - 5},
                        std::pair{GetParam().width / 2, 200}}) {
      EXPECT_TRUE(near(pixel(s, x, y), {veiled, veiled, veiled})) << x << ", " << y;
    }
    // Leaves the summary and plays whatever questions follow; the assertion at the head of the
    // loop then requires the next summary to be GAME_COMPLETE.
    game->_go_next_level();
    game->_advance_study();
    while (game->state == GameState::PLAYING) {
      game->_handle_choice(0);
      while (game->state == GameState::FEEDBACK) {
        run_frame(*game, false);
      }
    }
  }
}

TEST_P(EngineDrawTest, StudyBoardAndHint) {
  game->_start_new_game();
  SDL_Surface* s = frame();
  const int bottom = GetParam().height - 110;  // the study board ends 110 above the screen's end
  // On a screen 900 high, row 789 is the outline's last and row 790 is background.
  EXPECT_TRUE(near(pixel(s, game->board_rect.centerx(), bottom - 1), COLORS.PANEL_BORDER));
  EXPECT_TRUE(near(pixel(s, game->board_rect.centerx(), bottom), COLORS.BACKGROUND));
  EXPECT_TRUE(near(pixel(s, game->board_rect.x, 400), COLORS.PANEL_BORDER));
}

TEST_P(EngineDrawTest, AStillFrameRendersNoLineAnew) {
  const auto still_frame_renders = [&] {
    // This first frame may render lines, as the screen is new; only the second one is counted.
    frame();
    const std::uint64_t before = Font::rendered_line_count();
    // Without this the second frame would draw nothing, and the count would be zero whether or not
    // rendered lines are reused.
    game->redraw_needed = true;
    frame();
    return Font::rendered_line_count() - before;
  };
  EXPECT_EQ(still_frame_renders(), 0u) << "menu";
  game->state = GameState::LICENSE;
  EXPECT_EQ(still_frame_renders(), 0u) << "guide";
  game->state = GameState::MENU;
  game->_start_new_game();
  EXPECT_EQ(still_frame_renders(), 0u) << "study screen";
  game->_advance_study();
  EXPECT_EQ(still_frame_renders(), 0u) << "question";
  game->_handle_choice(0);
  EXPECT_EQ(still_frame_renders(), 0u) << "feedback";
  // The feedback has to end before the second answer, which completes the level.
  while (game->state == GameState::FEEDBACK) {
    run_frame(*game, false);
  }
  game->_handle_choice(0);
  while (game->state == GameState::FEEDBACK) {
    run_frame(*game, false);
  }
  ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
  EXPECT_EQ(still_frame_renders(), 0u) << "level summary";
}

// A still frame draws and presents nothing; a frame that changed, even in one focus ring, is
// drawn again whole.
TEST_P(EngineDrawTest, AStillFrameDrawsNothingAndAChangedOneIsDrawnWhole) {
  to_question();
  run_frame(*game);  // takes the window's own events (shown, exposed) of its opening
  SDL_Surface* s = game->screen;
  const Rect first = game->option_rects[0];
  // One mark where the focus ring leaves the first option, one on the background's corner.
  const std::pair<int, int> marks[] = {{first.centerx(), first.y + 1}, {3, GetParam().height - 3}};
  const auto mark = [&] {
    for (auto [x, y] : marks) {
      SDL_Rect dot{x, y, 1, 1};
      // Painted straight onto the surface, so the game does not know of it and has no reason to
      // redraw.
      SDL_FillRect(s, &dot, SDL_MapRGB(s->format, 1, 2, 3));
    }
  };
  const auto marked = [&](int which) {
    return near(pixel(s, marks[which].first, marks[which].second), {1, 2, 3}, 0);
  };
  mark();
  frame();
  EXPECT_TRUE(marked(0) && marked(1)) << "nothing changed, nothing drawn";
  push_key(SDLK_DOWN);
  run_frame(*game);
  EXPECT_FALSE(marked(0) || marked(1)) << "the focus moved: the frame is drawn whole";
  mark();
  // Nothing in the game has changed here: the event alone must bring about the redraw.
  push_event(window_event(SDL_WINDOWEVENT_EXPOSED));
  run_frame(*game);
  EXPECT_FALSE(marked(0) || marked(1)) << "an exposed window is drawn again whole";
}

// Whatever a screen draws goes through the digest: run with the digest open, as every still
// frame runs it, no screen touches a pixel of the window. A screen that drew past the digest
// would draw on still frames, and a change that it alone showed would never be drawn.
TEST_P(EngineDrawTest, NoScreenDrawsPastTheDigest) {
  const auto answer_all = [](Game& g) {
    while (g.state == GameState::PLAYING || g.state == GameState::FEEDBACK) {
      if (g.state == GameState::PLAYING) {
        g._handle_choice(0);
      }
      while (g.state == GameState::FEEDBACK) {
        // Updates the game without drawing, so that the frame() after enter is the first to show
        // the state reached.
        g.engine_update();
      }
    }
  };
  const struct {
    const char* name;
    std::function<void(Game&)> enter;
  } screens[] = {
      {"menu", [](Game&) {}},
      {"menu, a record unsaved", [](Game& g) { g.session_logger.unwritten_rows = {"row"}; }},
      {"guide", [](Game& g) { g.state = GameState::LICENSE; }},
      {"records", [](Game& g) { g._open_records(); }},
      {"study", [](Game& g) { g._start_new_game(); }},
      {"question",
       [](Game& g) {
         g._start_new_game();
         g._advance_study();
       }},
      {"feedback",
       [](Game& g) {
         g._start_new_game();
         g._advance_study();
         g._handle_choice(0);
       }},
      {"level summary",
       [&](Game& g) {
         g._start_new_game();
         g._advance_study();
         answer_all(g);
       }},
      {"game summary",
       [&](Game& g) {
         g._start_new_game();
         g._advance_study();
         answer_all(g);
         g.state = GameState::GAME_COMPLETE;
       }},
  };
  for (const auto& c : screens) {
    SCOPED_TRACE(c.name);
    // Each screen starts from a new game, so no state or earlier drawing carries over from the
    // case before.
    SetUp();
    c.enter(*game);
    // Draws the screen and so settles its digest. The surface is then filled with a colour of the
    // test's own, on which any pixel drawn by the second frame() stands out.
    frame();
    SDL_FillRect(game->screen, nullptr, SDL_MapRGB(game->screen->format, 1, 2, 3));
    const SurfacePtr untouched(SDL_DuplicateSurface(game->screen));
    frame();
    EXPECT_EQ(first_difference(game->screen, untouched.get()), std::nullopt);
    // The row planted by the second case is dropped before the session is closed, so that it takes
    // no part in the closing.
    game->session_logger.unwritten_rows.clear();
    game->_finish_session("stopped");
    drain_events();
  }
}

// Each change of what a screen shows reaches the window at the next frame: the picture changes
// and equals a full redraw.
TEST_P(EngineDrawTest, EveryChangeOfAScreenIsDrawn) {
  // enter brings the game to a screen and change alters one thing shown there. Something newly
  // shown on a screen needs a case here, or a digest that misses it goes unnoticed.
  const struct {
    const char* name;
    std::function<void(Game&)> enter, change;
  } cases[] = {
      {"guide scrolled", [](Game& g) { g.state = GameState::LICENSE; },
       [](Game& g) { g.license_scroll_offset += 60; }},
      {"feedback colour", [](Game& g) { g._handle_choice(0); },
       [](Game& g) { g.feedback_color = COLORS.ACCENT; }},
      {"feedback text", [](Game& g) { g._handle_choice(0); },
       [](Game& g) { g.feedback_text = "다른 말"; }},
      {"summary lines",
       [](Game& g) {
         g.state = GameState::LEVEL_COMPLETE;
         g.summary_lines = {"점수 1 / 2"};
       },
       [](Game& g) { g.summary_lines = {"점수 2 / 2"}; }},
      {"total score",
       [](Game& g) {
         g.state = GameState::GAME_COMPLETE;
         g.total_trials = 8;
       },
       [](Game& g) { g.total_score = 5; }},
      {"focus", [](Game&) {}, [](Game& g) { g.keyboard_focus_index = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Every case starts from an open question, which the feedback cases need for their answer; the
    // others set the state over it.
    to_question();
    c.enter(*game);
    frame();
    // A copy is needed because the next frame is drawn over the same surface.
    const SurfacePtr before(SDL_DuplicateSurface(game->screen));
    c.change(*game);
    frame();
    // If the digest left the changed value out, the second frame would be skipped and the two
    // pictures would be equal.
    EXPECT_FALSE(same_pixels(before.get(), game->screen)) << "the change shows";
    const SurfacePtr shown(SDL_DuplicateSurface(game->screen));
    // Forces a full drawing of the same state, which shows up anything the frame before left
    // stale.
    game->redraw_needed = true;
    frame();
    EXPECT_TRUE(same_pixels(shown.get(), game->screen)) << "as a full redraw draws it";
    game->_finish_session("stopped");
    drain_events();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EngineDrawTest,
                         ::testing::Values(ScreenSize{1440, 900}, ScreenSize{1100, 740}),
                         size_name);

// The bounding box of the pixels of exactly `color`; empty when there are none.
Rect color_bounds(SDL_Surface* surface, Color color) {
  // Starts inside out, so the first match sets all four sides, and right stays at -1 when there is
  // none. The sides are inclusive, hence the + 1: columns 10 to 12 give a width of 3. Anything
  // else in the same colour would stretch the box.
  int left = surface->w, top = surface->h, right = -1, bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (pixel(surface, x, y) == color) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

bool overlap(Rect a, Rect b) {
  return !a.intersection(b).empty();
}

// The feedback line, drawn after an answer to the last option, over the real game's question
// screen: its box (the pixels of its colour) meets no option, with its focus ring, and no part
// of the status bar, on every play area the desktop chooses and on the browser's two.
TEST(FeedbackPlaceTest, TheFeedbackCoversNoOptionAndNoStatusLine) {
  const ScreenSize sizes[] = {{1100, 740}, {1220, 740}, {1306, 740}, {1440, 740}, {1100, 900},
                              {1280, 810}, {1440, 810}, {1440, 900}, {900, 1440}};
  for (const ScreenSize& size : sizes) {
    TempDir dir;
    Game game(test_options(dir.path(), size.width, size.height));
    game._start_new_game();
    // The real content may hold more than one study entry for the level, so this goes on until
    // none is left.
    while (game.level_study_active()) {
      game._advance_study();
    }
    game.study_phase = false;
    ASSERT_EQ(game.option_rects.size(), 4u);
    // A right answer, then a wrong one with its longer line.
    for (const bool right : {true, false}) {
      // The wrong answer is the option after the right one, wrapping round: 3 gives 0.
      game.keyboard_focus_index = right ? correct_option(game) : (correct_option(game) + 1) % 4;
      push_key(SDLK_SPACE);
      run_frame(game);
      ASSERT_EQ(game.state, GameState::FEEDBACK);
      const Rect box = color_bounds(game.screen, game.feedback_color);
      // An empty box would overlap nothing, and the checks below would pass without testing
      // anything.
      ASSERT_GT(box.width, 0) << size.width << "x" << size.height;
      const Rect bar{20, 16, size.width - 40,
                     std::max(96, 2 * game.ui_renderer->font_small.line_size())};
      EXPECT_FALSE(overlap(box, bar)) << size.width << "x" << size.height;
      for (const Rect& option : game.option_rects) {
        // inflate takes the growth of both sides together, so this adds 10 on each side, more than
        // the 6 that the focus ring reaches.
        EXPECT_FALSE(overlap(box, option.inflate(2 * 10, 2 * 10)))
            << size.width << "x" << size.height << ": the box " << ::testing::PrintToString(box)
            << " meets the option " << ::testing::PrintToString(option);
      }
      EXPECT_LE(box.bottom(), size.height) << "the box lies on the screen";
      EXPECT_EQ(game.feedback_color, right ? COLORS.SUCCESS : COLORS.ERROR);
      // The second pass then finds a new question, for which correct_option is asked again.
      while (game.state == GameState::FEEDBACK) {
        run_frame(game, false);
      }
      drain_events();
    }
  }
}

// A scaled window shows each change as a redraw after a window event shows it.
TEST(EngineResizeTest, AScaledWindowShowsEachChangeAsAWholeRedrawWould) {
  // The offscreen driver's display is 1024 × 768: a 1920 × 1080 one is a surface of that size.
  const SurfacePtr display(
      SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888));
  const struct {
    const char* name;
    int width, height;
    bool full_screen;
  } windows[] = {{"down", 1000, 640, false}, {"up, full screen", 1920, 1080, true}};
  const struct {
    const char* name;
    std::function<void(Game&)> change;
  } changes[] = {
      {"focus", [](Game& g) { g.keyboard_focus_index = 3; }},
      {"feedback", [](Game& g) { g._handle_choice(1); }},
      {"guide scrolled",
       [](Game& g) {
         g.state = GameState::LICENSE;
         // The guide is drawn once before it scrolls, so that the draw under test has only the
         // small scroll of 2 to notice.
         g.draw();
         g.license_scroll_offset = 2;
       }},
  };
  for (const auto& w : windows) {
    for (const auto& c : changes) {
      SCOPED_TRACE(::testing::Message() << w.name << ", " << c.name);
      TempDir dir;
      EngineOptions options = test_options(dir.path());
      if (w.full_screen) {
        // The game draws on this surface without owning it; it is declared outside the loops and
        // so outlives each game.
        options.window_surface = [&display](SDL_Window*) { return display.get(); };
      }
      Game game(std::move(options));
      SDL_SetWindowSize(game.window.get(), w.width, w.height);
      if (w.full_screen) {
        SDL_SetWindowFullscreen(game.window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      game._start_new_game();
      game._advance_study();
      run_frame(game);
      ASSERT_TRUE(game.frame_placement.scaled());
      // A play area of 1440x900 fits 1920x1080 at a scale of 1.2, which makes it 1728 wide; in the
      // window of 1000x640 it can be no wider than 1000.
      ASSERT_EQ(game.frame_placement.target.width > 1440, w.full_screen);
      c.change(game);
      game.draw();
      // Copies the window's surface and not game.screen, because the scaled picture is what is
      // tested here.
      const SurfacePtr shown(SDL_DuplicateSurface(game.window_surface));
      game.redraw_needed = true;
      game.draw();
      EXPECT_TRUE(same_pixels(shown.get(), game.window_surface));
      game._finish_session("stopped");
      drain_events();
    }
  }
}

// A window made smaller than the play area shows the whole frame scaled down, the layout
// unchanged and presses mapped back onto it; a larger one shows it unscaled at the top left.
TEST(EngineResizeTest, ASmallerWindowScalesTheFrameWithoutMovingTheLayout) {
  TempDir dir;
  Game game(test_options(dir.path()));
  game._start_new_game();
  game._advance_study();
  // A copy, so that a layout moved by the resize would show as a difference.
  const std::vector<Rect> before = game.option_rects;
  SDL_SetWindowSize(game.window.get(), 800, 600);
  run_frame(game);
  EXPECT_EQ(game.window_surface->w, 800);
  EXPECT_EQ(game.screen->w, 1440) << "the frame keeps the play area's size";
  // The width decides the scale: 800 / 1440 is 5/9, which makes the height 500 and leaves 50 free
  // above and below.
  EXPECT_EQ(game.frame_placement.target, (Rect{0, 50, 800, 500}));
  EXPECT_EQ(game.option_rects, before);
  push_finger(0.9f, 0.5f);  // (720, 300) of the window: the board
  run_frame(game);
  EXPECT_EQ(game.state, GameState::PLAYING);
  // These are frame coordinates used unconverted as window ones, so the press must not choose the
  // option.
  push_click(before[3].centerx(), before[3].centery());  // where option 3 is not shown
  run_frame(game);
  EXPECT_EQ(game.state, GameState::PLAYING);
  // Converts the same point properly: a frame point (720, 630) would be shown at (400, 400), as
  // 630 · 5/9 is 350 and the band above adds 50.
  const PointerPos shown =
      to_window(game.frame_placement, {before[3].centerx(), before[3].centery()});
  push_click(shown.x, shown.y);
  run_frame(game);
  EXPECT_EQ(game.state, GameState::FEEDBACK);
  SDL_SetWindowSize(game.window.get(), 1600, 1000);
  run_frame(game);
  EXPECT_EQ(game.screen->w, 1600);
  // Unscaled, the game draws straight into the window's surface, so a screen pointer kept from
  // before the resize must not be used any more.
  EXPECT_EQ(game.screen, game.window_surface);
  drain_events();
}

}  // namespace
}  // namespace ramondi::testing
