// The list of the people sharing one copy and their folders: what a name may be, that a list
// lost, damaged or written by two copies at once is made whole from the folders, and that each
// player's files stay in their own place.
#include "player_data/player_roster.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/faulty_session_env.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace ramondi {
namespace {

namespace fs = std::filesystem;

// Both file names below begin with this name, and so does the header line inside each file. A list
// whose header names another game gives nothing, not even its order.
constexpr const char* GAME = "quarlo_65_temporal_order";
constexpr const char* LIST = "quarlo_65_temporal_order_players.txt";
constexpr const char* NAME_FILE = "quarlo_65_temporal_order_player.txt";

TEST(PlayerNames, ANameIsOneToTwelveHangulLatinDigitOrSpaceCharactersTrimmed) {
  const std::vector<Player> players{{1, "김영희", false}, {2, "박철수", true}};
  // The limit counts characters, not bytes: twelve Hangul syllables take 36 bytes in UTF-8 and
  // still pass, and a thirteenth makes the name unfit. Trimming comes first, so outer spaces
  // neither count nor hide a taken name.
  const struct {
    const char* name;
    std::string typed;
    // 0 stands for somebody not yet listed. A listed number leaves that player's own entry out of
    // the comparison, so 김영희 is free for 1 but taken for 0.
    int number;
    NameProblem problem;
  } cases[] = {
      {"Hangul", "이순자", 0, NameProblem::none},
      {"Latin, digits, a space", "Anna 2", 0, NameProblem::none},
      {"twelve characters", "가나다라마바사아자차카타", 0, NameProblem::none},
      {"thirteen characters", "가나다라마바사아자차카타파", 0, NameProblem::unfit},
      {"spaces around do not count", "  이순자  ", 0, NameProblem::none},
      {"blank", "", 0, NameProblem::blank},
      {"spaces only", "   ", 0, NameProblem::blank},
      {"a listed player's", "김영희", 0, NameProblem::taken},
      {"a removed player's", " 박철수", 0, NameProblem::taken},
      {"one's own name again", "김영희", 1, NameProblem::none},
      {"a jamo alone", "ㄱ", 0, NameProblem::unfit},
      {"a punctuation mark", "a=b", 0, NameProblem::unfit},
      {"a line break", "a\nb", 0, NameProblem::unfit},
      {"broken UTF-8", "\xEA\xB0", 0, NameProblem::unfit},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(name_problem(c.typed, players, c.number), c.problem) << c.name;
  }
  EXPECT_EQ(trimmed_name("  김 영희 "), "김 영희");
}

class PlayerRosters : public ::testing::Test {
 protected:
  // Must stay declared before logs, whose initializer calls dir.path(): members are initialized in
  // declaration order.
  testing::TempDir dir;
  fs::path logs = dir.path() / "session_logs";
  testing::FaultySessionEnv env;

  // Each call builds a new roster and loads it from disk, so checks made through it see what
  // reached the files, not what an earlier object still holds in memory.
  PlayerRoster roster() {
    PlayerRoster made(GAME, logs, std::nullopt, env);
    made.load();
    return made;
  }
  // Keeps the order it is given and does not skip removed players, so comparing the result checks
  // the order as well as the names.
  static std::vector<std::string> names(const std::vector<Player>& players) {
    std::vector<std::string> found;
    for (const Player& player : players) {
      found.push_back(player.name);
    }
    return found;
  }
  // Three players: 1 김영희 and 2 박철수 listed, 3 이순자 taken off, 2 having played last.
  void make_three() {
    PlayerRoster players = roster();
    ASSERT_TRUE(players.rename(1, "김영희"));
    bool kept = false;
    ASSERT_EQ(players.add("박철수", kept), 2);
    ASSERT_EQ(players.add("이순자", kept), 3);
    ASSERT_TRUE(players.set_removed(3, true));
    // Additions go to the end, so without this step player 1 would still come first.
    ASSERT_TRUE(players.chosen(2));
  }
};

TEST_F(PlayerRosters, ACopyNobodySharesHasOneUnnamedPlayerAndNoNewFile) {
  PlayerRoster players = roster();
  EXPECT_EQ(players.players(), (std::vector<Player>{{1, "", false}}));
  players.chosen(1);
  EXPECT_FALSE(fs::exists(logs / LIST));
  EXPECT_FALSE(fs::exists(logs / "players"));
  // Player 1's files lie directly in the log folder, with no players/1; later numbers get
  // players/2, players/3 and so on.
  EXPECT_EQ(players.logger_for(1).log_dir, logs);
}

TEST_F(PlayerRosters, EachPlayerHasTheSameFilesInAFolderOfTheirOwn) {
  make_three();
  EXPECT_EQ(testing::read_file(logs / LIST),
            "quarlo_65_temporal_order players 1\n"
            "player=2 박철수\n"
            "player=1 김영희\n"
            "removed=3 이순자\n");
  // The folder's own file repeats the name and whether the player is listed. The list can be
  // rebuilt only because of this second record.
  EXPECT_EQ(testing::read_file(logs / "players" / "2" / NAME_FILE),
            "quarlo_65_temporal_order player 1\nname=박철수\nlisted=yes\n");
  EXPECT_EQ(testing::read_file(logs / "players" / "3" / NAME_FILE),
            "quarlo_65_temporal_order player 1\nname=이순자\nlisted=no\n");
  EXPECT_EQ(testing::read_file(logs / NAME_FILE),
            "quarlo_65_temporal_order player 1\nname=김영희\nlisted=yes\n");
  EXPECT_EQ(roster().logger_for(2).file_path(),
            logs / "players" / "2" / "quarlo_65_temporal_order_sessions.csv");
  EXPECT_EQ(roster().logger_for(1).file_path(), logs / "quarlo_65_temporal_order_sessions.csv");
}

TEST_F(PlayerRosters, AListLostOrDamagedIsMadeAgainFromTheFoldersEachKeepingItsName) {
  make_three();
  // The folders outlive each case; only the list changes. A readable list decides the order, but a
  // folder's name and removed state win over it: player=3 김영희 puts 3 first, still as 이순자 and still
  // removed. Players the list leaves out follow by number. A torn list gives nothing, so the order
  // is 1, 2, 3.
  const struct {
    const char* name;
    std::string list;  // none: removed
    // In the case with a number twice, the second player=2 and the 02 are skipped, and 9 stays
    // although it has no folder: 2, 9, then 1 and 3. The case after it expects three names, so
    // loading 9 must not leave a folder behind.
    std::vector<std::string> names;
  } cases[] = {
      {"missing", "", {"김영희", "박철수", "이순자"}},
      {"junk", "\x7f\x45LF\x02\x01", {"김영희", "박철수", "이순자"}},
      {"another game's",
       "quarlo_12_other players 1\nplayer=2 박철수\n",
       {"김영희", "박철수", "이순자"}},
      {"torn in a line",
       "quarlo_65_temporal_order players 1\nplayer=2 박철수\nplay",
       {"김영희", "박철수", "이순자"}},
      {"a line of another name",
       "quarlo_65_temporal_order players 1\nplayer=3 김영희\n",
       {"이순자", "김영희", "박철수"}},
      {"a number twice, a bad number, a folder of none",
       "quarlo_65_temporal_order players 1\nplayer=2 박철수\nplayer=2 딴이름\nplayer=02 "
       "영\nplayer=9 없는분\n",
       {"박철수", "없는분", "김영희", "이순자"}},
      {"CR LF and a byte-order mark",
       "\xEF\xBB\xBFquarlo_65_temporal_order players 1\r\nplayer=1 김영희\r\nremoved=3 이순자\r\n",
       {"김영희", "이순자", "박철수"}},
  };
  for (const auto& c : cases) {
    if (c.list.empty()) {
      fs::remove(logs / LIST);
    } else {
      testing::write_file(logs / LIST, c.list);
    }
    // Loading also writes the list again, so the file can be checked below with no other call in
    // between.
    PlayerRoster players = roster();
    EXPECT_EQ(names(players.players()), c.names) << c.name;
    const Player* removed = players.find(3);
    ASSERT_NE(removed, nullptr) << c.name;
    EXPECT_TRUE(removed->removed) << c.name << ": the folder keeps that its player was taken off";
    EXPECT_NE(testing::read_file(logs / LIST).find("removed=3 이순자\n"), std::string::npos)
        << c.name << ": the list is written again whole";
  }
}

TEST_F(PlayerRosters, AFolderThatLostItsNameIsListedUnderItsNumberWithItsFilesKept) {
  make_three();
  fs::remove(logs / LIST);
  // With the list gone and this file torn, neither record of the name is left, so the number has
  // to serve as one.
  testing::write_file(logs / "players" / "2" / NAME_FILE, "torn");
  testing::write_file(logs / "players" / "2" / "quarlo_65_temporal_order_sessions.csv", "rows");
  const PlayerRoster players = roster();
  ASSERT_NE(players.find(2), nullptr);
  EXPECT_EQ(players.find(2)->name, "2");
  EXPECT_EQ(testing::read_file(logs / "players" / "2" / "quarlo_65_temporal_order_sessions.csv"),
            "rows");
}

TEST_F(PlayerRosters, ANameAlreadyUsedOrBlankAddsNobodyAndTheLastListedCannotLeave) {
  make_three();
  PlayerRoster players = roster();
  bool kept = true;
  EXPECT_EQ(players.add(" 박철수 ", kept), std::nullopt);
  EXPECT_EQ(players.add("이순자", kept), std::nullopt) << "a removed player keeps the name";
  EXPECT_EQ(players.add("  ", kept), std::nullopt);
  EXPECT_FALSE(players.rename(1, "박철수"));
  // The removed player still counts here, so three shows that no refused call left an entry
  // behind.
  EXPECT_EQ(players.players().size(), 3U);
  EXPECT_TRUE(players.set_removed(1, true));
  // 3 was already off and 1 has just left, so taking 2 off would leave listed() empty.
  EXPECT_FALSE(players.set_removed(2, true)) << "the last one listed";
  EXPECT_EQ(names(roster().listed()), std::vector<std::string>{"박철수"});
  EXPECT_TRUE(players.set_removed(3, false));
  EXPECT_EQ(names(roster().listed()), (std::vector<std::string>{"박철수", "이순자"}));
}

TEST_F(PlayerRosters, FilesThatTakeEveryoneOffLeaveTheFirstInTheListOn) {
  make_three();
  const struct {
    fs::path folder;
    const char* name;
  } folders[] = {
      {logs, "김영희"}, {logs / "players" / "2", "박철수"}, {logs / "players" / "3", "이순자"}};
  for (const auto& f : folders) {
    // The list itself is untouched and still begins with 2. With all three files saying listed=no,
    // one player must stay on, and it is the list's first, not the lowest number.
    testing::write_file(
        f.folder / NAME_FILE,
        std::string("quarlo_65_temporal_order player 1\nname=") + f.name + "\nlisted=no\n");
  }
  EXPECT_EQ(names(roster().listed()), std::vector<std::string>{"박철수"});
}

TEST_F(PlayerRosters, FiftyPlayersAreAllKeptInTheOrderTheyLastPlayed) {
  PlayerRoster players = roster();
  ASSERT_TRUE(players.rename(1, "김영희"));
  for (int i = 2; i <= 50; ++i) {
    bool kept = false;
    ASSERT_EQ(players.add("분 " + std::to_string(i), kept), i);
    ASSERT_TRUE(kept);
  }
  // 17 moves to the front and the others keep their order: 17, 1, 2 and on to 50. Hence 1 is at
  // index 1 and 50 at index 49.
  players.chosen(17);
  const std::vector<Player> read = roster().players();
  ASSERT_EQ(read.size(), 50U);
  EXPECT_EQ(read[0].name, "분 17");
  EXPECT_EQ(read[1].name, "김영희");
  EXPECT_EQ(read[49].name, "분 50");
}

TEST_F(PlayerRosters, TwoCopiesAddingAtOnceLoseNoAddition) {
  make_three();
  constexpr int COPIES = 2, EACH = 10;
  std::vector<std::thread> copies;
  for (int copy = 0; copy < COPIES; ++copy) {
    // copy is captured by value because the loop changes it while the thread runs. Each thread has
    // its own roster, so the two meet only in the files.
    copies.emplace_back([this, copy] {
      // load() is not called here, so add itself must take in the players already on disk, or it
      // would hand out numbers in use.
      PlayerRoster players(GAME, logs, std::nullopt, system_session_file_env());
      for (int i = 0; i < EACH; ++i) {
        bool kept = false;
        // Names differ by copy and index, such as 분0 3 and 분1 3, so no addition is refused as a
        // duplicate.
        players.add("분" + std::to_string(copy) + " " + std::to_string(i), kept);
      }
    });
  }
  for (std::thread& copy : copies) {
    copy.join();
  }
  const std::vector<Player> read = roster().players();
  EXPECT_EQ(read.size(), 3U + COPIES * EACH);
  std::vector<int> numbers;
  for (const Player& player : read) {
    numbers.push_back(player.number);
  }
  // Sorting puts equal numbers side by side, which adjacent_find needs; reaching the end means no
  // number was given twice.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end())
      << "each has a folder of their own";
}

TEST_F(PlayerRosters, AFolderPlaceThatRefusesFilesFallsBackAsTheFirstPlayersDoes) {
  const fs::path fallback = dir.path() / "user-data";
  env.fault = testing::FaultySessionEnv::Fault::refuse_files;
  // Only logs refuses files; the fallback lies beside it and still takes them, so the change
  // counts as kept.
  env.faulty_dir = logs;
  PlayerRoster players(GAME, logs, fallback, env);
  players.load();
  ASSERT_TRUE(players.rename(1, "김영희"));
  bool kept = false;
  ASSERT_EQ(players.add("박철수", kept), 2);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(fs::exists(fallback / LIST));
  EXPECT_TRUE(fs::exists(fallback / "players" / "2" / NAME_FILE));
  EXPECT_EQ(players.logger_for(2).fallback_dir(), fallback / "players" / "2")
      << "the player's rows and side files fall back to their own folder there";
  PlayerRoster again(GAME, logs, fallback, env);
  again.load();
  EXPECT_EQ(names(again.players()), (std::vector<std::string>{"김영희", "박철수"}));
}

TEST_F(PlayerRosters, NoPlaceForTheFilesKeepsTheChangeForThisRunAlone) {
  env.fault = testing::FaultySessionEnv::Fault::refuse_files;
  // The fault covers the parent of logs and there is no fallback, so nothing can be written.
  env.faulty_dir = dir.path();
  PlayerRoster players(GAME, logs, std::nullopt, env);
  players.load();
  // Starts true so that the false below can only come from add.
  bool kept = true;
  EXPECT_EQ(players.add("박철수", kept), 2);
  EXPECT_FALSE(kept);
  EXPECT_EQ(names(players.players()), (std::vector<std::string>{"", "박철수"}));
}

}  // namespace
}  // namespace ramondi
