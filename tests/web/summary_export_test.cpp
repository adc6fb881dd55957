// The printable summary as the host page receives it: the page the desktop writes, made from the
// stored session file for today.
#include "web_overlay/summary_export.h"

#include <gtest/gtest.h>

#include "presentation/summary_figures.h"
#include "presentation/summary_page.h"
#include "support/csv_reader.h"
#include "support/files.h"
#include "support/temp_resource_base.h"

namespace ramondi::testing {
namespace {

TEST(SummaryExport, IsTheDesktopsPageOfTheStoredFileForToday) {
  const TempResourceBase base;
  const std::string today = format_local_date_time(local_now());
  const std::filesystem::path file =
      base.prepare("session_logs/quarlo_65_temporal_order_sessions.csv");
  write_file(file, session_header() + session_row(today, 3, 1) + session_row(today, 5, 3));
  const std::string page = ramondi_summary_html();
  const std::int64_t day = local_day(local_now());
  EXPECT_EQ(page, summary_html(make_summary_figures(
                                   read_session_records({file}, "quarlo_65_temporal_order"), day),
                               LanguageManager()));
  EXPECT_NE(page.find("1일에 걸쳐 2번, 모두 10분 하셨습니다."), std::string::npos);
}

TEST(SummaryExport, NoStoredFileGivesTheEmptyRecordsPage) {
  const TempResourceBase base;
  const std::string page = ramondi_summary_html();
  EXPECT_NE(page.find("아직 기록이 없습니다."), std::string::npos);
  EXPECT_NE(page.find("이 요약은 진단이 아닙니다."), std::string::npos);
}

}  // namespace
}  // namespace ramondi::testing
