// The distance and bearing page: its radios against the settings it writes,
// and the settings read back from the store's INI file by python3's
// configparser.
#include <gtest/gtest.h>

#include <memory>

#include "common/settings.h"
#include "common_test.h"
#include "geodetic/dialogs/bearing_options_page.h"
#include "platform/fs.h"

namespace {

class BearingPageTest : public CommonTest {
 protected:
  // Each call builds a new page and initialises it by hand, as no dialog is run, so a second call
  // shows what the settings hold.
  std::unique_ptr<CProgramOptionsBearingPP> Open() {
    auto page = std::make_unique<CProgramOptionsBearingPP>();
    page->OnInitDialog();
    return page;
  }
  // The ids of the checked radios among `ids`.
  static std::vector<int> Checked(const CProgramOptionsBearingPP& page, std::initializer_list<int> ids) {
    // Results keep the order of `ids`, and a second checked radio would add an entry, so comparing
    // with a one-element vector also proves that the others are off.
    std::vector<int> out;
    for (const int id : ids)
      if (page.Radio(id)->isChecked()) out.push_back(id);
    return out;
  }
  std::vector<std::string> IniFiles() const { return Platform::Fs::List(ProgramDir(), "*.INI"); }
};

constexpr std::initializer_list<int> kUnits = {32318, 32305, 32306, 32307};
// What these radios stand for depends on the unit: the first is 0 with metres but 2 with other
// units, the third 2 or 4.
constexpr std::initializer_list<int> kDecimals = {32336, 32337, 32338};

TEST_F(BearingPageTest, NothingStoredShowsMetresRhumblineAndNoDecimalsRadio) {
  auto page = Open();
  EXPECT_EQ(Checked(*page, kUnits), std::vector<int>{32318});
  EXPECT_EQ(Checked(*page, {32340, 32339}), std::vector<int>{32340});
  EXPECT_EQ(Checked(*page, {32304, 32303, 32302}), std::vector<int>{32304});
  EXPECT_EQ(Checked(*page, {32319, 32320}), std::vector<int>{32320});
  // The default 3 decimals is no metres choice: no radio says it.
  EXPECT_TRUE(Checked(*page, kDecimals).empty());
  EXPECT_EQ(page->Radio(32336)->text(), "None");
  EXPECT_EQ(page->Radio(32318)->text(), "Metres");
  EXPECT_TRUE(page->Radio(32302)->isHidden());
  EXPECT_TRUE(IniFiles().empty());  // nothing written until a click
}

TEST_F(BearingPageTest, DecimalsFollowTheUnit) {
  auto page = Open();
  page->Radio(32338)->click();  // the third: 2 with metres
  EXPECT_EQ(ReadRangeDecimalPlaces(), 2);
  page->Radio(32305)->click();  // kilometres: 2 + 3, at most 4
  EXPECT_EQ(ReadRangeMode(), 1);
  EXPECT_EQ(ReadRangeDecimalPlaces(), 4);
  EXPECT_EQ(Checked(*page, kDecimals), std::vector<int>{32338});
  EXPECT_EQ(page->Radio(32338)->text(), "Four");
  EXPECT_EQ(Checked(*page, kUnits), std::vector<int>{32305});
  // The cap is not undone: 2 became 4 rather than 5 on the way out, so coming back gives 1, not
  // the 2 chosen first.
  page->Radio(32318)->click();  // back to metres: 4 - 3
  EXPECT_EQ(ReadRangeDecimalPlaces(), 1);
  EXPECT_EQ(Checked(*page, kDecimals), std::vector<int>{32337});
  EXPECT_EQ(page->Radio(32337)->text(), "One");
  // 1 + 3 reaches 4 without the cap, so the next click has to bring the value down to 2.
  page->Radio(32306)->click();  // nautical miles from 1: 4
  page->Radio(32336)->click();  // the first: 2 with other units
  EXPECT_EQ(ReadRangeDecimalPlaces(), 2);
  EXPECT_EQ(Checked(*page, kDecimals), std::vector<int>{32336});
}

// No OK or apply step is called: the clicks alone must store the choices. The inner scope destroys
// the first page before the second opens, so its widgets cannot supply the answers.
TEST_F(BearingPageTest, ChoicesSurviveReopeningAndReadBackByConfigparser) {
  {
    auto page = Open();
    page->Radio(32303)->click();  // Magnetic
    page->Radio(32339)->click();  // Great Circle
    page->Radio(32319)->click();  // no bearing decimals
    // From the default 3 decimals this gives 3 + 3, capped at 4, which is the 4 expected in the
    // file below.
    page->Radio(32307)->click();  // statute miles
    EXPECT_EQ(Checked(*page, {32340, 32339}), std::vector<int>{32339});
  }
  auto page = Open();
  EXPECT_EQ(Checked(*page, {32304, 32303, 32302}), std::vector<int>{32303});
  EXPECT_EQ(Checked(*page, {32340, 32339}), std::vector<int>{32339});
  EXPECT_EQ(Checked(*page, {32319, 32320}), std::vector<int>{32319});
  EXPECT_EQ(Checked(*page, kUnits), std::vector<int>{32307});

  const std::string python = TestSupport::PythonWith("configparser");
  // The skip leaves the test here, after the reopening checks have run.
  if (python.empty()) GTEST_SKIP() << "no python3";
  const auto files = IniFiles();
  // Fatal on a mismatch, since files[0] is used below.
  ASSERT_EQ(files.size(), 1u);
  // Setting optionxform to str keeps the case of the keys, which configparser would otherwise
  // lower. A missing section or key raises an error before its line is printed, so the comparison
  // fails.
  const std::string script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='cp1252')\n"
      "for s, k in (('Range Mode', 'Mode'), ('Range Mode', 'Decimal Places'), ('Range Mode', 'Great Circle'),\n"
      "             ('Heading Format', 'Type'), ('Heading Format', 'Decimal Places')):\n"
      "    print(s, k, c[s][k])\n";
  const std::string out = Run(QString::fromStdString(python),
                              {"-c", QString::fromStdString(script),
                               QString::fromStdString((ProgramDir() / files[0]).string())});
  // Mode 3 is statute miles, where kilometres read back as 1 in the test above; Type 1 is
  // Magnetic.
  EXPECT_EQ(out,
            "Range Mode Mode 3\n"
            "Range Mode Decimal Places 4\n"
            "Range Mode Great Circle 1\n"
            "Heading Format Type 1\n"
            "Heading Format Decimal Places 0\n");
}

}  // namespace
