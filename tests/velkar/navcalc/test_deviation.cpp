// The deviation card: lookups both ways, deviate.dat, the dialog and the curve.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <fstream>

#include "platform/errors.h"
#include "platform/fs.h"
#include "testenv/test_env.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/frm_deviation.h"

namespace {

namespace fs = std::filesystem;
using Deviation::S;

class NavCalcDeviation : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Deviation::Reset();
    fs::create_directories(DatFolder());
    Platform::SetErrorReporter([this](const std::string& procedure, const Platform::VbError& e) {
      m_errors.push_back(procedure + ": " + std::to_string(e.number));
      m_descriptions.push_back(e.description);
    });
  }
  void TearDown() override {
    Platform::SetErrorReporter(nullptr);
    Deviation::Reset();
    TestEnv::TearDown();
  }
  fs::path DatFolder() const { return ProgramDir() / "dat"; }
  fs::path Card() const { return DatFolder() / "deviate.dat"; }
  void SetTable(std::initializer_list<std::pair<int, float>> entries) {
    S().DeviationTable.fill(0.0f);
    for (auto [i, v] : entries) S().DeviationTable[i] = v;
  }
  std::vector<std::string> m_errors;
  std::vector<std::string> m_descriptions;
};

TEST_F(NavCalcDeviation, GetDeviationInterpolatesByWholeDegrees) {
  struct Case {
    float heading, expected;
  };
  SetTable({{1, 2.0f}, {2, 4.0f}, {35, 1.0f}, {0, 3.0f}});
  const Case cases[] = {
      {17.0f, 3.4f},   // interval 10..20, fraction 0.7
      {355.0f, 2.0f},  // wrap interval 350..360
      {359.6f, 3.0f},  // rounds to 360 = heading 0
      {360.0f, 3.0f},
      {10.0f, 2.0f},
      {-10.0f, 1.0f},  // 350
      {5.5f, 2.4f},    // rounds to 6: 3 + (2 - 3) x 0.6
      {4.5f, 2.6f},    // rounds to 4 (halves to even)
  };
  for (const auto& c : cases) EXPECT_NEAR(Deviation::GetDeviation(c.heading), c.expected, 1e-5) << c.heading;
}

TEST_F(NavCalcDeviation, GetCompassDeviationIsTheInverse) {
  SetTable({});
  for (float h : {0.0f, 17.3f, 180.0f, 359.9f}) EXPECT_EQ(Deviation::GetCompassDeviation(h), 0.0f);

  // A negative first entry rotates the table: 358 lies between 357 and 370.
  SetTable({{0, -3.0f}});
  EXPECT_NEAR(Deviation::GetCompassDeviation(358.0f), -3.0f + 3.0f / 13.0f, 1e-5);
  EXPECT_NEAR(Deviation::GetCompassDeviation(5.0f), -3.0f + 3.0f * 8.0f / 13.0f, 1e-5);
  EXPECT_NEAR(Deviation::GetCompassDeviation(100.0f), 0.0f, 1e-6);

  // An interval of width 0 or less gives the deviation at its start.
  SetTable({{3, 5.0f}, {4, -5.0f}});  // compass 35 then 35
  EXPECT_NEAR(Deviation::GetCompassDeviation(34.0f), 5.0f * 14.0f / 15.0f, 1e-5);

  // Round trip: magnetic -> compass -> magnetic on a smooth card.
  for (int i = 0; i < 36; ++i) S().DeviationTable[i] = 4.0f * std::sin(i * 10 * 3.14159265f / 180);
  for (int m = 0; m < 360; m += 7) {
    const float compass = m + Deviation::GetDeviation(static_cast<float>(m));
    EXPECT_NEAR(compass - Deviation::GetCompassDeviation(compass), m, 0.25) << m;
  }
}

// A heading of any number of turns is the heading within one turn: on a
// card whose largest entry is 2 no lookup leaves -2..2. A heading that is
// not a number has no deviation.
TEST_F(NavCalcDeviation, HeadingsOfManyTurnsAndNotANumber) {
  for (int i = 0; i < 36; ++i) S().DeviationTable[i] = 2.0f * std::cos(i * 10 * 3.14159265f / 180);
  S().DeviationTable[36] = 2.0f;
  for (float h : {0.0f, 1.5f, 95.0f, 181.0f, 359.0f}) {
    SCOPED_TRACE(h);
    const float compass = Deviation::GetCompassDeviation(h);
    const float magnetic = Deviation::GetDeviation(h);
    EXPECT_LE(std::fabs(compass), 2.0f);
    for (float turns : {-2.0f, -1.0f, 1.0f, 2.0f}) {
      EXPECT_NEAR(Deviation::GetCompassDeviation(h + 360.0f * turns), compass, 1e-4) << turns;
      EXPECT_NEAR(Deviation::GetDeviation(h + 360.0f * turns), magnetic, 1e-4) << turns;
    }
  }
  EXPECT_NEAR(Deviation::GetCompassDeviation(720.0f), Deviation::GetCompassDeviation(0.0f), 1e-5);
  // The card's own value at compass 2 (magnetic 0, deviation 2).
  EXPECT_NEAR(Deviation::GetCompassDeviation(722.0f), 2.0f, 1e-5);
  for (float bad : {std::nanf(""), HUGE_VALF, -HUGE_VALF}) {
    EXPECT_THROW(Deviation::GetCompassDeviation(bad), Platform::VbError);
    EXPECT_THROW(Deviation::GetDeviation(bad), Platform::VbError);
  }
}

TEST_F(NavCalcDeviation, CardRoundTripAndLargestEntry) {
  for (int i = 0; i < 36; ++i) S().DeviationWorkCopy[i] = (i - 17) * 0.1f;
  S().DeviationWorkCopy[0] = -4.3f;
  Deviation::CopyWorkCopyToDeviation();
  EXPECT_FLOAT_EQ(S().DeviationTable[36], 4.3f);  // heading 0 counts
  Deviation::SaveDeviateDat();
  ASSERT_TRUE(m_errors.empty());
  const auto lines = Platform::Fs::ReadLines(Card());
  ASSERT_EQ(lines.size(), 37u);
  EXPECT_EQ(lines[0], "-4.3");
  const auto saved = S().DeviationTable;
  Deviation::Reset();
  Deviation::InitDeviation();
  EXPECT_EQ(S().DeviationTable, saved);
  // Extreme values the editor takes come back unchanged.
  S().DeviationTable = {};
  S().DeviationTable[0] = 1e-05f;
  S().DeviationTable[1] = -90.0f;
  S().DeviationTable[2] = 0.1f;
  S().DeviationTable[3] = 89.99999f;
  S().DeviationTable[36] = 90.0f;
  Deviation::SaveDeviateDat();
  const auto extreme = S().DeviationTable;
  S().DeviationTable = {};
  Deviation::ReadDeviateDat();
  ASSERT_TRUE(m_errors.empty());
  EXPECT_EQ(S().DeviationTable, extreme);
  S().DeviationTable = saved;
  // Once loaded, InitDeviation leaves the table alone.
  std::ofstream(Card(), std::ios::trunc) << "9\n";
  Deviation::InitDeviation();
  EXPECT_EQ(S().DeviationTable, saved);
}

TEST_F(NavCalcDeviation, ReadingShortAndBadCards) {
  // 36 numbers, separated any way: entry 36 recomputed anyway.
  std::string text;
  for (int i = 0; i < 36; ++i) text += std::to_string(i % 5) + (i % 3 ? "," : "\r\n");
  std::ofstream(Card(), std::ios::binary) << text;
  Deviation::ReadDeviateDat();
  EXPECT_TRUE(m_errors.empty());
  EXPECT_EQ(S().DeviationTable[4], 4.0f);
  EXPECT_EQ(S().DeviationTable[36], 4.0f);

  // A value that is not a number: reported, earlier values kept.
  Deviation::Reset();
  std::ofstream(Card(), std::ios::trunc) << "1\n-2\nabc\n3\n";
  Deviation::ReadDeviateDat();
  ASSERT_EQ(m_errors.size(), 1u);
  EXPECT_EQ(m_errors[0], "ReadDeviateDat: 13");
  EXPECT_EQ(S().DeviationTable[1], -2.0f);
  EXPECT_EQ(S().DeviationTable[2], 0.0f);
  EXPECT_EQ(S().DeviationTable[36], 2.0f);

  // A value no 32-bit float can hold: an overflow, not an infinite entry.
  m_errors.clear();
  Deviation::Reset();
  std::ofstream(Card(), std::ios::trunc) << "1\n1e39\n3\n";
  Deviation::ReadDeviateDat();
  ASSERT_EQ(m_errors.size(), 1u);
  EXPECT_EQ(m_errors[0], "ReadDeviateDat: 6");
  EXPECT_EQ(S().DeviationTable[1], 0.0f);
  EXPECT_EQ(S().DeviationTable[36], 1.0f);

  // More than 37 values.
  m_errors.clear();
  std::ofstream(Card(), std::ios::trunc) << std::string(38 * 2, ' ').replace(0, 0, "1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n");
  Deviation::ReadDeviateDat();
  ASSERT_EQ(m_errors.size(), 1u);
  EXPECT_EQ(m_errors[0], "ReadDeviateDat: 9");

  // Missing card: InitDeviation does nothing.
  m_errors.clear();
  fs::remove(Card());
  Deviation::Reset();
  Deviation::InitDeviation();
  EXPECT_TRUE(m_errors.empty());
}

// The editor's bound holds for a card on disk too (one an older build
// wrote): a deviation beyond 90 degrees in entries 0 to 35 refuses the whole
// card, its line named, and the table stays as without a card (no curve, no
// correction); the 37th value is recomputed whatever it says.
TEST_F(NavCalcDeviation, CardsBeyondNinetyDegreesAreRefusedWhole) {
  const auto card = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
  };
  std::vector<std::string> flat(37, "0"), later(37, "2"), edges(37, "1"), last(37, "1");
  flat[0] = flat[36] = "99999";
  later[19] = "90.5";
  edges[0] = "90";
  edges[18] = "-90";
  last[36] = "99999";
  struct Row {
    const char* what;
    std::string text;
    int badLine;  // 0: taken
    float entry0, entry36;
  } rows[] = {
      {"99999 on the first line", card(flat), 1, 0.0f, 0.0f},
      {"90.5 on a later line", card(later), 20, 0.0f, 0.0f},
      {"-90.0001 between commas", "1,2,3\n4,-90.0001,5\n", 2, 0.0f, 0.0f},
      {"the largest float", "1\n-3.4e38\n", 2, 0.0f, 0.0f},
      {"90 and -90 are taken", card(edges), 0, 90.0f, 90.0f},
      {"a 37th of 99999 is recomputed", card(last), 0, 1.0f, 1.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Deviation::Reset();
    m_errors.clear();
    m_descriptions.clear();
    std::ofstream(Card(), std::ios::binary | std::ios::trunc) << r.text;
    Deviation::InitDeviation();
    EXPECT_EQ(S().DeviationTable[0], r.entry0);
    EXPECT_EQ(S().DeviationTable[36], r.entry36);
    if (r.badLine == 0) {
      EXPECT_TRUE(m_errors.empty());
      continue;
    }
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0].rfind("ReadDeviateDat: ", 0), 0u);
    EXPECT_NE(m_descriptions[0].find("line " + std::to_string(r.badLine) + " of "), std::string::npos)
        << m_descriptions[0];
    EXPECT_NE(m_descriptions[0].find("deviate.dat"), std::string::npos) << m_descriptions[0];
    for (int i = 0; i < 37; ++i) EXPECT_EQ(S().DeviationTable[static_cast<std::size_t>(i)], 0.0f) << i;
    // Bearings go uncorrected.
    EXPECT_EQ(Deviation::GetDeviation(0.0f), 0.0f);
    EXPECT_EQ(Deviation::GetCompassDeviation(185.0f), 0.0f);
  }
}

TEST_F(NavCalcDeviation, SaveIntoAMissingFolderKeepsNothingHalfWritten) {
  fs::remove_all(DatFolder());
  Deviation::SaveDeviateDat();
  ASSERT_EQ(m_errors.size(), 1u);
  EXPECT_EQ(m_errors[0].rfind("SaveDeviateDat: ", 0), 0u);
}

// The dialog, driven offscreen: steps the heading with wrap, edits entries,
// and OK stores, redraws and saves; Cancel changes nothing.
TEST_F(NavCalcDeviation, DialogFlow) {
  S().DeviationTable[0] = 1.5f;
  S().DeviationTable[35] = -2.0f;
  S().DeviationTable[36] = 2.0f;
  QImage picture(300, 120, QImage::Format_RGB32);
  picture.fill(Qt::black);
  int refreshed = 0;
  bool savedBeforeDraw = false;
  Deviation::SetDeviationPicture(&picture, [&] {
    ++refreshed;
    savedBeforeDraw = fs::exists(Card());
  });

  Prompter().QueueForm([](QDialog* d) {
    auto* f = static_cast<FrmDeviation*>(d);
    EXPECT_EQ(f->TxtHeading->text(), QString::fromUtf8("0°"));
    EXPECT_EQ(f->TxtCorrection->text(), "1.5");
    f->SpinDown();  // 0 wraps to 35
    EXPECT_EQ(f->TxtHeading->text(), QString::fromUtf8("350°"));
    EXPECT_EQ(f->TxtCorrection->text(), "-2");
    f->TxtCorrection->setText("-2.5");
    f->SpinUp();  // 35 wraps to 0
    EXPECT_EQ(f->HeadingIndex(), 0);
    f->SpinUp();
    f->TxtCorrection->setText("abc");    // ignored
    f->TxtCorrection->setText("1e39");   // beyond a 32-bit float: ignored
    f->TxtCorrection->setText("1e999");  // beyond any number: ignored
    f->TxtCorrection->setText("");
    f->TxtCorrection->setText("0.75");
    f->ComOK->click();
    return d->result();
  });
  Deviation::ShowFrmDeviation();
  EXPECT_EQ(S().DeviationTable[35], -2.5f);
  EXPECT_EQ(S().DeviationTable[1], 0.75f);
  EXPECT_EQ(S().DeviationTable[36], 2.5f);
  EXPECT_EQ(refreshed, 1);
  EXPECT_FALSE(savedBeforeDraw);  // the curve is drawn before the card is written
  ASSERT_TRUE(fs::exists(Card()));
  EXPECT_EQ(Platform::Fs::ReadLines(Card())[35], "-2.5");
  EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));

  // Cancel: table and card untouched.
  const auto before = S().DeviationTable;
  const std::string card = Platform::Fs::ReadAll(Card());
  Prompter().QueueForm([](QDialog* d) {
    auto* f = static_cast<FrmDeviation*>(d);
    f->TxtCorrection->setText("9");
    f->ComCancel->click();
    return d->result();
  });
  Deviation::ShowFrmDeviation();
  EXPECT_EQ(S().DeviationTable, before);
  EXPECT_EQ(Platform::Fs::ReadAll(Card()), card);
  EXPECT_EQ(refreshed, 1);
}

// Values typed key by key are taken when the box is left, never at a key: a
// card holds a few degrees, so beyond 90 either way is refused with the
// dialog's kind of message and the entry keeps its value.
TEST_F(NavCalcDeviation, TypedValuesAreTakenOnLeavingAndBoundedBy90) {
  struct Case {
    const char* typed;
    float stored;  // entry 0 after leaving the box (1.5 before)
    bool refused;
  };
  const Case cases[] = {
      {"1e40", 1.5f, true}, {"99999", 1.5f, true}, {"-91", 1.5f, true}, {"90", 90.0f, false},
      {"-90", -90.0f, false}, {"4.", 4.0f, false}, {"abc", 1.5f, false},
  };
  const std::string refusal = "Deviation should be between -90 and 90 degrees.";
  for (const bool byEnter : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (byEnter ? " then Enter" : " then the spin button"));
      S().DeviationTable[0] = 1.5f;
      Prompter().Clear();
      Prompter().QueueForm([&](QDialog* d) {
        auto* f = static_cast<FrmDeviation*>(d);
        f->show();
        f->activateWindow();
        f->TxtCorrection->setFocus();
        f->TxtCorrection->selectAll();
        const QString typed = QString::fromLatin1(c.typed);
        for (const QChar key : typed) {
          QTest::keyClicks(f->TxtCorrection, QString(key));
          EXPECT_EQ(Deviation::GetDeviationEntry(0), 1.5f) << "stored at a key";
        }
        EXPECT_EQ(f->TxtCorrection->text(), typed);
        if (byEnter) {
          QTest::keyClick(f->TxtCorrection, Qt::Key_Return);
        } else {
          f->SpinUp();
        }
        EXPECT_EQ(Deviation::GetDeviationEntry(0), c.stored);
        // Refused: the heading stays and the box shows the entry again.
        if (c.refused) {
          EXPECT_EQ(f->HeadingIndex(), 0);
          EXPECT_EQ(f->TxtCorrection->text(), "1.5");
          EXPECT_TRUE(f->isVisible()) << "Enter on a refused value does not press OK";
        }
        if (f->isVisible()) f->ComOK->click();
        return d->result();
      });
      if (c.refused) Prompter().QueueMsgBox(Platform::Mb::OK);
      Deviation::ShowFrmDeviation();
      EXPECT_EQ(Prompter().Unanswered(), 0);
      std::vector<std::string> messages;
      for (const auto& r : Prompter().Records())
        if (r.kind == "MsgBox") messages.push_back(r.text);
      EXPECT_EQ(messages, c.refused ? std::vector<std::string>{refusal} : std::vector<std::string>{});
      EXPECT_EQ(S().DeviationTable[0], c.stored);
    }
  }
}

// Cancel, Escape or the close box while the deviation box holds a value
// beyond the bound closes the editor at once: the value is discarded, not
// refused first.
TEST_F(NavCalcDeviation, LeavingAfterAnOutOfRangeValueClosesAtOnce) {
  struct Way {
    const char* what;
    void (*leave)(FrmDeviation*);
  } ways[] = {
      // The press gives the button the focus, as a click by the user does.
      {"Cancel", [](FrmDeviation* f) { QTest::mouseClick(f->ComCancel, Qt::LeftButton); }},
      {"Escape", [](FrmDeviation* f) { QTest::keyClick(f->TxtCorrection, Qt::Key_Escape); }},
      {"close box", [](FrmDeviation* f) { f->close(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Prompter().Clear();
    S().DeviationTable[0] = 1.5f;
    bool closed = false;
    Prompter().QueueForm([&](QDialog* d) {
      auto* f = static_cast<FrmDeviation*>(d);
      f->show();
      QApplication::setActiveWindow(f);
      f->TxtCorrection->setFocus();
      f->TxtCorrection->selectAll();
      EXPECT_EQ(QApplication::focusWidget(), f->TxtCorrection);
      QTest::keyClicks(f->TxtCorrection, "99999");
      way.leave(f);
      closed = !f->isVisible();
      if (!closed) f->ComCancel->click();
      return d->result();
    });
    Deviation::ShowFrmDeviation();
    EXPECT_TRUE(closed);
    for (const auto& r : Prompter().Records()) EXPECT_NE(r.kind, "MsgBox") << r.text;
    EXPECT_EQ(S().DeviationTable[0], 1.5f);
  }
}

// The editor's designed controls; 36 steps either way come back; the close
// box is Cancel; OK without an edit still rewrites the card and redraws.
TEST_F(NavCalcDeviation, EditorStepsCloseBoxAndPlainOk) {
  S().DeviationTable[0] = 1.5f;
  S().DeviationTable[36] = 1.5f;
  Deviation::SaveDeviateDat();
  const std::string card = Platform::Fs::ReadAll(Card());
  Prompter().QueueForm([](QDialog* d) {
    auto* f = static_cast<FrmDeviation*>(d);
    f->show();
    EXPECT_EQ(f->windowTitle(), "Deviation Details");
    EXPECT_FALSE(f->TxtHeading->isEnabled());
    EXPECT_EQ(f->findChild<QLabel*>("Label3")->text(), "enter + for W or - for E");
    f->TxtCorrection->setText("7");
    for (int i = 0; i < 36; ++i) f->SpinUp();
    EXPECT_EQ(f->TxtHeading->text(), QString::fromUtf8("0\u00B0"));
    EXPECT_EQ(f->TxtCorrection->text(), "7");
    for (int i = 0; i < 36; ++i) f->SpinDown();
    EXPECT_EQ(f->HeadingIndex(), 0);
    EXPECT_EQ(f->TxtCorrection->selectedText(), "7");
    const QString shots = QCoreApplication::applicationDirPath() + "/../shots";
    QDir().mkpath(shots);
    EXPECT_TRUE(f->grab().save(shots + "/deviation_editor.png"));
    f->close();
    EXPECT_FALSE(f->isVisible());
    return d->result();
  });
  Deviation::ShowFrmDeviation();
  EXPECT_FLOAT_EQ(S().DeviationTable[0], 1.5f);
  EXPECT_EQ(Platform::Fs::ReadAll(Card()), card);

  fs::remove(Card());
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::black);
  int redrawn = 0;
  Deviation::SetDeviationPicture(&picture, [&] { ++redrawn; });
  Prompter().QueueForm([](QDialog* d) {
    static_cast<FrmDeviation*>(d)->ComOK->click();
    return d->result();
  });
  Deviation::ShowFrmDeviation();
  Deviation::SetDeviationPicture(nullptr);
  EXPECT_EQ(redrawn, 1);
  EXPECT_EQ(Platform::Fs::ReadAll(Card()), card);
}

TEST_F(NavCalcDeviation, CurvePoints) {
  // Picture 300 x 200: x0 = 80, centre 100; largest 4 -> scale 20 per degree.
  SetTable({{0, 4.0f}, {9, -4.0f}, {18, 2.0f}});
  S().DeviationTable[36] = 4.0f;
  const auto p = Deviation::DeviationCurvePoints(300, 200);
  ASSERT_EQ(p.size(), 37u);
  EXPECT_EQ(p[0], QPoint(80, 20));    // West upwards
  EXPECT_EQ(p[9], QPoint(125, 180));
  EXPECT_EQ(p[18], QPoint(170, 60));
  EXPECT_EQ(p[36], QPoint(260, 20));  // 360 = 0
  // An empty card: scale 1, a flat line through the centre.
  SetTable({});
  const auto flat = Deviation::DeviationCurvePoints(300, 200);
  for (const auto& q : flat) EXPECT_EQ(q.y(), 100);
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::black);
  Deviation::SetDeviationPicture(&image);
  Deviation::DrawDeviationCurve();
  EXPECT_EQ(image.pixel(150, 100), qRgb(0, 0, 0));    // the heading axis
  EXPECT_EQ(image.pixel(150, 150), qRgb(255, 255, 255));
}

}  // namespace
