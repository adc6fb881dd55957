// The records as the host page receives them: JSON that a strict reader takes, carrying the
// same texts as the desktop screen.
#include "web_overlay/records_export.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/files.h"
#include "support/json_reader.h"
#include "support/temp_resource_base.h"

namespace ramondi::testing {
namespace {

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

std::string row(const char* started, int right, int wrong, const char* status) {
  return session_row(started, right, wrong, status, "quarlo_65_temporal_order", 125);
}

TEST(RecordsExport, SessionsOnTwoDaysAsTheStoredFileHoldsThem) {
  const TempResourceBase base;
  write_file(base.prepare("session_logs/quarlo_65_temporal_order_sessions.csv"),
             session_header() + row("2026-12-17T09:30:00", 3, 1, "stopped") + "torn,row\r\n" +
                 row("2026-12-18T15:05:00", 4, 0, "completed") +
                 row("2026-12-18T16:00:00", 0, 0, "stopped"));
  const std::optional<JsonNode> json = read_json(ramondi_records_json());
  ASSERT_TRUE(json);
  EXPECT_EQ(json->keys,
            (std::vector<std::string>{
                "title",        "chartTitle",  "totals",       "latestTitle", "notice",     "empty",
                "close",        "summaryOpen", "tableCaption", "columns",     "days",       "rows",
                "previousPage", "nextPage",    "pagePattern",  "byWeek",      "kindsTitle", "kinds",
                "weeksTitle",   "weeks",       "kindsEmpty"}));
  EXPECT_EQ(member(*json, "title").text, "기록");
  EXPECT_EQ(member(*json, "summaryOpen").text, "인쇄용 요약");
  EXPECT_EQ(member(*json, "totals").text,
            "답하신 2번 · 모두 3번 · 하신 날 2일 · 문제 8개 · 맞힌 비율 88%");
  EXPECT_EQ(member(*json, "notice").text, "기록 1개는 읽지 못해 빼고 보여 드립니다.");
  EXPECT_FALSE(member(*json, "empty").boolean);
  EXPECT_EQ(member(member(*json, "columns"), "share").text, "맞힌 비율");

  const JsonNode& days = member(*json, "days");
  ASSERT_EQ(days.items.size(), 2u);
  EXPECT_EQ(member(days.items[0], "share").number, "0.75");
  EXPECT_EQ(member(days.items[0], "percent").text, "75%");
  EXPECT_EQ(member(days.items[0], "date").text, "2026년 12월 17일");
  EXPECT_EQ(member(days.items[1], "dayLabel").text, "18일");
  EXPECT_EQ(member(days.items[1], "right").number, "4");

  // Every session, newest first; the page pages them with the program's texts.
  const JsonNode& all = member(*json, "rows");
  ASSERT_EQ(all.items.size(), 3u);
  EXPECT_EQ(member(all.items[0], "right").text, "답하지 않음");
  EXPECT_EQ(member(all.items[0], "wrong").text, "");
  EXPECT_TRUE(member(all.items[0], "noAnswers").boolean);
  const JsonNode* rows = &all.items[1];
  EXPECT_EQ(member(rows[0], "when").text, "2026년 12월 18일 오후 3시 5분");
  EXPECT_EQ(member(rows[0], "minutes").text, "2분");
  EXPECT_EQ(member(rows[0], "result").text, "마침");
  EXPECT_FALSE(member(rows[0], "noAnswers").boolean);
  EXPECT_EQ(member(rows[1], "result").text, "멈춤");
  EXPECT_EQ(member(rows[1], "wrong").text, "틀림 1");
  EXPECT_EQ(member(*json, "pagePattern").text, "{}~{}번째 / 모두 {}번");
  EXPECT_EQ(member(*json, "nextPage").text, "다음 쪽");
}

TEST(RecordsExport, NoFileGivesTheEmptyStateAndTheFileIsLeftAlone) {
  const TempResourceBase base;
  const std::optional<JsonNode> json = read_json(ramondi_records_json());
  ASSERT_TRUE(json);
  EXPECT_TRUE(member(*json, "empty").boolean);
  EXPECT_EQ(member(*json, "notice").text,
            "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 나옵니다.");
  EXPECT_TRUE(member(*json, "days").items.empty());
  EXPECT_FALSE(std::filesystem::exists(base.dir() / "session_logs"));
}

}  // namespace
}  // namespace ramondi::testing
