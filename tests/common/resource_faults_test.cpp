// Damaged resource files: a UI font that is no font, is empty, is cut short or has damaged
// glyphs, and pictures that are no image, are empty or are far larger than the screen. Each
// must be left out or replaced without a crash, and the game must still construct and draw.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/temp_resource_base.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* REAL_FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* SYSTEM_FAMILY = "Noto Sans CJK KR";

std::string family_of(const Font& font) {
  const char* family = TTF_FontFaceFamilyName(font.ttf());
  return family ? family : "";
}

// Draws every screen of a game's first level: menu, guide, study screens, each question and
// its feedback, and the level summary, answering the first option.
void draw_every_screen(ChoiceGame& game) {
  run_frame(game, true);
  push_key(SDLK_i);
  run_frame(game, true);
  ASSERT_EQ(game.state, GameState::LICENSE);
  push_key(SDLK_ESCAPE);
  push_key(SDLK_SPACE);
  run_frame(game, true);
  ASSERT_EQ(game.state, GameState::PLAYING);
  while (game.level_study_active() || game.study_phase) {
    push_key(SDLK_SPACE);
    run_frame(game, true);
  }
  while (game.state == GameState::PLAYING) {
    push_key(SDLK_SPACE);
    run_frame(game, true);
    ASSERT_EQ(game.state, GameState::FEEDBACK);
    run_until_state_changes(game, 200, true);
    ASSERT_NE(game.state, GameState::FEEDBACK) << "the feedback ends";
    while (game.state == GameState::PLAYING && game.study_phase) {
      push_key(SDLK_SPACE);
      run_frame(game, true);
    }
  }
  EXPECT_TRUE(game.state == GameState::LEVEL_COMPLETE || game.state == GameState::GAME_COMPLETE);
  run_frame(game, true);
}

class ResourceFaultTest : public ::testing::Test {
 protected:
  void TearDown() override { drain_events(); }

  TempDir logs;
  TempResourceBase base;
};

TEST_F(ResourceFaultTest, ADamagedUiFontFallsBackAndTheGameStillDraws) {
#if defined(_WIN32)
  GTEST_SKIP() << "the fallback family is Debian's Noto Sans CJK KR, which Windows lacks";
#endif
  const std::string font = read_file(REAL_FONT);
  ASSERT_FALSE(font.empty()) << "fonts-nanum provides " << REAL_FONT;
  const struct {
    const char* name;
    std::string bytes;
    bool system_font_expected;
  } cases[] = {
      {"not a font", std::string(4096, 'x'), true},
      {"empty", {}, true},
      {"cut to a tenth", font.substr(0, font.size() / 10), true},
      {"cut in half", font.substr(0, font.size() / 2), true},
      // The tables stay whole, so the face opens; glyphs in the damaged part do not load.
      {"glyphs damaged",
       [&] {
         std::string damaged = font;
         for (std::size_t i = damaged.size() / 4; i < damaged.size() / 2; i += 7) {
           damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
         }
         return damaged;
       }(),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(base.prepare("assets/fonts/malgun.ttf"), c.bytes);
    std::unique_ptr<Game> game;
    ASSERT_NO_THROW(game = std::make_unique<Game>(test_options(logs.path(), 1100, 740)));
    if (c.system_font_expected) {
      EXPECT_EQ(family_of(game->ui_renderer->font_medium), SYSTEM_FAMILY);
      EXPECT_EQ(family_of(game->ui_renderer->font_large), SYSTEM_FAMILY);
      EXPECT_EQ(family_of(game->ui_renderer->font_small), SYSTEM_FAMILY);
    }
    ASSERT_NO_THROW(draw_every_screen(*game));
    EXPECT_TRUE(game->session_active);
    drain_events();
  }
}

// Pictures under a name of their own per test run, since the icon cache lives for the process.
class PictureFaultTest : public ResourceFaultTest {
 protected:
  std::string name(const std::string& stem) const {
    return "fault-" + std::to_string(::getpid()) + "-" + stem;
  }
  fs::path icon_path(const std::string& stem) const {
    return base.prepare("assets/icons/" + name(stem));
  }
  void save_png(const std::string& stem, int width, int height, Color color) const {
    const SurfacePtr picture = make_surface(width, height, color);
    ASSERT_TRUE(picture);
    ASSERT_EQ(IMG_SavePNG(picture.get(), path_to_utf8(icon_path(stem)).c_str()), 0)
        << IMG_GetError();
  }
  // A 5000 × 4000 picture, far larger than any screen; made once, since that takes seconds.
  void save_huge(const std::string& stem) const {
    static const std::string bytes = [this] {
      save_png("made-once.png", 5000, 4000, {200, 30, 30});
      return read_file(icon_path("made-once.png"));
    }();
    ASSERT_FALSE(bytes.empty());
    write_file(icon_path(stem), bytes);
  }
};

TEST_F(PictureFaultTest, ABadPictureIsAbsentAndNotTriedAgain) {
  save_png("good.png", 40, 30, {10, 200, 10});
  const std::string png = read_file(icon_path("good.png"));
  write_file(icon_path("cut.png"), png.substr(0, png.size() / 2));
  write_file(icon_path("text.png"), "this is no picture\n");
  write_file(icon_path("empty.png"), "");
  for (const char* stem : {"text.png", "empty.png", "cut.png", "missing.png"}) {
    SCOPED_TRACE(stem);
    EXPECT_EQ(load_icon(name(stem), 100), nullptr);
    // Once failed, the same file at the same size is not read again, even when it has become
    // a good picture; another size is a load of its own.
    // mingw's copy_file fails with "File exists" even when told to overwrite.
    fs::remove(icon_path(stem));
    fs::copy_file(icon_path("good.png"), icon_path(stem));
    EXPECT_EQ(load_icon(name(stem), 100), nullptr);
    SDL_Surface* other_size = load_icon(name(stem), 101);
    ASSERT_NE(other_size, nullptr);
    EXPECT_EQ(other_size->w, 40);
  }
}

TEST_F(PictureFaultTest, AHugePictureIsScaledDownIntoItsSquare) {
  save_huge("huge.png");
  // The sizes of a study screen's picture and, at 1440 × 900, of a question's.
  const struct {
    int max_size;
    int width;
    int height;
  } cases[] = {{260, 260, 208}, {148, 148, 118}};
  for (const auto& c : cases) {
    SDL_Surface* picture = load_icon(name("huge.png"), c.max_size);
    ASSERT_NE(picture, nullptr) << c.max_size;
    EXPECT_EQ(picture->w, c.width);
    EXPECT_EQ(picture->h, c.height);
    EXPECT_EQ(load_icon(name("huge.png"), c.max_size), picture) << "kept in the cache";
  }
}

TEST_F(PictureFaultTest, AGameWithBadAndHugePicturesDraws) {
  save_huge("huge.png");
  save_png("small.png", 50, 40, {30, 30, 200});
  write_file(icon_path("text.png"), "no picture");
  write_file(icon_path("empty.png"), "");
  const std::string huge = name("huge.png");
  const std::string text = name("text.png");
  const std::string empty = name("empty.png");

  // The huge picture only where its size is one of those above, so that it is scaled twice.
  Trial row = make_trial("a row of pictures", 4, 0);
  row.images = {text, empty, name("small.png"), name("missing.png")};
  Trial bad_picture = make_trial("the picture is bad", 4, 0);
  bad_picture.image = text;
  Trial huge_picture = make_trial("the picture is huge", 4, 0);
  huge_picture.image = huge;
  huge_picture.study_text = "look first";
  Trial picture_options = make_trial("pictures as options", 4, 0);
  picture_options.option_images = {text, empty, name("small.png")};
  StudyScreen study{"study", {"one", "two"}, huge};
  StudyScreen bad_study{"", {"three"}, empty};
  auto content = std::make_unique<FakeContent>(
      std::vector<FakeLevel>{
          {{study, bad_study}, {row, bad_picture, huge_picture, picture_options}}},
      1);
  Game game(test_options(logs.path(), 1440, 900, std::move(content)));
  ASSERT_NO_THROW(draw_every_screen(game));
  EXPECT_EQ(game.state, GameState::GAME_COMPLETE);
  EXPECT_EQ(game.total_trials, 4);
}

}  // namespace
}  // namespace ramondi::testing
