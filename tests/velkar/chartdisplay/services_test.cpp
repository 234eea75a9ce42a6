// The services the chart display takes from the chart library: neutral
// answers until the library fills the hooks, and a recording fake.
#include <gtest/gtest.h>

#include "chartdisplay_env.h"

namespace {

using ServicesTest = ChartDisplayEnv;

// Records every call and answers as configured.
struct RecordingChartLibrary {
  // Entries are appended as the calls arrive, so comparing the whole vector checks order and count
  // as well as arguments.
  std::vector<std::string> calls;
  int16_t findResult = -1;
  // The hooks capture this, so the object must stay alive and in place for as long as they can be
  // called.
  void Install() {
    auto& h = ChartLibraryServices::H();
    h.FindChartInSet = [this](const std::string& n, ChartListRecord& r, int16_t filter) {
      calls.push_back("FindChartInSet " + n + " " + std::to_string(filter));
      r.title = "Found " + n;
      return findResult;
    };
    h.ListTPNM = [this] { calls.push_back("ListTPNM"); };
    h.GetCorrectionState = [this](const std::string& n) {
      calls.push_back("GetCorrectionState " + n);
      return std::string("This chart needs to be updated");
    };
    h.GetPubDateText = [this] {
      calls.push_back("GetPubDateText");
      return std::string("03/12/2026");
    };
  }
};

TEST_F(ServicesTest, NeutralAnswersWithoutTheLibrary) {
  ChartListRecord r;
  // 0 is the neutral answer; the fake below answers -1, so the two cannot be confused.
  EXPECT_EQ(ChartLibraryServices::FindChartInSet("4000    ", r, 1), 0);
  ChartLibraryServices::ListTPNM();
  EXPECT_EQ(ChartLibraryServices::GetCorrectionState("4000"), "");
  EXPECT_EQ(ChartLibraryServices::GetPubDateText(), "Not available");
  // Both start at 5, so a call that left them alone would give 10 instead of 0.
  int left = 5, top = 5;
  MainWindowServices::MainWindowOrigin(left, top);
  EXPECT_EQ(left + top, 0);
}

TEST_F(ServicesTest, CallsReachTheInstalledLibrary) {
  RecordingChartLibrary fake;
  fake.Install();
  ChartListRecord r;
  EXPECT_EQ(ChartLibraryServices::FindChartInSet("4000    ", r, 4), -1);
  EXPECT_EQ(r.title, "Found 4000    ");
  ChartLibraryServices::ListTPNM();
  EXPECT_EQ(ChartLibraryServices::GetCorrectionState("4000"), "This chart needs to be updated");
  EXPECT_EQ(ChartLibraryServices::GetPubDateText(), "03/12/2026");
  // The chart number is passed on with its padding: four trailing spaces plus the separator make
  // the five before the filter 4.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"FindChartInSet 4000     4", "ListTPNM",
                                                  "GetCorrectionState 4000", "GetPubDateText"}));
  // The fake still exists here, so an answer of 0 instead of -1 shows that its hook is gone.
  ChartLibraryServices::Reset();
  EXPECT_EQ(ChartLibraryServices::FindChartInSet("4000", r, 4), 0);
}

}  // namespace
