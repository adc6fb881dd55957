// The players screen of the desktop: names typed through SDL's text input with the input
// method's composition, or chosen from plain words; the first player asked for a name when a
// second comes; names that cannot be taken; taking off the list and putting back, the last one
// staying. A copy nobody shares keeps its files until someone is added.
#include <gtest/gtest.h>

#include "player_data/player_roster.h"
#include "presentation/settings_screen.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

// The list file sits at the root of the data directory. It is written once a player is added, so
// its absence is also checked, as proof that opening the screen changes nothing.
constexpr const char* LIST = "quarlo_65_temporal_order_players.txt";

// SDL keeps the text of a commit and of a composition in different members of the event union, so
// the type decides which one is filled. The copy holds at most 31 bytes and a terminator; a longer
// string would lose its tail, so long names must be sent in several events.
SDL_Event text_event(Uint32 type, const char* text) {
  SDL_Event event{};
  event.type = type;
  char* into = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
  SDL_strlcpy(into, text, SDL_TEXTINPUTEVENT_TEXT_SIZE);
  return event;
}

// Tests feed SDL events through the queue and run one frame, then read the state and the view
// structs; the pointer tests call the press handler directly. The directory is declared before the
// game so that the game is destroyed first, while its files still have a place.
class PlayersScreen : public ::testing::Test {
 protected:
  void SetUp() override { game = std::make_unique<Game>(test_options(dir.path())); }
  // SDL's event queue belongs to the process, not to a Game, so events left here could reach the
  // next test.
  void TearDown() override { drain_events(); }
  void key(SDL_Keycode code) {
    push_key(code);
    run_frame(*game);
  }
  // A key as a keyboard gives it: its key event and the text it types.
  void typed_key(SDL_Keycode code, const char* text) {
    // Both events are queued before a single frame, so a key that changes the screen and the text
    // it produces arrive together.
    push_key(code);
    push_event(text_event(SDL_TEXTINPUT, text));
    run_frame(*game);
  }
  // Hangul through an input method: the composition grows, then the syllable is committed.
  void compose(std::initializer_list<const char*> steps, const char* committed) {
    // Each step gets its own frame, because the composition must be read before the next step
    // replaces it.
    for (const char* step : steps) {
      push_event(text_event(SDL_TEXTEDITING, step));
      run_frame(*game);
      EXPECT_EQ(game->player_screens.name_view().composition, step) << "shown while composed";
    }
    push_event(text_event(SDL_TEXTEDITING, ""));
    push_event(text_event(SDL_TEXTINPUT, committed));
    run_frame(*game);
  }
  // ASSERT in a helper only returns from the helper, so callers wrap this in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void open_players() {
    key(SDLK_s);
    key(SDLK_5);
    ASSERT_EQ(game->state, GameState::PLAYERS);
  }
  std::vector<std::string> names() const { return game->player_screens.players_view().names; }

  TempDir dir;
  std::unique_ptr<Game> game;
};

TEST_F(PlayersScreen, AddingTheSecondAsksTheFirstsNameFirstAndTheMenuThenOffersToSwitch) {
  ASSERT_NO_FATAL_FAILURE(open_players());
  EXPECT_EQ(names(), std::vector<std::string>{"1  지금까지 하신 분"});
  typed_key(SDLK_n, "n");
  ASSERT_EQ(game->state, GameState::PLAYER_NAME);
  EXPECT_EQ(game->player_screens.name_view().title, "지금까지 하신 분의 이름을 먼저 적어 주세요");
  EXPECT_EQ(game->player_screens.name_view().text, "")
      << "the key that opened the screen types nothing";
  compose({"ㄱ", "기", "김"}, "김");
  compose({"ㅇ", "여", "영"}, "영");
  compose({"ㅎ", "희"}, "희");
  EXPECT_EQ(game->player_screens.name_view().text, "김영희");
  key(SDLK_RETURN);
  ASSERT_EQ(game->state, GameState::PLAYER_NAME);
  EXPECT_EQ(game->player_screens.name_view().title, "새로 오신 분의 이름을 적어 주세요");
  typed_key(SDLK_b, "B");
  typed_key(SDLK_o, "o");
  typed_key(SDLK_b, "b");
  // The exclamation mark is dropped: B, o, b and ! give "Bob" in the list below.
  typed_key(SDLK_x, "!");
  key(SDLK_RETURN);
  ASSERT_EQ(game->state, GameState::PLAYERS);
  EXPECT_EQ(names(), (std::vector<std::string>{"1  김영희", "2  Bob"}));
  EXPECT_EQ(read_file(dir.path() / LIST),
            "quarlo_65_temporal_order players 1\nplayer=1 김영희\nplayer=2 Bob\n");
  EXPECT_TRUE(fs::exists(dir.path() / "players" / "2" / "quarlo_65_temporal_order_player.txt"));

  key(SDLK_ESCAPE);
  EXPECT_EQ(game->state, GameState::SETTINGS);
  key(SDLK_ESCAPE);
  run_frame(*game);
  EXPECT_EQ(game->ui_renderer->menu_player_line, "김영희 님");
  key(SDLK_p);
  EXPECT_EQ(game->state, GameState::CHOOSE_PLAYER);
}

TEST_F(PlayersScreen, ABlankOrUsedNameIsRefusedWithItsLineAndNothingIsAdded) {
  ASSERT_NO_FATAL_FAILURE(open_players());
  key(SDLK_n);
  // This "a" becomes the first player's name, so the cases below are tried on the second player's,
  // and the last of them is a duplicate.
  typed_key(SDLK_a, "a");
  key(SDLK_RETURN);  // the first player's name
  const struct {
    std::vector<const char*> typed;
    const char* message;
  } cases[] = {
      {{}, "이름을 한 글자 이상 적어 주세요."},
      {{" ", " "}, "이름을 한 글자 이상 적어 주세요."},
      {{"a"}, "같은 이름이 이미 있습니다. 다른 이름을 적어 주세요."},
  };
  for (const auto& c : cases) {
    // A refused name can stay in the field, so it is emptied before the next case.
    while (!game->player_screens.name_view().text.empty()) {
      key(SDLK_BACKSPACE);
    }
    for (const char* text : c.typed) {
      typed_key(SDLK_UNKNOWN, text);
    }
    key(SDLK_RETURN);
    EXPECT_EQ(game->state, GameState::PLAYER_NAME) << c.message;
    EXPECT_EQ(game->player_screens.name_view().message, c.message);
  }
  // Removes the "a" left by the last case, so the length check starts from an empty field.
  key(SDLK_BACKSPACE);
  // SDL hands a long text over in pieces of at most 31 bytes.
  typed_key(SDLK_UNKNOWN, "가나다라마바사");
  // Each piece is seven syllables of three bytes, 21 bytes in all. Together they make 14
  // characters, and the last two are cut; the limit counts characters, not bytes.
  typed_key(SDLK_UNKNOWN, "아자차카타파하");
  EXPECT_EQ(game->player_screens.name_view().text, "가나다라마바사아자차카타")
      << "twelve characters at most";
  // Escape drops only the name being typed. The first player's name was already accepted and
  // stays.
  key(SDLK_ESCAPE);
  EXPECT_EQ(game->state, GameState::PLAYERS);
  EXPECT_EQ(names(), std::vector<std::string>{"1  a"});
}

TEST_F(PlayersScreen, WithoutAKeyboardANameIsChosenFromPlainWords) {
  ASSERT_NO_FATAL_FAILURE(open_players());
  key(SDLK_n);
  key(SDLK_TAB);
  EXPECT_EQ(game->player_screens.name_view().words.size(), 8U);
  EXPECT_EQ(game->player_screens.name_view().words[0], "1  해바라기");
  // The rectangles come from the layout function for eight words, so index 1 is the second word,
  // which becomes player 1's name.
  const std::vector<Rect> words = players_name_rects(game->metrics, 8);
  game->_pointer_pressed({words[1].centerx(), words[1].centery()});
  ASSERT_EQ(game->state, GameState::PLAYER_NAME) << "the new one's name is asked next";
  key(SDLK_TAB);
  key(SDLK_3);
  ASSERT_EQ(game->state, GameState::PLAYERS);
  EXPECT_EQ(names(), (std::vector<std::string>{"1  소나무", "2  참새"}));
}

TEST_F(PlayersScreen, ARemovedPlayerKeepsTheirFilesAndComesBackAndTheLastListedStays) {
  ASSERT_NO_FATAL_FAILURE(open_players());
  // The first N asks for two names, the first player's and the new one's, answered with words 1
  // and 2. The second N asks for one, since the first player is now named, and word 3 makes three
  // players.
  key(SDLK_n);
  key(SDLK_TAB);
  key(SDLK_1);
  key(SDLK_TAB);
  key(SDLK_2);
  key(SDLK_n);
  key(SDLK_TAB);
  key(SDLK_3);
  ASSERT_EQ(names().size(), 3U);
  write_file(dir.path() / "players" / "2" / "quarlo_65_temporal_order_sessions.csv", "rows");

  // A digit selects the row and D toggles it. A removed player keeps their number and position, so
  // index 1 still means player 2.
  key(SDLK_2);
  key(SDLK_d);
  EXPECT_EQ(names()[1], "2  소나무 · 목록에서 뺌");
  EXPECT_EQ(game->player_screens.players_view().note,
            "목록에서 뺐습니다. 기록은 지우지 않고 그대로 둡니다.");
  EXPECT_EQ(game->player_screens.players_view().actions[2], "D: 다시 넣기");
  EXPECT_EQ(read_file(dir.path() / "players" / "2" / "quarlo_65_temporal_order_sessions.csv"),
            "rows");
  // Player 2 is already off, so removing player 1 leaves player 3 as the last one listed, and D on
  // player 3 is refused.
  key(SDLK_1);
  key(SDLK_d);
  key(SDLK_3);
  key(SDLK_d);
  EXPECT_EQ(game->player_screens.players_view().note, "마지막 한 분은 목록에서 뺄 수 없습니다.");
  EXPECT_EQ(names()[2], "3  참새");
  key(SDLK_2);
  key(SDLK_d);
  EXPECT_EQ(names()[1], "2  소나무");
  EXPECT_EQ(game->player_screens.players_view().note, "목록에 다시 넣었습니다.");

  // 이름 바꾸기, through the button.
  const PlayersView view = game->player_screens.players_view();
  // Button positions are computed from the labels and the font, so the labels are taken from the
  // current view. Player 2 is still selected, so the rename applies to them.
  const std::vector<Rect> actions = players_button_row(game->metrics, game->ui_renderer->font_small,
                                                       view.actions, PLAYERS_LAYOUT.actions_dy);
  game->_pointer_pressed({actions[1].centerx(), actions[1].centery()});
  ASSERT_EQ(game->state, GameState::PLAYER_NAME);
  EXPECT_EQ(game->player_screens.name_view().text, "소나무");
  // One backspace removes a whole syllable, not a byte: three syllables become two.
  key(SDLK_BACKSPACE);
  key(SDLK_RETURN);
  EXPECT_EQ(names()[1], "2  소나");
}

TEST_F(PlayersScreen, TheSettingsScreenOpensItFromItsFifthItemByKeyArrowOrPress) {
  key(SDLK_s);
  game->_pointer_pressed({settings_players_rect(game->metrics).centerx(),
                          settings_players_rect(game->metrics).centery()});
  EXPECT_EQ(game->state, GameState::PLAYERS);
  key(SDLK_ESCAPE);
  // Focus counts from zero, so 3 is the fourth item and Down moves to the fifth.
  game->settings_panel.focus_index = 3;
  key(SDLK_DOWN);
  key(SDLK_SPACE);
  EXPECT_EQ(game->state, GameState::PLAYERS);
  EXPECT_FALSE(fs::exists(dir.path() / LIST)) << "looking adds nothing";
}

}  // namespace
}  // namespace ramondi::testing
