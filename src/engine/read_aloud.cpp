/*
 * Turns the game's state into lines to speak, and speaks them when the screen or the focus
 * changes. screen_words() finds the shown state in a table of functions, each of which builds that
 * screen's lines, and adds the focused option or toggle. ReadAloud::follow() compares the moment
 * it is given with the last one spoken for: a new screen is read whole, a change on the same
 * screen gives the focused line alone. The words are asked for through a callback, so a frame in
 * which nothing changed builds no text.
 */
#include "engine/read_aloud.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/choice_engine.h"
#include "presentation/records_view.h"
#include "presentation/settings_screen.h"

namespace ramondi {

namespace {

// The guide is read from its start, this many lines, and the rest left to the eyes.
constexpr int GUIDE_LINES_SPOKEN = 5;

using Lines = std::vector<std::string>;

std::string text(const ChoiceGame& game, std::string_view key) {
  return game.language_manager.get_text(key);
}

// "이번 단계 점수 4점 가운데 3점": a slash is not read as a reader means it.
std::string spoken_score(const ChoiceGame& game, std::string_view label_key, int score,
                         int questions) {
  // The number of questions fills the first place and the score the second, the order in which the
  // sentence is spoken: 3 right of 4 is read as 4 and then 3.
  return fill_text(text(game, "spoken_score"),
                   {text(game, label_key), std::to_string(questions), std::to_string(score)});
}

Lines menu_words(const ChoiceGame& game) {
  // An empty string means that there is no level to continue, and picks the plain start line
  // below.
  const std::string level =
      game.continuing.offered() ? std::to_string(*game.continuing.level()) : "";
  if constexpr (IS_WEB_PLATFORM) {
    return {game.language_manager.get_title(),
            level.empty() ? text(game, "web_menu_start")
                          : fill_text(text(game, "web_menu_continue"), {level})};
  }
  return {game.language_manager.get_title(),
          level.empty() ? text(game, "press_space")
                        : fill_text(text(game, "menu_continue_press"), {level})};
}

Lines playing_words(const ChoiceGame& game) {
  // The order of the tests matters: a level's study screen comes before its trial, and a trial's
  // own study phase before its options.
  if (game.level_study_active()) {
    const StudyScreen& study = game.study_screens[static_cast<std::size_t>(game.study_index)];
    Lines lines{study.title};
    lines.insert(lines.end(), study.lines.begin(), study.lines.end());
    lines.push_back(text(game, ChoiceGame::_study_hint_key()));
    return lines;
  }
  if (!game.level_manager->current_trial) {
    // Without a trial there is nothing to read, and the dereference below needs one.
    return {};
  }
  const Trial& trial = *game.level_manager->current_trial;
  Lines lines{trial.prompt};
  // The options are left out while the study text shows; they are read once the phase has ended.
  if (game.study_phase) {
    lines.push_back(trial.study_text);
    return lines;
  }
  for (std::size_t i = 0; i < trial.options.size(); ++i) {
    lines.push_back(spoken_option(game, static_cast<int>(i)));
  }
  return lines;
}

Lines feedback_words(const ChoiceGame& game) {
  Lines lines{game.feedback_text};
  // right_answer_shown holds the option's index, counted from 0, and is empty when the answer is
  // not shown.
  if (game.right_answer_shown) {
    const Trial& trial = game.level_manager->get_current_trial();
    lines.push_back(fill_text(text(game, "spoken_right_answer"),
                              {trial.options[static_cast<std::size_t>(*game.right_answer_shown)]}));
  }
  if (game.feedback_pace.waits_for_press()) {
    lines.push_back(text(game, "feedback_press_on"));
  }
  return lines;
}

Lines level_complete_words(const ChoiceGame& game) {
  const LevelInfo info = game.level_manager->get_level_info();
  // As with the score, the whole comes first: the total of levels is passed before the level just
  // finished.
  Lines lines{text(game, IS_WEB_PLATFORM ? "level_complete_title" : "complete"),
              spoken_score(game, "level_score", info.score, info.total_questions),
              fill_text(text(game, "spoken_progress"),
                        {std::to_string(game.level_manager->get_total_levels()),
                         std::to_string(info.level)})};
  if constexpr (IS_WEB_PLATFORM) {
    lines.push_back(
        text(game, on_touch_screen() ? "level_complete_body_touch" : "level_complete_body"));
  } else {
    lines.push_back(text(game, "next_level"));
    lines.push_back(text(game, "spoken_level_leave"));
  }
  return lines;
}

Lines game_complete_words(const ChoiceGame& game) {
  return {text(game, IS_WEB_PLATFORM ? "game_complete_title" : "all_complete"),
          spoken_score(game, "total_score", game.total_score, game.total_trials),
          text(game, IS_WEB_PLATFORM ? "game_complete_body" : "menu")};
}

Lines guide_words(const ChoiceGame& game) {
  Lines lines{text(game, "license_title")};
  for (std::string line : split_guide_lines(game.language_manager.get_guide_text())) {
    // The title is already in `lines`, so the limit is passed at six entries: the title and five
    // guide lines. Blank lines are not added and so do not use up the count.
    if (static_cast<int>(lines.size()) > GUIDE_LINES_SPOKEN) {
      break;
    }
    // The list mark is for the eye. A line holding nothing else becomes empty here and is dropped
    // by the next test.
    if (line.starts_with("- ")) {
      line.erase(0, 2);
    }
    if (!line.empty()) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

Lines records_words(const ChoiceGame& game) {
  // Tested first, so that no totals or notice of missing records are spoken while the read is
  // still running.
  if (game.records.reading()) {
    return {text(game, "records_title"), text(game, "records_reading")};
  }
  const RecordsView view = make_records_view(game.records.sessions(), game.language_manager);
  // Player 0 stands for everyone together, not for one person.
  if (game.records.player() == 0) {
    // Everyone's lines, a player each.
    Lines lines{fill_text(text(game, "records_everyone"), {view.title})};
    lines.insert(lines.end(), game.records.overview().begin(), game.records.overview().end());
    return lines;
  }
  if (const std::optional<std::string> name = game.records.player_name()) {
    return {fill_text(text(game, "records_whose"), {view.title, *name}),
            view.empty ? view.notice : view.totals};
  }
  return {view.title, view.empty ? view.notice : view.totals};
}

// "1 고대비 화면, 꺼짐" as the desktop's screen numbers it; the browser's switches by their names.
// The desktop's item after the toggles opens who shares the copy.
std::string toggle_words(const ChoiceGame& game, int index) {
  const SettingsView view = game.settings_panel.view();
  // The focus can stand one place past the last toggle, on the desktop's players item; this test
  // also keeps the index below within view.toggles.
  if (index >= static_cast<int>(view.toggles.size())) {
    return IS_WEB_PLATFORM ? std::string() : view.players;
  }
  // The spoken number counts from 1, so index 0 is read as "1 ".
  return (IS_WEB_PLATFORM ? "" : std::to_string(index + 1) + " ") +
         setting_name(game.language_manager, static_cast<Setting>(index)) + ", " +
         view.toggles[static_cast<std::size_t>(index)].state;
}

Lines settings_words(const ChoiceGame& game) {
  Lines lines{game.settings_panel.view().title};
  for (int i = 0; i < static_cast<int>(SETTING_COUNT); ++i) {
    lines.push_back(toggle_words(game, i));
  }
  return lines;
}

// The browser's chooser is the page's, with the same title and names; its players' list and the
// name's field are dialogs of the page over the menu.
Lines chooser_words(const ChoiceGame& game) {
  const ChooserView view = game.player_screens.chooser_view();
  Lines lines{view.title};
  lines.insert(lines.end(), view.names.begin(), view.names.end());
  return lines;
}

Lines players_words(const ChoiceGame& game) {
  // The dialog belongs to the page, so its lines come from the game's copy of them rather than
  // from a view built here.
  if constexpr (IS_WEB_PLATFORM) {
    return game.page_dialog_lines;
  }
  return {game.player_screens.players_view().title};
}

Lines name_words(const ChoiceGame& game) {
  if constexpr (IS_WEB_PLATFORM) {
    return {};
  }
  return {game.player_screens.name_view().title};
}

// What each state's screen says, in reading order.
struct StateWords {
  GameState state;
  Lines (*lines)(const ChoiceGame&);
};
// One row for each state. A state without a row leaves ScreenWords::lines empty, so its screen is
// silent; a new state needs its row here to be heard.
constexpr std::array<StateWords, 11> SCREEN_WORDS{{
    {GameState::MENU, menu_words},
    {GameState::PLAYING, playing_words},
    {GameState::FEEDBACK, feedback_words},
    {GameState::LEVEL_COMPLETE, level_complete_words},
    {GameState::GAME_COMPLETE, game_complete_words},
    {GameState::LICENSE, guide_words},
    {GameState::RECORDS, records_words},
    {GameState::SETTINGS, settings_words},
    {GameState::CHOOSE_PLAYER, chooser_words},
    {GameState::PLAYERS, players_words},
    {GameState::PLAYER_NAME, name_words},
}};

}  // namespace

std::string spoken_option(const ChoiceGame& game, int index) {
  const Trial* trial =
      game.level_manager->current_trial ? &*game.level_manager->current_trial : nullptr;
  // The focus index is passed in unchecked by screen_words(), so a missing trial or an index
  // outside the options gives an empty string, which the speaking code skips.
  if (!trial || index < 0 || index >= static_cast<int>(trial->options.size())) {
    return {};
  }
  return fill_text(text(game, "spoken_option"),
                   {std::to_string(index + 1), trial->options[static_cast<std::size_t>(index)]});
}

GameState spoken_screen(const ChoiceGame& game) {
  // A page dialog lies over the menu while the game's own state stays MENU, so the dialog's state
  // is the one whose words are read.
  return IS_WEB_PLATFORM && game.state == GameState::MENU && game.page_dialog ? *game.page_dialog
                                                                              : game.state;
}

ScreenWords screen_words(const ChoiceGame& game) {
  ScreenWords words;
  const GameState shown = spoken_screen(game);
  for (const StateWords& entry : SCREEN_WORDS) {
    if (entry.state == shown) {
      words.lines = entry.lines(game);
    }
  }
  // Options can be focused only while a question is open, not during either kind of study.
  const bool answering =
      game.state == GameState::PLAYING && !game.study_phase && !game.level_study_active();
  // The browser's menu carries the settings switches too, so its focused line is a toggle's.
  if (game.state == GameState::SETTINGS || (IS_WEB_PLATFORM && game.state == GameState::MENU)) {
    words.focused = toggle_words(game, game.settings_panel.focus_index);
  } else if (answering) {
    words.focused = spoken_option(game, game.keyboard_focus_index);
  }
  return words;
}

void ReadAloud::follow(const Moment& moment, const Words& words, Speech& speech) {
  // An empty said_for_ equals no moment, so the first call, and the first after forget(), goes on
  // to speak.
  if (said_for_ == moment) {
    return;
  }
  // Must be worked out before said_for_ is overwritten on the next line, or every change would
  // look like one on the same screen.
  const bool same_screen = said_for_ && said_for_->screen == moment.screen;
  said_for_ = moment;
  if (!same_screen) {
    say_again(words, speech);
    return;
  }
  // The stop comes even when the focused line is empty, so that speech about the earlier focus
  // does not run on.
  speech.stop();
  const std::string focused = words().focused;
  if (!focused.empty()) {
    speech.speak(focused);
  }
}

void ReadAloud::say_again(const Words& words, Speech& speech) {
  speech.stop();
  // The loop keeps the returned ScreenWords alive because `lines` is a direct member of it.
  for (const std::string& line : words().lines) {
    if (!line.empty()) {
      speech.speak(line);
    }
  }
}

}  // namespace ramondi
