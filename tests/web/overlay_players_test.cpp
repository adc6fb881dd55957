// Who shares a browser copy, through the host page's words: the players dialog adds and names
// players by the desktop's rules into the desktop's files, the chooser hands each player their own
// files and settings, a copy nobody shares shows nothing of it, and the records name their player.
#include <gtest/gtest.h>

#include "engine/read_aloud.h"
#include "player_data/player_roster.h"
#include "support/files.h"
#include "support/json_reader.h"
#include "web/overlay_fixture.h"
#include "web_overlay/records_export.h"

namespace ramondi::testing {
namespace {

namespace fs = std::filesystem;

// The game's name begins the file names of its session, settings and player files below, so a
// change here must also reach SESSIONS and the names written out in full in the tests.
constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* SESSIONS = "quarlo_65_temporal_order_sessions.csv";

// A value is found by position, since keys[i] names items[i]. A missing key fails the test without
// ending it, and the static empty node gives the returned reference something to refer to. A found
// value lies inside the object passed in, so that object must outlive every use of the result.
const JsonNode& member(const JsonNode& object, std::string_view key) {
  for (std::size_t i = 0; i < object.keys.size(); ++i) {
    if (object.keys[i] == key) {
      return object.items[i];
    }
  }
  static const JsonNode none;
  ADD_FAILURE() << "no member " << key;
  return none;
}

class OverlayPlayersTest : public OverlayTest {
 public:
  // What the page's players dialog was last handed.
  JsonNode players() {
    // A function that returns a value cannot use ASSERT, so an empty list is noted as a failure
    // and "{}" is read in its place; calling back() on it would be undefined. Text that does not
    // parse also ends as an empty node.
    EXPECT_FALSE(host.players.empty());
    return read_json(host.players.empty() ? "{}" : host.players.back()).value_or(JsonNode{});
  }
  std::vector<std::string> names() {
    // The node is kept in a local because the loop below walks a reference into it; a temporary
    // would be gone before the first player is read.
    const JsonNode shown = players();
    std::vector<std::string> names;
    for (const JsonNode& player : member(shown, "players").items) {
      // Players taken off the list are still handed to the page, with a flag. The "-" puts that
      // flag into the name, so that one comparison covers names, order and removal: a removed 박철수
      // reads "박철수-".
      names.push_back(member(player, "name").text + (member(player, "removed").boolean ? "-" : ""));
    }
    return names;
  }
  // A text of what the dialog was last handed.
  std::string shown(std::string_view key) { return member(players(), key).text; }
  std::string asked() { return shown("asked"); }
  std::string message() { return shown("message"); }
  // Two players on the list before the game starts, the second with high contrast on.
  void two_players() {
    // The roster works on the same directory as the game under test and leaves its result in files
    // there, so this has to run before make() for the game to start with both players.
    PlayerRoster roster(GAME, dir.path(), std::nullopt, system_session_file_env());
    roster.load();
    ASSERT_TRUE(roster.rename(FIRST_PLAYER, "김영희"));
    bool kept = false;
    ASSERT_EQ(roster.add("박철수", kept), 2);
    // Player 2 has a directory named by the number, and the settings go there. High contrast is
    // the only switch on, which lets a test tell these settings from the first player's.
    write_file(dir.path() / "players" / "2" / "quarlo_65_temporal_order_settings.txt",
               "high_contrast=on\nsound=off\nread_aloud=off\nshow_answer=off\n");
  }
};

TEST_F(OverlayPlayersTest, TheDialogAddsAndNamesByTheDesktopsRulesIntoItsFiles) {
  make();
  frame();
  EXPECT_EQ(names(), std::vector<std::string>{"지금까지 하신 분"});
  press("players_open");
  press("players_add");
  EXPECT_EQ(asked(), "지금까지 하신 분의 이름을 먼저 적어 주세요") << "the first is named first";
  // The rows run in order against one open dialog, so each depends on those before it. A refused
  // name leaves the same question standing. " 김영희 " is taken without its spaces, which is why the
  // next row, the bare name, is refused as a duplicate. Thirteen Korean syllables are refused with
  // the same words as forbidden characters.
  const struct {
    const char* typed;
    const char* message;  // empty: taken
    const char* asked_next;
  } steps[] = {
      {"players_name:   ", "이름을 한 글자 이상 적어 주세요.",
       "지금까지 하신 분의 이름을 먼저 적어 주세요"},
      {"players_name:김영희<>", "이름에는 한글, 영문, 숫자만 쓸 수 있습니다.",
       "지금까지 하신 분의 이름을 먼저 적어 주세요"},
      {"players_name: 김영희 ", "", "새로 오신 분의 이름을 적어 주세요"},
      {"players_name:김영희", "같은 이름이 이미 있습니다. 다른 이름을 적어 주세요.",
       "새로 오신 분의 이름을 적어 주세요"},
      {"players_name:가나다라마바사아자차카타파", "이름에는 한글, 영문, 숫자만 쓸 수 있습니다.",
       "새로 오신 분의 이름을 적어 주세요"},
      {"players_name:Park 2", "", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    press(step.typed);
    EXPECT_EQ(asked(), step.asked_next);
    // A refusal is checked by its words; for a name that is taken, the question that follows it is
    // the check.
    if (*step.message) {
      EXPECT_EQ(message(), step.message);
    }
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"김영희", "Park 2"}));
  EXPECT_EQ(shown("note"), "새로 추가했습니다.");
  EXPECT_TRUE(member(players(), "shared").boolean);
  // The whole file is compared, so a change to its heading, the order of its lines or its line
  // ends shows here.
  EXPECT_EQ(read_file(dir.path() / "players" / "2" / "quarlo_65_temporal_order_player.txt"),
            "quarlo_65_temporal_order player 1\nname=Park 2\nlisted=yes\n");
  frame();
  // Adding a player does not change whose turn it is: the first player is still the one named. Her
  // suffix comes from her new name, while her folder stays empty because her files lie in the base
  // directory and not under players/.
  EXPECT_EQ(std::get<std::string>(at(payload(), "playerName").value), "김영희 님");
  EXPECT_EQ(shown("suffix"), "_김영희");
  EXPECT_EQ(shown("folder"), "") << "her files stay put";

  // Renaming starts from the present name in the text field, and cancelling must leave the list as
  // it was.
  press("players_rename_2");
  EXPECT_EQ(asked(), "새 이름을 적어 주세요");
  EXPECT_EQ(shown("text"), "Park 2");
  press("players_cancel");
  EXPECT_EQ(asked(), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"김영희", "Park 2"}));
}

TEST_F(OverlayPlayersTest, ReadAloudSaysTheDialogsOwnWordsAndTheSettingsAgainOnceBack) {
  two_players();
  make();
  frame();
  // With two players listed the game opens on the chooser, which has to be left before the menu's
  // dialogs can be opened.
  press("chooser_keep");
  press("settings_open");
  press("players_open");
  // The settings' close arrives only after the players dialog has opened from them.
  press("settings_close");
  press("players_remove_2");
  using Lines = std::vector<std::string>;
  // The spoken lines follow the dialog: its title, each player with the removal said in words,
  // then the note of the last change.
  EXPECT_EQ(screen_words(*game).lines,
            (Lines{"함께 하시는 분", "김영희", "박철수 · 목록에서 뺌",
                   "목록에서 뺐습니다. 기록은 지우지 않고 그대로 둡니다."}));
  press("players_add");
  press("players_name:김영희");
  // While a name is being asked for, only the question and the refusal are read, and the list of
  // players is left out.
  EXPECT_EQ(screen_words(*game).lines,
            (Lines{"새로 오신 분의 이름을 적어 주세요",
                   "같은 이름이 이미 있습니다. 다른 이름을 적어 주세요."}));
  press("players_cancel");
  press("settings_open");
  EXPECT_EQ(screen_words(*game).lines.front(), "설정");
}

TEST_F(OverlayPlayersTest, TwoWordsHandedOverAtOnceAreBothTakenBeforeTheFramesWait) {
  make();
  frame();
  // The game must already be waiting here; otherwise the checks below could not show that the
  // waiting ended because of the words.
  ASSERT_TRUE(game->waits_for_input());
  // The settings dialog closes as the players dialog opens: both words wait together.
  host.actions = {"players_open", "settings_close", "players_add"};
  // One word is taken per frame, so three words need three frames, and the fourth finds none left
  // and goes back to waiting. The question asked at the end shows that the last word, players_add,
  // had its effect too.
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_FALSE(game->waits_for_input()) << "a word taken: the next frame looks for another";
  }
  frame();
  EXPECT_TRUE(game->waits_for_input());
  EXPECT_EQ(asked(), "지금까지 하신 분의 이름을 먼저 적어 주세요");
}

TEST_F(OverlayPlayersTest, TheLastListedStaysAndOneTakenOffComesBack) {
  two_players();
  make();
  frames_until(GameState::CHOOSE_PLAYER);
  press("chooser_keep");
  ASSERT_EQ(game->state, GameState::MENU);
  // The rows share one dialog and build on each other. The same word takes a player off and puts
  // them back, so players_remove_2 stands twice with opposite results. Between the two, player 1
  // is the only one listed, and that is why players_remove_1 is refused.
  const struct {
    const char* word;
    const char* note;
    std::vector<std::string> names;
  } steps[] = {
      {"players_remove_2",
       "목록에서 뺐습니다. 기록은 지우지 않고 그대로 둡니다.",
       {"김영희", "박철수-"}},
      {"players_remove_1", "마지막 한 분은 목록에서 뺄 수 없습니다.", {"김영희", "박철수-"}},
      {"players_remove_2", "목록에 다시 넣었습니다.", {"김영희", "박철수"}},
  };
  press("players_open");
  for (const auto& step : steps) {
    SCOPED_TRACE(step.word);
    press(step.word);
    EXPECT_EQ(shown("note"), step.note);
    EXPECT_EQ(names(), step.names);
  }
  EXPECT_TRUE(fs::exists(dir.path() / "players" / "2")) << "a player taken off keeps their files";
}

TEST_F(OverlayPlayersTest, TheChooserHandsThePlayerTheirOwnFilesAndSettingsAtOnce) {
  two_players();
  make();
  frames_until(GameState::CHOOSE_PLAYER);
  const JsonObject chooser = payload();
  EXPECT_TRUE(std::get<bool>(at(chooser, "chooserVisible").value));
  EXPECT_FALSE(std::get<bool>(at(chooser, "menuVisible").value));
  EXPECT_TRUE(std::get<bool>(at(chooser, "blockPointer").value));
  EXPECT_EQ(std::get<std::string>(at(chooser, "chooserTitle").value), "어느 분이 하시겠어요?");
  // The buttons are a reference into the chooser's payload, which is why that payload is held in a
  // local.
  const JsonArray& buttons = std::get<JsonArray>(at(chooser, "chooserPlayers").value);
  ASSERT_EQ(buttons.size(), 2U);
  EXPECT_EQ(std::get<std::string>(buttons[1].value), "2  박철수");

  // The chooser's words count from 0 while its buttons count from 1: chooser_1 is the second
  // button, "2  박철수", who is player 2.
  press("chooser_1");
  ASSERT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(game->player_screens.turns().current(), 2);
  EXPECT_TRUE(game->settings_panel.is_on(Setting::high_contrast)) << "his settings, at once";
  EXPECT_EQ(std::get<std::string>(at(payload(), "playerName").value), "박철수 님");
  EXPECT_EQ(shown("folder"), "players/2/");
  EXPECT_EQ(shown("suffix"), "_박철수");
  press("start");
  play_level();
  press("menu");
  // Two lines are the header and the one game just played.
  EXPECT_EQ(session_lines(dir.path() / "players" / "2" / SESSIONS).size(), 2U);
  EXPECT_FALSE(fs::exists(dir.path() / SESSIONS)) << "nothing in the first player's file";

  // The number on a button is a place in the list, not the player's own: player 2 now stands first
  // as "1  박철수". Keeping the present player therefore has to leave the turn with 2.
  press("players_switch");
  ASSERT_EQ(game->state, GameState::CHOOSE_PLAYER);
  EXPECT_EQ(std::get<std::string>(
                std::get<JsonArray>(at(payload(), "chooserPlayers").value).front().value),
            "1  박철수")
      << "the one who played last first";
  press("chooser_keep");
  EXPECT_EQ(game->state, GameState::MENU);
  EXPECT_EQ(game->player_screens.turns().current(), 2);
}

TEST_F(OverlayPlayersTest, NobodyElseSharingTheCopyShowsNothingOfThePlayers) {
  make();
  frame();
  // The menu's whole payload is kept as text, so that any trace left by the three words shows in
  // the comparison after them.
  const std::string menu = write_json(payload());
  for (const char* word : {"players_switch", "chooser_0", "chooser_keep"}) {
    press(word);
    EXPECT_EQ(game->state, GameState::MENU) << word;
  }
  EXPECT_EQ(write_json(payload()), menu);
  // These keys must be missing altogether; a key present with false or an empty text would fail.
  for (const char* key : {"playerName", "switchLabel", "chooserVisible"}) {
    EXPECT_FALSE(json_find(payload(), key)) << key;
  }
  // The dialog's words are the menu's alone: during a game they change nothing.
  press("start");
  press("players_add");
  press("players_name:김영희");
  EXPECT_EQ(asked(), "");
  EXPECT_EQ(names(), std::vector<std::string>{"지금까지 하신 분"});
  EXPECT_FALSE(fs::exists(dir.path() / "players"));
}

TEST_F(OverlayPlayersTest, EachPlayersRecordsSayWhoseTheyAreWithALineForEveryone) {
  two_players();
  write_file(dir.path() / "players" / "2" / SESSIONS,
             session_header() + session_row("2026-12-18T15:05:00", 4, 0, "completed", GAME, 125));
  PlayerRoster roster(GAME, dir.path(), std::nullopt, system_session_file_env());
  roster.load();
  // The records are written to JSON and read back, so the checks see what a reader of the text
  // gets. The roster is captured by reference, so the removal further down counts in the next
  // call.
  const auto records = [&](int number) {
    return read_json(write_json(player_records_json(roster, number, GAME, 20805)))
        .value_or(JsonNode{});
  };
  const JsonNode second = records(2);
  EXPECT_EQ(member(second, "whose").text, "기록 · 박철수 님");
  EXPECT_EQ(member(second, "rows").items.size(), 1U);
  // The overview has a line for each listed player, whoever's records are shown, and a player with
  // no sessions gets one as well.
  const JsonNode& overview = member(second, "overview");
  ASSERT_EQ(overview.items.size(), 2U);
  EXPECT_EQ(overview.items[0].text, "김영희 님 · 아직 하신 기록이 없습니다");
  // rfind with position 0 matches only at the start, so the rest of the line is left open.
  EXPECT_EQ(overview.items[1].text.rfind("박철수 님 · 마지막 12월 18일", 0), 0U);
  const JsonNode first = records(1);
  EXPECT_EQ(member(first, "whose").text, "기록 · 김영희 님");
  EXPECT_TRUE(member(first, "empty").boolean) << "none of his rows";

  ASSERT_TRUE(roster.set_removed(2, true));
  const JsonNode alone = records(1);
  // Only the names and order of the keys are compared here, not their values.
  EXPECT_EQ(alone.keys, read_json(records_json_text({dir.path() / SESSIONS}, GAME))->keys)
      << "one listed: the records as a copy nobody shares has them";
}

}  // namespace
}  // namespace ramondi::testing
