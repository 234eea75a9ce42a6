// The validation window: its options, the installed charts it lists, and
// each option over the selected chart and over all charts, with a kit chart
// whose raster is corrupted and one the catalogue calls out of date.
#include <gtest/gtest.h>

#include <QPushButton>

#include "../foundation_ui/ui_test_env.h"
#include "chart_commands_env.h"
#include "velkar/chartdisplay/validate.h"

namespace {

using Validate::FrmValidate;

// Adds three kit charts and a helper that works the modal dialog from inside a callback queued on
// the prompter.
class ValidateTest : public ChartCommandsEnv {
 protected:
  // 4100 has a corrupted byte just before its check value (its end and so its quick
  // check value are intact); the catalogue holds a wrong check value for 4200.
  void WriteKitCharts() {
    WriteCharts({{"4000", 50000}, {"4100", 25000}, {"4200", 10000}}, [](ChartKit::ChartDescription& c) {
      if (c.number == "4100") c.faults.push_back(ChartKit::FileFault::Corrupt("CHR", 5, true));
      if (c.number == "4200") c.catalogueRasterCheck = "00000000";
    });
  }
  // Runs `option` on `charts` ("Single Chart" with `row` selected, or "All
  // Charts") in the shown dialog and returns the messages it gave.
  std::vector<Platform::PromptRecord> Run(const char* option, const char* charts, int row = 0) {
    // Filled by reference from inside the callback, which has to run before this function returns;
    // ShowValidate below sees to that.
    std::vector<Platform::PromptRecord> messages;
    Prompter().QueueForm([&](QDialog* d) {
      auto* form = dynamic_cast<FrmValidate*>(d);
      EXPECT_NE(form, nullptr);
      // With another kind of dialog nothing is clicked and the result stays empty, after the
      // failure is recorded.
      if (!form) return 0;
      form->ComboValidate()->setCurrentText(QString::fromLatin1(option));
      form->ComboActions()->setCurrentText(QString::fromLatin1(charts));
      // Rows count from 1; row 0 leaves no chart selected.
      form->ChartList().Selected(row);
      // The prompter's records add up over several runs in one test, so only those past this index
      // come from the click on OK.
      const size_t before = Prompter().Records().size();
      form->ComOK()->click();
      messages.assign(Prompter().Records().begin() + static_cast<std::ptrdiff_t>(before), Prompter().Records().end());
      return 0;
    });
    Validate::ShowValidate();
    return messages;
  }
  static std::vector<std::string> Texts(const std::vector<Platform::PromptRecord>& records) {
    std::vector<std::string> texts;
    for (const auto& r : records) texts.push_back(r.text);
    return texts;
  }
};

TEST_F(ValidateTest, ListsTheInstalledChartsWithTheFirstOptionsChosen) {
  WriteKitCharts();
  std::filesystem::remove(written["4000"].headerPath);  // not installed any more
  std::vector<std::string> rows;
  std::string option, charts;
  Prompter().QueueForm([&](QDialog* d) {
    auto* form = dynamic_cast<FrmValidate*>(d);
    // Column 1 holds the chart number, padded to eight characters.
    for (int r = 1; r <= form->ChartList().Rows(); ++r) rows.push_back(form->ChartList().Item(1, r));
    option = form->ComboValidate()->currentText().toStdString();
    charts = form->ComboActions()->currentText().toStdString();
    EXPECT_EQ(form->ComboValidate()->count(), 3);
    EXPECT_EQ(form->ComboActions()->count(), 2);
    form->ChartList().Selected(2);
    form->ChartList().Draw();
    UiTest::SaveRendered(form, "validate");
    return 0;
  });
  Validate::ShowValidate();
  // 4000 is left out because its header file was removed, although the catalogue was written with
  // it.
  EXPECT_EQ(rows, (std::vector<std::string>{"4100    ", "4200    "}));
  EXPECT_EQ(option, "QuickCheck");
  EXPECT_EQ(charts, "Single Chart");
}

TEST_F(ValidateTest, ChecksumsReportTheCorruptedChart) {
  WriteKitCharts();
  const int exclamation = Platform::Mb::Exclamation, information = Platform::Mb::Information;

  auto all = Run("Checksums", "All Charts");
  // Over all charts this option speaks only of failures: 4000 and 4200 pass silently. The wrong
  // catalogue value of 4200 plays no part in it.
  EXPECT_EQ(Texts(all), (std::vector<std::string>{"Chart 4100 data is invalid.\r\nReload from chart CD."}));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].flags, exclamation);
  EXPECT_EQ(all[0].title, Globals::S().ProgramTitle);

  // Row 2 is 4100, since the three charts are listed in number order.
  auto bad = Run("Checksums", "Single Chart", 2);
  EXPECT_EQ(Texts(bad), Texts(all));
  // A single chart gets a message when it is valid too, with the information icon instead of the
  // exclamation mark.
  auto good = Run("Checksums", "Single Chart", 3);
  EXPECT_EQ(Texts(good), (std::vector<std::string>{"Chart 4200 data is valid."}));
  ASSERT_EQ(good.size(), 1u);
  EXPECT_EQ(good[0].flags, information);

  auto none = Run("Checksums", "Single Chart", 0);
  EXPECT_EQ(Texts(none), (std::vector<std::string>{"No chart selected"}));
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].flags, exclamation);
}

TEST_F(ValidateTest, QuickCheckAndStateOfCorrection) {
  WriteKitCharts();
  // The hook echoes its argument, so the messages below show which number was asked for and in
  // what form.
  ChartLibraryServices::H().GetCorrectionState = [](const std::string& n) { return "state of " + n; };
  // Unlike the checksums, this gives one message per chart. 4100 passes because its damaged byte
  // lies outside what the quick check compares; 4200 fails on the catalogue's value.
  EXPECT_EQ(Texts(Run("QuickCheck", "All Charts")),
            (std::vector<std::string>{"Quick check of chart completed successfully",
                                      "Quick check of chart completed successfully", "Chart needs to be updated."}));
  EXPECT_EQ(Texts(Run("QuickCheck", "Single Chart", 3)), (std::vector<std::string>{"Chart needs to be updated."}));
  // The omitted row defaults to 0, so nothing is selected.
  EXPECT_EQ(Texts(Run("QuickCheck", "Single Chart")), (std::vector<std::string>{"No chart selected"}));

  auto states = Run("State of Correction", "All Charts");
  // The library is asked with the padded number from the list, once per chart in row order.
  EXPECT_EQ(Texts(states), (std::vector<std::string>{"state of 4000    ", "state of 4100    ", "state of 4200    "}));
  for (const auto& s : states) EXPECT_EQ(s.flags, Platform::Mb::Information);
  EXPECT_EQ(Texts(Run("State of Correction", "Single Chart", 1)), (std::vector<std::string>{"state of 4000    "}));
}

TEST_F(ValidateTest, AllChartsOfAnEmptyList) {
  WriteKitCharts();
  // Without their header files none of the charts counts as installed, which leaves the list
  // empty.
  for (const auto& [number, w] : written) std::filesystem::remove(w.headerPath);
  // The closing message needs only that no chart failed, so an empty list gives it too.
  EXPECT_EQ(Texts(Run("Checksums", "All Charts")), (std::vector<std::string>{"All installed charts have valid data."}));
  // These two options report chart by chart, so without rows they say nothing.
  EXPECT_TRUE(Run("QuickCheck", "All Charts").empty());
  EXPECT_TRUE(Run("State of Correction", "All Charts").empty());
}

}  // namespace
