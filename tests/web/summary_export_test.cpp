// The printable summary as the host page receives it: the page the desktop writes, made from the
// stored session file and the answers file beside it, for today.
#include "web_overlay/summary_export.h"

#include <gtest/gtest.h>

#include "player_data/player_roster.h"
#include "presentation/summary_figures.h"
#include "presentation/summary_page.h"
#include "support/csv_reader.h"
#include "support/files.h"
#include "support/temp_resource_base.h"

namespace ramondi::testing {
namespace {

TEST(SummaryExport, IsTheDesktopsPageOfTheStoredFileForToday) {
  const TempResourceBase base;
  // The rows carry the present time because the page is made for today; a fixed date would change
  // the figures as the days pass.
  const std::string today = format_local_date_time(local_now());
  const std::filesystem::path file =
      base.prepare("session_logs/quarlo_65_temporal_order_sessions.csv");
  write_file(file, session_header() + session_row(today, 3, 1) + session_row(today, 5, 3));
  // The first session's answers, in the answers file beside the session file.
  std::string answers =
      "game,session,session_started_at,answered_at,level,question,kind,events,asked,chosen,"
      "right,correct,response_ms\r\n";
  // Each text fills the columns from level to correct. "5,2,after,5,3,1,4,0" is level 5, question
  // 2, kind after, 5 events, asked 3, chosen 1, right 4, not correct. The kinds first and last
  // have an empty asked column.
  for (const char* row :
       {"4,1,first,5,,2,2,1", "4,2,last,5,,3,3,1", "5,1,before,5,3,2,2,1", "5,2,after,5,3,1,4,0"}) {
    answers += "quarlo_65_temporal_order,1," + today + "," + today + "," + row + ",2100\r\n";
  }
  write_file(file.parent_path() / "quarlo_65_temporal_order_answers.csv", answers);
  const std::string page = ramondi_summary_html();
  const std::int64_t day = local_day(local_now());
  const LanguageManager lang;
  // The whole page is compared with one built here from the same file, day and language. The
  // searches after it pin down figures that this comparison alone would let change on both sides.
  EXPECT_EQ(page, summary_html(read_summary_figures({file}, "quarlo_65_temporal_order", day, lang),
                               lang));
  EXPECT_NE(page.find("1일에 걸쳐 2번, 모두 10분 하셨습니다."), std::string::npos);
  // The answers lie at levels 4 and 5, which gives both the highest level and the range.
  EXPECT_NE(page.find("가장 높이 가신 단계: 5단계 · 하신 단계: 4~5단계"), std::string::npos);
  // Three kinds stand at 100%, and the page names the first of them; the single wrong answer puts
  // "after" at 0%.
  EXPECT_NE(page.find("가장 잘 맞히신 문제는 ‘처음’(100%), 가장 어려워하신 문제는 ‘바로 뒤’(0%)"),
            std::string::npos);
}

TEST(SummaryExport, NoStoredFileGivesTheEmptyRecordsPage) {
  const TempResourceBase base;
  const std::string page = ramondi_summary_html();
  // With no file there is still a full page, which keeps the sentence that it is no diagnosis.
  EXPECT_NE(page.find("아직 기록이 없습니다."), std::string::npos);
  EXPECT_NE(page.find("이 요약은 진단이 아닙니다."), std::string::npos);
}

TEST(SummaryExport, EachPlayersPageIsOfTheirOwnFilesAndNamesThem) {
  const TempResourceBase base;
  const std::string today = format_local_date_time(local_now());
  // The name x serves only to get at the directory, and the test writes no such file.
  const std::filesystem::path logs = base.prepare("session_logs/x").parent_path();
  // The page functions are given no roster, only a number at most, so the names and the removal
  // made here reach them through the files in this directory.
  PlayerRoster roster("quarlo_65_temporal_order", logs, std::nullopt, system_session_file_env());
  roster.load();
  ASSERT_TRUE(roster.rename(FIRST_PLAYER, "김영희"));
  bool kept = false;
  ASSERT_EQ(roster.add("박철수", kept), 2);
  // Only player 2's directory gets sessions, so any figure on the first player's page would have
  // come from the wrong file.
  write_file(logs / "players" / "2" / "quarlo_65_temporal_order_sessions.csv",
             session_header() + session_row(today, 3, 1) + session_row(today, 5, 3));
  const std::string second = ramondi_player_summary_html(2);
  EXPECT_NE(second.find("박철수 님의 기록"), std::string::npos);
  EXPECT_NE(second.find("1일에 걸쳐 2번, 모두 10분 하셨습니다."), std::string::npos);
  const std::string first = ramondi_player_summary_html(FIRST_PLAYER);
  EXPECT_NE(first.find("김영희 님의 기록"), std::string::npos);
  EXPECT_NE(first.find("아직 기록이 없습니다."), std::string::npos) << "none of his sessions";
  // The removal leaves one player listed, and the page must then equal the unshared one in full,
  // so the heading with the name has to go as well.
  ASSERT_TRUE(roster.set_removed(2, true));
  EXPECT_EQ(ramondi_player_summary_html(FIRST_PLAYER), std::string(ramondi_summary_html()))
      << "alone on the list: the page of a copy nobody shares";
}

}  // namespace
}  // namespace ramondi::testing
