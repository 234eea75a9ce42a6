// The chart print options: the dialog shown from setting 12, the bit set
// stored on Accept, the target boxes by the sources switched on, Decline.
#include <gtest/gtest.h>

#include <QPushButton>

#include "../foundation_ui/ui_test_env.h"
#include "chartdisplay_env.h"
#include "velkar/chartdisplay/chart_print_option.h"

namespace {

using ChartPrintOptions::FrmChartPrintOption;

// Runs the chart print option dialog with scripted input and compares the setting text it leaves
// behind. A test first sets the source switches, then queues a handler through OnDialog or the
// prompter, and only then calls ShowChartPrintOptions, which hands its form to that handler. The
// handler inspects or changes the form and closes it. Return value and stored text are checked
// afterwards, because values seen inside the handler have to be copied out to locals.
class ChartPrintOptionTest : public ChartDisplayEnv {
 protected:
  void Switches(bool arpa, bool tracking, bool dde) {
    // Captured by value, since the dialog asks for the switches after this method has returned.
    MainWindowServices::H().FeatureSwitches = [=](bool& a, bool& ais, bool& t, bool& d) {
      a = arpa, ais = true, t = tracking, d = dde;
    };
  }
  // The next dialog: `look` at it, then the button pressed.
  void OnDialog(const std::function<void(FrmChartPrintOption&)>& look, const char* button) {
    Prompter().QueueForm([look, button](QDialog* d) {
      auto* form = dynamic_cast<FrmChartPrintOption*>(d);
      EXPECT_NE(form, nullptr);
      // EXPECT_NE records the failure but does not stop, so this guard keeps a wrong form from
      // being dereferenced below.
      if (!form) return 0;
      look(*form);
      form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
      return 0;
    });
  }
  static std::string Stored() { return Registry::ReadSetting(Registry::Setting::ChartPrintOptions); }
};

TEST_F(ChartPrintOptionTest, DefaultShowsEveryBoxButTervikAndAcceptingWithArpaDropsTheBitsWithoutABox) {
  Switches(true, false, false);
  std::vector<std::string> unchecked;
  std::string mode;
  bool arpaShown = false, trackingShown = true, ddeShown = true;
  OnDialog(
      [&](FrmChartPrintOption& f) {
        mode = f.LabelMode()->currentText().toStdString();
        for (const auto& b : f.Boxes())
          if (!b.box->isChecked()) unchecked.push_back(b.box->objectName().toStdString());
        // isHidden reports only whether the box itself was hidden, so it is meaningful even if the
        // dialog is not on screen.
        arpaShown = !f.Box("ARPATargets")->isHidden();
        trackingShown = !f.Box("VesselTargets")->isHidden();
        ddeShown = !f.Box("DDEObjects")->isHidden();
        UiTest::SaveRendered(&f, "chart_print_options");
      },
      "Accept");
  EXPECT_TRUE(ChartPrintOptions::ShowChartPrintOptions());
  EXPECT_EQ(mode, "Defaults");
  // TervikData is bit 20 (1048576), which lies above the default 1048548. VesselTargets is clear
  // because tracking is off, although bit 18 is set in the default.
  EXPECT_EQ(unchecked, (std::vector<std::string>{"TervikData", "VesselTargets"}));
  EXPECT_TRUE(arpaShown);
  EXPECT_FALSE(trackingShown);
  EXPECT_FALSE(ddeShown);
  // 1048548 less bits 2 and 14, which no box keeps.
  EXPECT_EQ(Stored(), " " + std::to_string(1048548 - 16388));
}

TEST_F(ChartPrintOptionTest, StoredBitsByChoiceAndSources) {
  struct Case {
    const char* name;
    bool arpa, tracking;
    std::function<void(FrmChartPrintOption&)> change;
    int32_t stored;
  };
  // Every case starts from 1048548 and loses 16388 on Accept, leaving 1032160. The last one then
  // adds 1 for all labels and 1048576 for Tervik and drops 32 for waypoints, giving 2080705.
  const std::vector<Case> cases = {
      {"all cleared, no labels", true, true,
       [](FrmChartPrintOption& f) {
         for (const auto& b : f.Boxes()) b.box->setChecked(false);
         f.LabelMode()->setCurrentIndex(2);
       },
       2},
      {"tracking only: its box carries bit 18", false, true,
       [](FrmChartPrintOption& f) {
         EXPECT_TRUE(f.Box("VesselTargets")->isChecked());
         EXPECT_FALSE(f.Box("ARPATargets")->isChecked());
         EXPECT_TRUE(f.Box("ARPATargets")->isHidden());
       },
       1048548 - 16388},
      {"no target source: bit 18 cleared", false, false, [](FrmChartPrintOption&) {},
       1048548 - 16388 - 0x40000},
      {"all labels, Tervik on, waypoints off", true, false,
       [](FrmChartPrintOption& f) {
         f.LabelMode()->setCurrentIndex(1);
         f.Box("TervikData")->setChecked(true);
         f.Box("Waypoints")->setChecked(false);
       },
       1048548 - 16388 + 1 + 0x100000 - 0x20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Written anew for each case, as the Accept of the previous one has replaced it.
    Registry::WriteSetting(Registry::Setting::ChartPrintOptions, "1048548");
    Switches(k.arpa, k.tracking, true);
    OnDialog(k.change, "Accept");
    EXPECT_TRUE(ChartPrintOptions::ShowChartPrintOptions());
    EXPECT_EQ(Stored(), " " + std::to_string(k.stored));
  }

  // What was stored comes back: label mode and boxes.
  Switches(true, false, true);
  std::string mode;
  bool waypoints = true, tervik = false;
  // Changes nothing and only reads, so the form shows what the last case of the loop stored.
  OnDialog(
      [&](FrmChartPrintOption& f) {
        mode = f.LabelMode()->currentText().toStdString();
        waypoints = f.Box("Waypoints")->isChecked();
        tervik = f.Box("TervikData")->isChecked();
      },
      "Accept");
  EXPECT_TRUE(ChartPrintOptions::ShowChartPrintOptions());
  EXPECT_EQ(mode, "All Labels");
  EXPECT_FALSE(waypoints);
  EXPECT_TRUE(tervik);
}

TEST_F(ChartPrintOptionTest, DeclineAndCloseLeaveTheSettingAndRefuse) {
  Registry::WriteSetting(Registry::Setting::ChartPrintOptions, "4095");
  OnDialog([](FrmChartPrintOption& f) { f.Box("Routes")->setChecked(false); }, "Decline");
  EXPECT_FALSE(ChartPrintOptions::ShowChartPrintOptions());
  // Ends the dialog by its close action without pressing either button, which must count as a
  // refusal.
  Prompter().QueueForm([](QDialog* d) {
    dynamic_cast<FrmChartPrintOption*>(d)->Box("Routes")->setChecked(false);
    d->close();
    return 0;
  });
  EXPECT_FALSE(ChartPrintOptions::ShowChartPrintOptions());
  // The text has no leading space, unlike one written on Accept, so this also shows that the
  // setting was not rewritten with the same number.
  EXPECT_EQ(Stored(), "4095");
}

}  // namespace
