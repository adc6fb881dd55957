// The engine on arbitrary streams of keys, clicks, touches, wheel turns, quits, window resizes
// and frames, built once per value of the build flag; the browser-flag build runs with its
// overlay on a fake host page, which adds the page's action words, failing host calls and a
// viewport that turns the play area between landscape and portrait. After
// every frame the engine's invariants must hold, and a payload handed to the page must be JSON
// of seventeen keys (and the menu's two of its own); at the end of an input the clean-up closes
// what is open, and the session file must hold one header and one well-formed row for every
// session that was opened.
//
// One Game lives for the whole process and is set back to its first state before each input,
// as a new run of the program would find it. A quit ends the input's game, as it ends the loop.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "content/levels.h"
#include "support/csv_reader.h"
#include "support/engine_fixture.h"
#include "support/fake_content.h"
#include "support/fake_web_host.h"
#include "support/files.h"
#include "support/fuzz_check.h"
#include "support/json_reader.h"
#include "support/pixels.h"
#include "web_overlay/web_dom_overlay.h"

namespace {

using namespace ramondi;
using namespace ramondi::testing;

constexpr int WIDTH = 1100;
constexpr int HEIGHT = 740;

// Content with what this game's own never has: study texts, pictures that load, fail or are
// missing, trials without options or with many, long prompts.
std::unique_ptr<LevelContent> picture_content() {
  Trial pictures = make_trial("pictures", 4, 1);
  pictures.images = {"dot.bmp", "wide.bmp", "bad.png", "missing.png"};
  Trial picture = make_trial("one picture", 3, 2);
  picture.image = "wide.bmp";
  picture.study_text = "look at the picture first";
  Trial missing = make_trial("a picture that is missing", 2, 0);
  missing.image = "missing.png";
  Trial options = make_trial("picture options", 4, 3);
  options.option_images = {"dot.bmp", "bad.png", "wide.bmp"};
  Trial none = make_trial("no options", 0);
  Trial many = make_trial("first line\nsecond\nthird\nfourth\nfifth\nsixth line", 7, 6);
  StudyScreen study{"title", {"one", "two", "three"}, "dot.bmp"};
  StudyScreen crowded{"", std::vector<std::string>(30, "a crowded study line"), "wide.bmp"};
  std::vector<FakeLevel> levels{
      {{study, crowded}, {pictures, picture, missing}},
      {{}, {options, many}},
      {{study}, {none, pictures}},
  };
  return std::make_unique<FakeContent>(std::move(levels), 3);
}

// A resource base with a few pictures: two that load and one that is no image.
void make_resource_base(const std::filesystem::path& base) {
  const std::filesystem::path icons = base / "assets" / "icons";
  std::filesystem::create_directories(icons);
  const auto save = [&](const char* name, int width, int height) {
    const SurfacePtr picture = make_surface(width, height, {200, 40, 40});
    SDL_SaveBMP(picture.get(), (icons / name).c_str());
  };
  save("dot.bmp", 40, 30);
  save("wide.bmp", 600, 100);
  write_file(icons / "bad.png", "not a picture");
}

struct Harness {
  TempDir logs;
  TempDir base;
  FakeWebHost host;
  std::unique_ptr<Game> game;
  CountingContent* content = nullptr;
  std::size_t payloads_checked = 0;
  // Sessions that a host page's action opened in the update of a quit's frame without starting a
  // game (the next level from a summary): the program's clean-up closes them, so each has its
  // row too.
  int sessions_after_quit = 0;

  Harness() {
    make_resource_base(base.path());
    set_resource_base(base.path());
    game = std::make_unique<Game>(test_options(logs.path(), WIDTH, HEIGHT));
    if constexpr (IS_WEB_PLATFORM) {
      set_web_host(&host);
      apply_web_dom_overlay(*game, "quarlo_65");
    }
  }

  // The game as a fresh run constructs it, with the given content and no session file.
  void reset(std::unique_ptr<LevelContent> inner) {
    drain_events();
    host = FakeWebHost{};
    payloads_checked = 0;
    sessions_after_quit = 0;
    if (auto* overlay = dynamic_cast<WebDomOverlay*>(game->overlay.get())) {
      overlay->bridge._cache.reset();
    }
    std::filesystem::remove_all(logs.path());
    game->set_play_area(WIDTH, HEIGHT);
    SDL_SetWindowSize(game->window.get(), WIDTH, HEIGHT);
    auto counting = std::make_unique<CountingContent>(std::move(inner));
    content = counting.get();
    Game& g = *game;
    g.level_manager = std::move(counting);
    g.state = GameState::MENU;
    g.feedback_timer = 0;
    g.feedback_text.clear();
    g.feedback_color = COLORS.SUCCESS;
    g.option_rects.clear();
    g.board_rect = {};
    g.prompt_rect = {};
    g.keyboard_focus_index = 0;
    g.summary_lines.clear();
    g.license_scroll_offset = 0;
    g.total_score = 0;
    g.total_trials = 0;
    g.pending_advance = false;
    g.study_phase = false;
    g.study_screens.clear();
    g.study_index = 0;
    g._web_content_blocks.clear();
    g.continuing.read(
        g.level_manager->get_total_levels());  // its file went with the session directory
    g.records.refresh_today();                 // the session files went with the session directory
    g.records.scroll(-g.records.first_row());
  }
};

Harness& harness() {
  static Harness instance;
  return instance;
}

void check_invariants(const Game& game) {
  check(game.study_index >= 0, "study_index below 0");
  check(game.study_index <= static_cast<int>(game.study_screens.size()),
        "study_index past the study screens");
  check(game.feedback_timer == 0 || game.state == GameState::FEEDBACK,
        "feedback_timer running outside FEEDBACK");
  check(game.feedback_timer >= 0, "feedback_timer below 0");
  check(game.state != GameState::FEEDBACK || game.pending_advance,
        "FEEDBACK without an advance pending");
  check(game.total_score <= game.total_trials, "total_score above total_trials");
  check(game.total_score >= 0, "total_score below 0");
  check(game.session_active == game.session_logger.active, "session flags disagree");
  if (game.state == GameState::MENU || game.state == GameState::LICENSE) {
    check(!game.session_active, "a session open in MENU or LICENSE");
  }
  check(game.license_scroll_offset >= 0, "license_scroll_offset below 0");
  const int options = static_cast<int>(game.option_rects.size());
  check(game.keyboard_focus_index >= 0 && game.keyboard_focus_index < std::max(1, options),
        "keyboard_focus_index off the options");
}

// Every payload handed to the host page since the last check is JSON of the seventeen keys,
// followed on the menu by the continue and new-game buttons' texts and today's line when they
// are there.
void check_payloads(Harness& h) {
  for (; h.payloads_checked < h.host.states.size(); ++h.payloads_checked) {
    const auto payload = read_json(h.host.states[h.payloads_checked]);
    check(payload && payload->kind == JsonNode::Kind::object && payload->keys.size() >= 17 &&
              payload->keys.size() <= 20,
          "a payload that is not JSON of seventeen keys");
    check(payload->keys[0] == "menuVisible" && payload->keys[16] == "secondaryLabel",
          "payload keys out of order");
    for (std::size_t i = 17; i < payload->keys.size(); ++i) {
      check(payload->keys[i] == "continueLabel" || payload->keys[i] == "newGameLabel" ||
                payload->keys[i] == "todayLine",
            "an unknown payload key");
    }
  }
}

void check_session_file(const Game& game, int sessions) {
  const auto records = read_csv(read_file(game.session_logger.file_path()));
  check(records.has_value(), "the session file is malformed CSV");
  if (sessions == 0) {
    check(records->empty(), "a row without a session");
    return;
  }
  check(static_cast<int>(records->size()) == sessions + 1, "not one row per session");
  check((*records)[0] == CsvRecord(std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS)),
        "wrong header");
  for (std::size_t i = 1; i < records->size(); ++i) {
    const CsvRecord& row = (*records)[i];
    check(row.size() == 12, "a row without twelve fields");
    check(row[0] == Game::SESSION_NAME, "game column");
    check(row[1] == "completed" || row[1] == "stopped", "status column");
    check(row[11] == row[7], "score differs from correct_actions");
    check(row[9] == "0" && row[10] == "0", "an unused counter moved");
    // A level counts once its last answer is given: never more levels than answers.
    const int levels = std::stoi(row[6]);
    const int answers = std::stoi(row[7]) + std::stoi(row[8]);
    check(levels >= 0 && levels <= answers, "levels cleared beyond the answers");
  }
}

const SDL_Keycode KEYS[] = {SDLK_i,      SDLK_ESCAPE, SDLK_LEFT, SDLK_RIGHT,    SDLK_UP,  SDLK_DOWN,
                            SDLK_SPACE,  SDLK_RETURN, SDLK_a,    SDLK_KP_ENTER, SDLK_TAB, SDLK_q,
                            SDLK_LSHIFT, SDLK_F1,     SDLK_0,    SDLK_BACKSPACE};

// What the host page's consumeAction may give: the words the game knows, others, and values
// that are no text.
const HostValue ACTIONS[] = {std::string("start"),
                             std::string("next"),
                             std::string("menu"),
                             std::string("guide"),
                             std::string("continue"),
                             std::string("restart"),
                             std::string(""),
                             std::string("Start"),
                             true,
                             false,
                             0.0,
                             1.0,
                             std::monostate{}};

// Runs `count` frames, drawing the last when asked; false once a quit has ended the game.
// The quit closes the session during the event handling; in the browser build an action of the
// page handled by the same frame's update may still start a game, which the clean-up closes.
bool run_frames(Harness& h, int count, bool draw_last) {
  Game& game = *h.game;
  for (int i = 0; i < count; ++i) {
    const bool running = game.handle_events();
    check(running || !game.session_active, "a quit left the session open");
    const int games_before_update = h.content->games_started;
    game.update();
    if (!running && game.session_active && h.content->games_started == games_before_update) {
      ++h.sessions_after_quit;
    }
    if (draw_last && i == count - 1) {
      game.draw();
    }
    check_invariants(game);
    check_payloads(h);
    if (!running) {
      return false;
    }
  }
  return true;
}

}  // namespace

// fontconfig keeps parts of its configuration behind offsets rather than pointers, which the
// leak checker cannot follow; it frees them when the configuration is destroyed at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  harness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Harness& h = harness();
  const auto seed = input.ConsumeIntegral<std::uint16_t>();
  if (input.ConsumeBool()) {
    h.reset(picture_content());
  } else {
    h.reset(std::make_unique<LevelManager>(Rng(seed)));
  }
  Game& game = *h.game;

  bool running = true;
  while (running && input.remaining_bytes() > 0) {
    const int op = input.ConsumeIntegralInRange<int>(0, 9);
    switch (op) {
      case 0: {
        const SDL_Keycode key = input.PickValueInArray(KEYS);
        const auto flags = input.ConsumeIntegral<std::uint8_t>();
        push_key(key, (flags & 1) != 0, (flags & 2) != 0 ? KMOD_LSHIFT : KMOD_NONE);
        break;
      }
      case 1: {
        const int x = input.ConsumeIntegralInRange<int>(-100, WIDTH + 100);
        const int y = input.ConsumeIntegralInRange<int>(-100, HEIGHT + 100);
        const auto button = input.ConsumeIntegralInRange<Uint8>(1, 5);
        push_click(x, y, button);
        break;
      }
      case 2: {
        const float x = input.ConsumeFloatingPointInRange<float>(-0.25f, 1.25f);
        const float y = input.ConsumeFloatingPointInRange<float>(-0.25f, 1.25f);
        push_finger(x, y);
        break;
      }
      case 3:
        push_wheel(input.ConsumeIntegral<std::int8_t>());
        break;
      case 4:
        push_quit();
        break;
      case 5: {
        const int width = input.ConsumeIntegralInRange<int>(200, 1600);
        const int height = input.ConsumeIntegralInRange<int>(150, 1000);
        SDL_SetWindowSize(game.window.get(), width, height);
        break;
      }
      case 8:
        h.host.actions.push_back(input.PickValueInArray(ACTIONS));
        break;
      case 9: {
        // The desktop build has no host page; these change nothing there.
        const auto faults = input.ConsumeIntegral<std::uint8_t>();
        h.host.bridge_present = (faults & 1) == 0;
        h.host.lookup_fails = (faults & 2) != 0;
        h.host.consume_fails = (faults & 4) != 0;
        h.host.focus_fails = (faults & 8) != 0;
        h.host.set_state_fails = (faults & 16) != 0;
        h.host.describe_fails = (faults & 32) != 0;
        if ((faults & 64) != 0) {
          h.host.viewport = (faults & 128) != 0 ? std::pair{390.0, 844.0} : std::pair{844.0, 390.0};
        }
        break;
      }
      default: {
        // The longer runs (op 7) last until a feedback line has run out.
        const int frames = input.ConsumeIntegralInRange<int>(1, op == 6 ? 8 : 150);
        running = run_frames(h, frames, input.ConsumeBool());
        break;
      }
    }
  }
  if (running) {
    running = run_frames(h, 1, true);
  }
  // The program's clean-up after its loop.
  game._finish_session("stopped");
  check_session_file(game, h.content->games_started + h.sessions_after_quit);
  return 0;
}
