// How far each session got and every answer it gave: the session row's levels_cleared and the
// answers file's rows, through the engine, for every way a session ends.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "session_log/answer_log.h"
#include "support/engine_fixture.h"
#include "support/files.h"

namespace ramondi::testing {
namespace {

constexpr const char* SESSIONS = "quarlo_65_temporal_order_sessions.csv";
constexpr const char* ANSWERS = "quarlo_65_temporal_order_answers.csv";
constexpr const char* ANSWERS_HEADER =
    "game,session,session_started_at,answered_at,level,question,kind,events,asked,chosen,right,"
    "correct,response_ms";

// Every program a process of its own, with a name of its own, that is gone once another starts,
// so that a journal left behind is recovered within one test.
class GoneProcessEnv : public SessionFileEnv {
 public:
  // Play::open raises this before it builds a game, so the first program is gone-1 and a reopened
  // one gets a number of its own.
  int programs = 0;  // started so far
  std::string process_identity() override { return "gone-" + std::to_string(programs); }
  // Answering false for every identity makes each earlier program count as ended, which is what
  // lets the next one take over the journal that was left.
  bool process_running(std::string_view /*identity*/) override { return false; }
};

struct Play;
using Script = std::function<void(Play&)>;

// The game under test and the steps a player takes in it.
struct Play {
  TempDir& dir;
  GoneProcessEnv& env;
  std::shared_ptr<std::int64_t> steady;  // microseconds of the game's steady clock
  std::unique_ptr<Game> game;

  // Starts a program on the same directory and the same clock as the one before. A caller that
  // reopens resets `game` first, because the assignment below builds the new Game before it
  // destroys the old one.
  void open() {
    EngineOptions options = test_options(dir.path());
    options.session_file_env = &env;
    // The shared pointer is captured by value, so a reopened game reads on from the time already
    // reached and the clock lives as long as any game that uses it.
    options.steady_clock = [clock = steady] { return *clock; };
    ++env.programs;
    game = std::make_unique<Game>(std::move(options));
  }
  void key(SDL_Keycode code) {
    push_key(code);
    run_frame(*game, false);
  }
  // From a level's study screen, `count` answers, the second of each level wrong; each answer
  // 2.5 s after its question showed.
  void answer(int count) {
    for (int i = 0; i < count; ++i) {
      // This does something only at the first question of a level that shows a study screen; Space
      // is pressed until the question is up, before the clock moves, so no study time enters the
      // response.
      while (game->level_study_active()) {
        key(SDLK_SPACE);
      }
      ASSERT_EQ(game->state, GameState::PLAYING);
      *steady += 2'500'000;
      const int right = correct_option(*game);
      const bool second = game->level_manager->get_level_info().question == 2;
      // The remainder keeps the wrong choice among the four options: with 3 right it picks 0.
      game->_handle_choice(second ? (right + 1) % 4 : right);
      // The last answer stays in its feedback, so a script can leave or be cut off right there;
      // others call finish_feedback themselves.
      if (i + 1 < count) {
        finish_feedback();
      }
    }
  }
  void finish_feedback() {
    while (game->state == GameState::FEEDBACK) {
      run_frame(*game, false);
    }
  }
  // Whole levels from the one shown now, going on from every summary but the last.
  void levels(int count) {
    for (int level = 0; level < count; ++level) {
      // An ASSERT inside answer returns from answer alone, so it is wrapped here to stop the
      // remaining levels as well.
      ASSERT_NO_FATAL_FAILURE(answer(4));
      finish_feedback();
      if (level + 1 < count) {
        ASSERT_EQ(game->state, GameState::LEVEL_COMPLETE);
        key(SDLK_SPACE);
      }
    }
  }
};

// One way for a session to end and what the files must then hold. The answers are counted over the
// whole session, four to a finished level, so two levels and no more give 8.
struct AnswersCase {
  const char* name;
  Script script;
  std::string status;
  int levels_cleared;
  int first_level;  // of the answers, in order
  int answers;
};

class AnswersThroughTheEngine : public ::testing::TestWithParam<AnswersCase> {};

// Plays the script, ends the program, starts another on the same directory and only then reads
// both files. One body therefore serves sessions that were finished and those that only recovery
// can finish.
TEST_P(AnswersThroughTheEngine, TheRowSaysHowManyLevelsWereFinishedAndEveryAnswerHasItsRow) {
  const AnswersCase& c = GetParam();
  TempDir dir;
  GoneProcessEnv env;
  Play play{dir, env, std::make_shared<std::int64_t>(0), nullptr};
  play.open();
  ASSERT_NO_FATAL_FAILURE(c.script(play));
  play.game.reset();
  play.open();  // a journal left behind becomes its row here
  play.game.reset();
  drain_events();

  const std::vector<std::string> sessions = session_lines(dir.path() / SESSIONS);
  // The last program opens and closes without a game being played, so this also checks that merely
  // starting the program writes no row.
  ASSERT_EQ(sessions.size(), 2u) << "the header and the one session's row";
  const std::vector<std::string> row = split_fields(sessions[1]);
  EXPECT_EQ(row[1], c.status);
  EXPECT_EQ(row[6], std::to_string(c.levels_cleared)) << "levels_cleared";

  const std::vector<std::string> lines = session_lines(dir.path() / ANSWERS);
  // This has to be an ASSERT, since the loop below indexes lines[i + 1] for every expected answer.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.answers) + 1);
  EXPECT_EQ(lines[0], ANSWERS_HEADER);
  const std::set<std::string> kinds{"first", "last", "nth", "before", "after"};
  std::set<std::string> sessions_named;
  int right_answers = 0;
  for (int i = 0; i < c.answers; ++i) {
    SCOPED_TRACE(lines[i + 1]);
    const std::vector<std::string> answer = split_fields(lines[i + 1]);
    ASSERT_EQ(answer.size(), 13u);
    EXPECT_EQ(answer[0], "quarlo_65_temporal_order");
    sessions_named.insert(answer[1]);
    EXPECT_EQ(answer[2], row[2]) << "joins the session's row by its started_at";
    EXPECT_EQ(answer[3], "2023-11-14T22:13:20") << "the clock of the test";
    // Four questions to a level: in the session continued from level 7, the last answer has i = 55
    // and belongs to level 7 + 13 = 20.
    EXPECT_EQ(answer[4], std::to_string(c.first_level + i / 4));
    EXPECT_EQ(answer[5], std::to_string(i % 4 + 1));
    EXPECT_TRUE(kinds.count(answer[6]));
    const bool named = answer[6] == "nth" || answer[6] == "before" || answer[6] == "after";
    // The asked column is filled exactly for the kinds nth, before and after, and is empty for
    // first and last.
    EXPECT_EQ(answer[8].empty(), !named);
    EXPECT_GE(std::stoi(answer[7]), 4);
    EXPECT_EQ(answer[11], answer[9] == answer[10] ? "1" : "0");
    // This mirrors Play::answer, which gets question 2 wrong: i % 4 == 1 is that question, counted
    // from 0.
    EXPECT_EQ(answer[11], i % 4 == 1 ? "0" : "1") << "the second answer of a level was wrong";
    // The steady clock moved 2'500'000 microseconds between question and choice, which is 2500 in
    // milliseconds.
    EXPECT_EQ(answer[12], "2500") << "from the question shown, its study screen not counted";
    right_answers += answer[11] == "1";
  }
  EXPECT_EQ(sessions_named.size(), 1u) << "one session's own name";
  EXPECT_FALSE(sessions_named.begin()->empty());
  // With one wrong answer in each level, the 80 answers of a whole game give 60 here and 20 in the
  // next column.
  EXPECT_EQ(row[7], std::to_string(right_answers)) << "the rows agree with correct_actions";
  EXPECT_EQ(row[8], std::to_string(c.answers - right_answers)) << "and with wrong_actions";
}

// The case names become part of the test names, so they have to be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswersThroughTheEngine,
    ::testing::Values(AnswersCase{"left_during_level_1",
                                  [](Play& p) {
                                    p.key(SDLK_SPACE);
                                    p.answer(2);
                                    p.finish_feedback();
                                    // Escape comes at the third question, so two answers are kept
                                    // while no level counts as cleared.
                                    p.key(SDLK_ESCAPE);
                                  },
                                  "stopped", 0, 1, 2},
                      AnswersCase{"left_at_a_level_summary",
                                  [](Play& p) {
                                    p.key(SDLK_SPACE);
                                    p.levels(2);
                                    ASSERT_EQ(p.game->state, GameState::LEVEL_COMPLETE);
                                    p.key(SDLK_ESCAPE);
                                  },
                                  "stopped", 2, 1, 8},
                      AnswersCase{"a_whole_game",
                                  [](Play& p) {
                                    p.key(SDLK_SPACE);
                                    p.levels(20);
                                    ASSERT_EQ(p.game->state, GameState::GAME_COMPLETE);
                                  },
                                  "completed", 20, 1, 80},
                      AnswersCase{"continued_from_level_7",
                                  [](Play& p) {
                                    // The level is kept by one program and read by the next, so C
                                    // has to find it in the directory. Levels 7 to 20 are 14
                                    // levels and 56 answers; levels_cleared counts those of this
                                    // session, not the level reached.
                                    p.game->continuing.keep(7);
                                    p.game.reset();
                                    p.open();
                                    p.key(SDLK_c);
                                    p.levels(14);
                                    ASSERT_EQ(p.game->state, GameState::GAME_COMPLETE);
                                  },
                                  "completed", 14, 7, 56},
                      AnswersCase{"killed_mid_level_and_recovered",
                                  [](Play& p) {
                                    p.key(SDLK_SPACE);
                                    p.levels(1);
                                    // Goes on from the summary of level 1. The two answers in
                                    // level 2 make 4 + 2 = 6 rows, the last of them given just
                                    // before the program ends, with its feedback still showing.
                                    p.key(SDLK_SPACE);
                                    p.answer(2);
                                    // The program is gone without a word: nothing finishes its
                                    // session.
                                  },
                                  "stopped", 1, 1, 6},
                      AnswersCase{"escape_during_the_feedback_of_a_levels_last_answer",
                                  [](Play& p) {
                                    p.key(SDLK_SPACE);
                                    p.answer(4);
                                    ASSERT_EQ(p.game->state, GameState::FEEDBACK);
                                    // The level counts as cleared from its fourth answer on,
                                    // although its summary was never shown.
                                    p.key(SDLK_ESCAPE);
                                  },
                                  "stopped", 1, 1, 4}),
    [](const ::testing::TestParamInfo<AnswersCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ramondi::testing
