// The one reader of the side files (journal, progress, settings): what a hand edit leaves (a
// byte-order mark, CR LF, a last line without its break) reads as what the game wrote, in each
// of the three formats, and the game still writes them byte for byte as before.
#include "session_log/side_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "player_data/player_settings.h"
#include "player_data/progress_file.h"
#include "session_log/session_journal.h"

namespace ramondi {
namespace {

// Opens the first line of the progress and journal files and is the name their parsers are told to
// expect. The tests below also spell it out in full, so a new value means editing those literals
// too.
constexpr const char* GAME = "quarlo_65_temporal_order";

// Puts a CR before each LF and copies the rest, so "a\nb\n" becomes "a\r\nb\r\n". Text that
// already has CR LF would get a second CR.
std::string crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return out;
}

// Strips the whole run of CR and LF at the end, not a single break, so it also works on what crlf
// returns. The empty check comes first because back() on an empty string is undefined.
std::string without_last_break(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

const std::string BOM = "\xEF\xBB\xBF";

// Each way an editor may save the file the game wrote.
const struct {
  const char* name;
  std::function<std::string(const std::string&)> edit;
} HAND_EDITS[] = {
    {"as written", [](const std::string& t) { return t; }},
    {"CR LF line ends", crlf},
    {"a byte-order mark", [](const std::string& t) { return BOM + t; }},
    {"no last line break", without_last_break},
    {"CR LF without the last break",
     [](const std::string& t) { return without_last_break(crlf(t)); }},
    {"a mark, CR LF and no last break",
     [](const std::string& t) { return BOM + without_last_break(crlf(t)); }},
    {"a lone CR as the last line end",
     [](const std::string& t) { return without_last_break(t) + "\r"; }},
};

// The last answer comes 90 seconds after the start, in step with duration_micros. The counters
// stand in the order in which the written file lists them.
SessionJournal a_journal() {
  SessionJournal journal;
  journal.owner = "4242:77";
  journal.session = "99";
  journal.started_at = {1'700'000'000'000'000};
  journal.last_answer_at = LocalDateTime{1'700'000'090'000'000};
  journal.duration_micros = 90'000'000;
  journal.language = "ko";
  journal.counters = {{"levels_cleared", 1}, {"correct_actions", 5}, {"wrong_actions", 2},
                      {"hints_used", 0},     {"restarts", 0},        {"score", 5}};
  return journal;
}

TEST(SideFileReader, AHandEditedFileReadsAsWrittenInEachFormat) {
  // Neighbouring switches differ, so a value read into the next one's place shows.
  const PlayerSettings settings{{true, false, true, false}};
  const std::string settings_file = player_settings_text(settings);
  const std::string progress_file = progress_text(GAME, 7);
  const std::string journal_file = journal_text(GAME, a_journal());
  for (const auto& edit : HAND_EDITS) {
    SCOPED_TRACE(edit.name);
    EXPECT_EQ(parse_player_settings(edit.edit(settings_file)), settings);
    EXPECT_EQ(parse_progress(edit.edit(progress_file), GAME, 20), 7);
    const std::optional<SessionJournal> journal = parse_journal(edit.edit(journal_file), GAME);
    ASSERT_TRUE(journal);
    // Writing the parsed journal again compares all its written fields at once.
    EXPECT_EQ(journal_text(GAME, *journal), journal_file);
  }
}

TEST(SideFileReader, WhatAHandEditCannotExplainStaysDamaged) {
  const std::string progress_file = progress_text(GAME, 7);
  const std::string journal_file = journal_text(GAME, a_journal());
  // Each case goes one step past an accepted edit. Cutting two characters takes the last digit
  // along with the break and leaves "continue_level=" and "score=" without a value. The journal's
  // first line is 35 bytes long with its break, so offset 40 puts the mark between "owner" and
  // "=". In "journal 1\r\r\n" one CR belongs to the line end and the other is left inside the
  // line.
  const struct {
    const char* name;
    std::string progress, journal;
  } cases[] = {
      {"a mark in the middle", "quarlo_65_temporal_order progress 1\n" + BOM + "continue_level=7\n",
       journal_file.substr(0, 40) + BOM + journal_file.substr(40)},
      {"two marks", BOM + BOM + progress_file, BOM + BOM + journal_file},
      {"torn in its last value", progress_file.substr(0, progress_file.size() - 2),
       journal_file.substr(0, journal_file.size() - 2)},
      {"a blank line", progress_file + "\n", journal_file + "\n"},
      {"a CR inside a line", "quarlo_65_temporal_order progress 1\ncontinue\r_level=7\n",
       "quarlo_65_temporal_order journal 1\r\r\n" +
           journal_file.substr(journal_file.find('\n') + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parse_progress(c.progress, GAME, 20), std::nullopt);
    EXPECT_FALSE(parse_journal(c.journal, GAME));
  }
}

// The expected texts are written out because reading back what was written would not notice a key
// renamed in both writer and reader. Without a level to continue, the progress file is its header
// line alone.
TEST(SideFileReader, TheGameWritesItsFilesAsBefore) {
  EXPECT_EQ(player_settings_text(PlayerSettings{{true, false, false, true}}),
            "high_contrast=on\nsound=off\nread_aloud=off\nshow_answer=on\n");
  EXPECT_EQ(progress_text(GAME, 12), "quarlo_65_temporal_order progress 1\ncontinue_level=12\n");
  EXPECT_EQ(progress_text(GAME, std::nullopt), "quarlo_65_temporal_order progress 1\n");
  EXPECT_EQ(journal_text(GAME, a_journal()),
            "quarlo_65_temporal_order journal 1\nowner=4242:77\nsession=99\n"
            "started_at=1700000000000000\nlast_answer_at=1700000090000000\n"
            "duration_micros=90000000\nlanguage=ko\nlevels_cleared=1\ncorrect_actions=5\n"
            "wrong_actions=2\nhints_used=0\nrestarts=0\nscore=5\n");
  EXPECT_EQ(side_file_name(GAME, "_settings.txt"), "quarlo_65_temporal_order_settings.txt");
}

}  // namespace
}  // namespace ramondi
