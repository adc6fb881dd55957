#include "web_overlay/records_export.h"

#include <exception>
#include <limits>

#include "engine/game.h"
#include "engine/player_turns.h"
#include "platform/platform_utils.h"
#include "presentation/records_overview.h"
#include "session_log/side_file.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define RAMONDI_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define RAMONDI_EXPORT
#endif

namespace ramondi {

namespace {

JsonArray cells_json(const std::vector<RecordsCell>& cells) {
  JsonArray items;
  for (const RecordsCell& cell : cells) {
    items.emplace_back(JsonObject{{"name", cell.name}, {"value", cell.value}});
  }
  return items;
}

}  // namespace

JsonObject records_json(const RecordsView& view, const LanguageManager& lang) {
  JsonArray days;
  for (const RecordsChartDay& day : view.days) {
    days.emplace_back(JsonObject{{"share", day.share},
                                 {"percent", day.percent},
                                 {"number", day.number},
                                 {"date", day.date},
                                 {"dayLabel", day.day_label},
                                 {"monthLabel", day.month_label},
                                 {"yearLabel", day.year_label},
                                 {"right", day.correct},
                                 {"wrong", day.wrong}});
  }
  JsonArray rows;
  for (const RecordsRow& row : view.rows) {
    rows.emplace_back(JsonObject{{"when", row.when},
                                 {"minutes", row.minutes},
                                 {"right", row.right},
                                 {"wrong", row.wrong},
                                 {"levels", row.levels},
                                 {"result", row.result},
                                 {"completed", row.completed},
                                 {"noAnswers", row.no_answers}});
  }
  JsonObject columns;
  for (const auto& [name, key] : {std::pair{"date", "records_column_date"},
                                  {"share", "records_column_share"},
                                  {"right", "records_column_right"},
                                  {"wrong", "records_column_wrong"},
                                  {"when", "records_column_when"},
                                  {"minutes", "records_column_minutes"},
                                  {"levels", "records_column_levels"},
                                  {"result", "records_column_result"}}) {
    columns.push_back({name, lang.get_text(key)});
  }
  return {{"title", view.title},
          {"chartTitle", view.chart_title},
          {"totals", view.totals},
          {"latestTitle", view.latest_title},
          {"notice", view.notice},
          {"empty", view.empty},
          {"close", lang.get_text("records_close")},
          {"summaryOpen", lang.get_text("summary_open_web")},
          {"tableCaption", lang.get_text("records_table_caption")},
          {"columns", std::move(columns)},
          {"days", std::move(days)},
          {"rows", std::move(rows)},
          {"previousPage", view.previous_page},
          {"nextPage", view.next_page},
          {"pagePattern", lang.get_text(view.partial ? "records_page_recent" : "records_page")},
          {"byWeek", view.by_week},
          {"kindsTitle", view.kinds_title},
          {"kinds", cells_json(view.kinds)},
          {"weeksTitle", view.weeks_title},
          {"weeks", cells_json(view.weeks)},
          {"kindsEmpty", view.kinds_empty}};
}

std::string records_json_text(const std::vector<std::filesystem::path>& files,
                              std::string_view game_key) {
  return write_json(records_json_object(files, game_key));
}

JsonObject records_json_object(const std::vector<std::filesystem::path>& files,
                               std::string_view game_key) {
  const LanguageManager lang;
  try {
    // The answers lie beside each session file, under the answers file's name.
    std::vector<std::filesystem::path> answer_files;
    for (const std::filesystem::path& file : files) {
      answer_files.push_back(file.parent_path() /
                             (std::string(game_key) + std::string(ANSWER_FILE_SUFFIX)));
    }
    const AnswerRecords answers =
        read_answer_records(answer_files, game_key, {.today = local_day(local_now())});
    return records_json(make_records_view(read_session_records(files, game_key), lang, 0,
                                          std::numeric_limits<std::size_t>::max(), &answers),
                        lang);
  } catch (const std::exception&) {
    SessionRecords none;
    none.unreadable = true;
    return records_json(make_records_view(none, lang), lang);
  }
}

PlayerRoster page_roster() {
  PlayerRoster roster(std::string(Game::SESSION_NAME), get_resource_path("session_logs"),
                      std::nullopt, system_session_file_env());
  roster.load();
  return roster;
}

JsonObject player_records_json(const PlayerRoster& roster, int number, std::string_view game_key,
                               std::int64_t today) {
  const LanguageManager lang;
  const Player* whose = roster.find(number);
  JsonObject json = records_json_object(
      session_files(roster.logger_for(whose ? number : FIRST_PLAYER)), game_key);
  if (roster.listed().size() < 2 || !whose) {
    return json;
  }
  JsonArray overview;
  for (const Player& player : roster.listed()) {
    const SessionRecords read =
        read_session_records(session_files(roster.logger_for(player.number)), game_key);
    overview.emplace_back(overview_line(player.name, player_overview(read, today), lang));
  }
  const std::string title = lang.get_text("records_title");
  json.push_back({"player", number});
  json.push_back({"whose", fill_text(lang.get_text("records_whose"), {title, whose->name})});
  json.push_back({"overviewTitle", fill_text(lang.get_text("records_everyone"), {title})});
  json.push_back({"overview", std::move(overview)});
  return json;
}

}  // namespace ramondi

extern "C" RAMONDI_EXPORT const char* ramondi_player_records_json(int number) {
  static std::string text;
  try {
    text = ramondi::write_json(
        ramondi::player_records_json(ramondi::page_roster(), number, ramondi::Game::SESSION_NAME,
                                     ramondi::local_day(ramondi::local_now())));
  } catch (const std::exception&) {
    text = "{}";  // the page shows its own line for a reply it cannot use
  }
  return text.c_str();
}

extern "C" RAMONDI_EXPORT const char* ramondi_records_json() {
  // The first player's files are the copy's own while nobody else shares it.
  return ramondi_player_records_json(ramondi::FIRST_PLAYER);
}
