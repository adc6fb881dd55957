// What the records screen shows and how it moves: the session files read each time it opens
// (beside the frame loop on the desktop), its pages, the chart's panel, its folder and printable
// summary, whose records they are while several share the copy; and the menu's line about
// today's answers. The engine owns one, opens the screen and draws it through it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "content/constants.h"
#include "content/language.h"
#include "engine/player_turns.h"
#include "engine/print_summary.h"
#include "engine/records_folder.h"
#include "engine/records_loader.h"
#include "platform/folder_url.h"
#include "platform/font.h"
#include "platform/platform_utils.h"
#include "platform/speech.h"
#include "presentation/ui.h"
#include "session_log/answer_records.h"
#include "session_log/session_records.h"
#include "session_log/shared_session_logger.h"

namespace ramondi {

// The parts of the engine the records read, given at the start; each must outlive the records.
struct RecordsSources {
  const LanguageManager& lang;
  const ScreenMetrics& metrics;  // where the screen's buttons lie
  SessionLogger& logger;         // the one playing: the game's key, and where summaries go
  const PlayerTurns& turns;      // who shares the copy and who plays
  const LocalClock& clock;       // what "today" is
};

// How the records behave in this build.
struct RecordsBuild {
  bool desktop = true;  // a thread for the reads, the folder, the summary and the players' keys
  OpenUrl open_url = sdl_open_url;  // where the folder and the summary hand their URLs
  // How long opening waits for the read before the reading line shows.
  std::chrono::milliseconds wait = RECORDS_WAIT;
};

class RecordsShown {
 public:
  RecordsShown(RecordsSources sources, RecordsBuild build);

  // The session files the records read: the one playing's own and its fallback's, as set when
  // that player's files were taken.
  void take_files(std::vector<std::filesystem::path> files) { files_ = std::move(files); }
  const std::vector<std::filesystem::path>& files() const { return files_; }

  // Starts reading the files afresh for the one playing, from the newest session on, waiting a
  // short while for them; true when their figures came in that while.
  bool open();
  // The figures of a read that has ended, once, waiting up to `wait`; true when they came.
  bool take(std::chrono::milliseconds wait = {});
  // Shows the figures of `read`, as a read that ended does.
  void show(RecordsRead read);
  bool reading() const { return loader_.reading(); }

  // The records screen's keys: O and Y on the desktop (the folder, the summary), Tab (the
  // chart's panel), Up, Down, PageUp and PageDown (the sessions' page), Left and Right (the
  // player before or after); false for a key it leaves to the engine's table. A summary's line
  // is said on `speech` (null: read-aloud is off).
  bool key(SDL_Keycode key, Speech* speech);
  // A press on the page, folder, summary, panel or players' buttons, sized by `small`; false
  // when it hit none of them.
  bool press(PointerPos pointer, const Font& small, Speech* speech);
  // Moves the page by `rows` sessions (below 0: toward the newest), within the list.
  void scroll(int rows);

  // Reads the latest days with answers afresh, for the menu.
  void refresh_today();
  // The menu's line about today's answers; empty when there are none today.
  std::string today_line() const;

  void draw(const UIRenderer& ui, const Palette& palette) const;

  const SessionRecords& sessions() const { return sessions_; }
  const AnswerRecords& answers() const { return answers_; }
  int first_row() const { return first_row_; }  // the newest session the page shows
  bool by_kind() const { return by_kind_; }     // the chart's panel shows the answers' tables
  // Whose records show while several share the copy; 0: everyone's, a line each.
  int player() const { return player_; }
  const std::vector<std::string>& overview() const { return overview_; }
  // Whose records are shown, while several share the copy.
  std::optional<std::string> player_name() const;
  const PrintSummary& print_summary() const { return print_summary_; }
  const RecordsFolder& folder() const { return folder_; }
  RecordsLoader& loader() { return loader_; }

 private:
  // The records of the player before or after (after the last: everyone's, a line each).
  void switch_player(int step);
  bool player_press(PointerPos pointer, const Font& small);
  // The session files of the player whose records are shown (everyone's lines: the one playing).
  std::vector<std::filesystem::path> files_shown() const;
  // The answers files beside `files`.
  std::vector<std::filesystem::path> answer_files(
      const std::vector<std::filesystem::path>& files) const;
  void make_print_summary(Speech* speech);
  std::int64_t today() const { return local_day(sources_.clock()); }

  RecordsSources sources_;
  bool desktop_;
  std::chrono::milliseconds wait_;
  std::vector<std::filesystem::path> files_;
  SessionRecords sessions_;
  AnswerRecords answers_;  // the answers files, read with the session files
  int first_row_ = 0;
  bool by_kind_ = false;
  PrintSummary print_summary_;  // the printable page (Y)
  RecordsFolder folder_;        // the folder the rows come from (desktop)
  RecordsLoader loader_;        // reads them beside the frame loop (desktop)
  int player_ = FIRST_PLAYER;
  std::vector<std::string> overview_;
  // The latest days with answers in the session files, for the menu's line about today.
  std::vector<DayShare> recent_days_;
};

}  // namespace ramondi
