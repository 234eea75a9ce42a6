// The alphanumeric data windows: value texts of every cell kind and unit
// format, the shown groups, colours, lamps, buttons, the warning state, the
// settings of the window's section and the trend graph.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QApplication>
#include <QTest>

#include <optional>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "common/angle.h"
#include "common/settings.h"
#include "common/units.h"
#include "gps_host.h"
#include "platform/messages.h"
#include "plenara/datawindows/alpha_wnd.h"
#include "testenv/test_env.h"

namespace {

using DataWindowHost::GpsValues;

QRgb Pixel(COLORREF c) { return qRgb(Platform::RedOf(c), Platform::GreenOf(c), Platform::BlueOf(c)); }

// Whether any pixel of the rectangle has the colour.
bool HasColour(const QImage& image, const QRect& rect, QRgb colour) {
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

// Records the registered messages that reach it.
class Owner : public QWidget {
 public:
  Owner() {
    for (unsigned message : {UmAlphaButton(), UmWindowConfigure()})
      Platform::Messages::Handle(this, message, [this](const Platform::Messages::MessageEvent& e) {
        received.push_back({e.Message(), e.WParam(), e.LParam(), e.Object()});
      });
  }
  struct Message {
    unsigned message;
    quintptr wParam;
    qintptr lParam;
    QObject* object;
  };
  std::vector<Message> received;
};

class AlphaWndTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    m_values = std::make_unique<GpsValues>();
  }
  // A GPS window of the test host, created and shown at a fixed size.
  std::unique_ptr<CAlphaGps> MakeGps(bool graph = true) {
    auto wnd = std::make_unique<CAlphaGps>();
    wnd->SetGroups(DataWindowHost::GpsGroups(*m_values));
    if (graph) wnd->AttachGraph(DataWindowHost::SpeedGraph(*m_values));
    EXPECT_TRUE(wnd->Create(&m_owner));
    wnd->resize(360, 320);
    wnd->show();
    QCoreApplication::processEvents();
    return wnd;
  }
  void Flush() { QCoreApplication::sendPostedEvents(); }

  std::unique_ptr<GpsValues> m_values;
  Owner m_owner;
};

// ---- value texts ----------------------------------------------------------

TEST_F(AlphaWndTest, EveryKindAndUnitFormatWithAndWithoutWidth) {
  ASSERT_TRUE(CSettings::WriteInt("Units", "Units Preference", UNITS_FEET));  // international feet
  double d12 = 12.3456, dMax = DBL_MAX, d20 = 20.0, dBar = 1.0, dTon = 1.0, dKg = 1.0, d3048 = 3.048;
  double dTime = 3723, dDate = 0, dWide = 12345.6, d123 = 123.456, d45 = 45.26, d45i = 45;
  float f15 = 1.5f, fMax = FLT_MAX;
  int32_t i42 = 42, iMax = INT32_MAX, iMinus1 = -1, iNeg = -5, i255 = 255, i0 = 0;
  uint32_t uMax = UINT32_MAX, uBig = 3000000000u;
  int16_t sMax = INT16_MAX, sNeg = -12;
  uint16_t usMax = UINT16_MAX, us = 65534;
  std::string text = "ABCDEF";
  struct Case {
    AlphaCell cell;
    std::string shown;
  };
  const auto dbl = [](double* v, int format, int width, int decimals, std::string units = {}) {
    return AlphaCell::Double(v, format, width, decimals, std::move(units));
  };
  const auto num = [](int kind, AlphaValue v, int width, int decimals = 0) {
    return AlphaCell::Number(kind, std::move(v), width, decimals);
  };
  AlphaCell ref = num(AK_TEXT_REF, &text, 0), refNarrow = num(AK_TEXT_REF, &text, 4),
            refWide = num(AK_TEXT_REF, &text, 8);
  AlphaCell title = AlphaCell::Title("Position");
  title.width = 3;  // titles ignore the width
  AlphaCell label = AlphaCell::Label("Lat");
  label.width = 5;
  const Case cases[] = {
      {dbl(&d12, UF_VALUE, 0, 2), "12.35"},
      {dbl(&d12, UF_VALUE, 8, 2), "   12.35"},
      {dbl(&d12, UF_VALUE2, 0, 1, "Kts"), "12.3 Kts"},
      {dbl(&dMax, UF_VALUE, 8, 2), "?"},
      {dbl(&dMax, UF_TEMPERATURE, 0, 0), "?"},
      // Too wide for its field: the field's asterisks, never another number.
      {dbl(&dWide, UF_VALUE, 5, 1), "*****"},
      {dbl(&dDate, UF_DATE, 0, 0), "02 Jan 2000"},
      {dbl(&dTime, UF_TIME, 0, 0), "01:02:03 "},
      {dbl(&d3048, UF_LENGTH, 0, 2), "10.00"},
      {dbl(&d3048, UF_LENGTH, 7, 1, "ft"), "   10.0 ft"},
      {dbl(&dTon, UF_TENSION, 0, 0), "  2.2 Kips"},  // width 5, 1 decimal, kips by default
      {dbl(&dKg, UF_WEIGHT, 0, 1), "1.0 Kgs"},
      {dbl(&dKg, UF_WEIGHT, 6, 2), "  1.00 Kgs"},
      {dbl(&d20, UF_TEMPERATURE, 0, 0), " 20.00 \xB0" "C"},
      {dbl(&dBar, UF_PRESSURE, 0, 0), "   1.00 Bar"},
      {dbl(&d123, UF_WIDTH8, 0, 4), "   123.5"},
      {dbl(&d45i, UF_DEGREES, 0, 0), " 45 \xB0"},
      {dbl(&d45, UF_DEGREES, 0, 1), " 45.3 \xB0"},
      {num(AK_FLOAT, &f15, 6, 1), "   1.5"},
      {num(AK_FLOAT, &f15, 0, 2), "1.50"},
      {num(AK_FLOAT, &fMax, 6, 1), "?"},
      {num(AK_INT, &i42, 4), "  42"},
      {num(AK_INT, &i42, 0), "42"},
      {num(AK_INT, &iMax, 4), "?"},
      {num(AK_INT, &iMinus1, 0), "-1"},
      {num(AK_INT_MINUS1, &iMinus1, 4), "?"},
      {num(AK_INT_MINUS1, &iMax, 0), "2147483647"},
      {num(AK_LONG, &iNeg, 3), " -5"},
      {num(AK_LONG, &iMax, 0), "?"},
      {num(AK_ULONG, &uBig, 0), "3000000000"},
      {num(AK_ULONG, &uMax, 0), "?"},
      {num(AK_SHORT, &sNeg, 5), "  -12"},
      {num(AK_SHORT, &sMax, 0), "?"},
      {num(AK_USHORT, &us, 0), "65534"},
      {num(AK_USHORT, &usMax, 6), "?"},
      {num(AK_HEX, &i255, 4), "  ff"},
      {num(AK_HEX, &i255, 0), "ff"},
      {num(AK_HEX, &i0, 0), "0"},  // "%.x" would print nothing for 0
      {num(AK_HEX, &iMax, 0), "?"},
      {ref, "ABCDEF"},
      {refNarrow, "ABCD"},
      {refWide, "  ABCDEF"},
      {AlphaCell::Text("Fix"), "Fix"},
      {label, "  Lat"},
      {title, "Position"},
      // A reference of another type than the kind's shows nothing.
      {num(AK_DOUBLE, &i42, 4), ""},
      {num(AK_INT, &f15, 4), ""},
      {num(AK_SHORT, &i42, 0), ""},
      {num(AK_TEXT_REF, &i42, 0), ""},
      // Lamps, blanks, buttons and separators have no text.
      {AlphaCell::Lamp(AK_LAMP, nullptr), ""},
      {AlphaCell::Button("Reset", 1), ""},
      {AlphaCell::Separator(), ""},
      {AlphaCell::Blank(), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AlphaCellText(c.cell, 0), c.shown) << "kind " << c.cell.code << " format " << c.cell.unitFormat
                                                 << " width " << c.cell.width;

  // The angle formats ask for the user's form of a latitude, longitude,
  // bearing and signed angle.
  double angle = 0.5;
  const std::pair<int, int> angles[] = {{UF_LATITUDE, ANGLE_PREFERENCE | ANGLE_LATITUDE},
                                        {UF_LONGITUDE, ANGLE_PREFERENCE | ANGLE_LONGITUDE},
                                        {UF_BEARING, ANGLE_PREFERENCE | ANGLE_BEARING},
                                        {UF_SIGNED_ANGLE, ANGLE_PREFERENCE | ANGLE_SIGNED}};
  for (const auto& [format, flags] : angles) {
    EXPECT_EQ(AlphaCellText(dbl(&angle, format, 0, 0), 0), FormatAngle(angle, flags)) << format;
    EXPECT_EQ(AlphaCellText(dbl(&angle, format, 0, 0, "T"), 0), FormatAngle(angle, flags) + " T") << format;
  }
}

TEST_F(AlphaWndTest, UnitPreferencesConvertAndLabel) {
  double c20 = 20.0, bar = 1.0, kg = 1.0, tonne = 1.0;
  ASSERT_TRUE(CSettings::WriteInt("Units", "Temperature Mode", 1));
  ASSERT_TRUE(CSettings::WriteInt("Units", "Pressure Mode", 1));
  ASSERT_TRUE(CSettings::WriteInt("Units", "Weight Mode", 1));
  ASSERT_TRUE(CSettings::WriteInt("Units", "Tension Mode", 2));
  // 68.00 in six characters, a blank and the Fahrenheit unit.
  EXPECT_EQ(AlphaCellText(AlphaCell::Double(&c20, UF_TEMPERATURE, 0, 0), 0), " 68.00 \xB0" "F");
  // 1 bar is 10 / 9.780318 kg/cm2 at the equator and 10 / 9.832186 at the pole.
  EXPECT_EQ(AlphaCellText(AlphaCell::Double(&bar, UF_PRESSURE, 0, 0), 0), "   1.02 KgCm");
  double poleBar = 100.0;
  EXPECT_EQ(AlphaCellText(AlphaCell::Double(&poleBar, UF_PRESSURE, 0, 0), M_PI / 2), " 101.71 KgCm");
  EXPECT_EQ(AlphaCellText(AlphaCell::Double(&poleBar, UF_PRESSURE, 0, 0), 0), " 102.25 KgCm");
  EXPECT_EQ(AlphaCellText(AlphaCell::Double(&kg, UF_WEIGHT, 0, 3), 0), "2.205 Lbs");
  EXPECT_EQ(AlphaCellText(AlphaCell::Double(&tonne, UF_TENSION, 0, 0), 0), "  9.8 kN");
}

// ---- groups, lines and options --------------------------------------------

TEST_F(AlphaWndTest, OptionsChooseTheGroupsAndTheGraph) {
  auto wnd = MakeGps();
  // Everything shown: 6 + 4 lines, the wider group's characters, 5 graph lines.
  EXPECT_EQ(wnd->m_Options, 0xFFFF);
  EXPECT_EQ(wnd->Lines(), 15);
  EXPECT_EQ(wnd->CharsPerLine(), 26);
  const QSize size = wnd->ClientArea()->size();
  EXPECT_EQ(wnd->Layout(size).size(), 22u);
  EXPECT_FALSE(wnd->GraphRect(size).isEmpty());

  struct Case {
    int options;
    int lines, chars;
    size_t cells;
    bool graph;
  };
  const Case cases[] = {
      {0x0001, 6, 26, 10, false},  // the first group only; the graph stays hidden
      {0x0002, 4, 24, 12, false},
      {0x0005, 11, 26, 10, true},  // group 0 and the graph (the bit after the last group)
      {0x0004, 5, 0, 0, true},
      {0x0000, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    wnd->m_Options = c.options;
    Platform::Messages::Post(wnd.get(), UmWindowOptions(), 0, 0);
    Flush();
    EXPECT_EQ(wnd->Lines(), c.lines) << c.options;
    EXPECT_EQ(wnd->CharsPerLine(), c.chars) << c.options;
    const auto places = wnd->Layout(size);
    EXPECT_EQ(places.size(), c.cells) << c.options;
    EXPECT_EQ(!wnd->GraphRect(size).isEmpty(), c.graph) << c.options;
    // Lines are spread over the whole height below the frame border.
    if (c.options == 0x0001) {
      const FrameMetrics& fm = GetFrameMetrics();
      const int lineH = (size.height() - 2 * fm.cyFrame) / 6;
      EXPECT_EQ(places.back().rect.top(), fm.cyFrame + 5 * lineH);  // the separator's line
      EXPECT_EQ(places[6].rect.left(), fm.cxFrame + (size.width() - 2 * fm.cxFrame) / 2);  // 2nd of 2 cells
      EXPECT_EQ(places[6].rect.width(), (size.width() - 2 * fm.cxFrame) / 2);
    }
    // The image shows what the layout says: nothing of group 1 when hidden.
    const QImage image = wnd->Render(size);
    const QRect graph = wnd->GraphRect(size);
    if (c.graph) {
      EXPECT_TRUE(HasColour(image, graph, qRgb(255, 255, 255))) << c.options;  // its frame
    }
  }
}

TEST_F(AlphaWndTest, SettingsOfTheSectionAreRead) {
  const double min = -2.5, max = 7.25;
  CIniFile ini;
  ASSERT_TRUE(ini.WriteInt("GPS", "Options", 1));
  ASSERT_TRUE(ini.WriteInt("GPS", "Index", 3));
  ASSERT_TRUE(ini.WriteString("GPS", "Min", BinaryToHex(&min, 8).c_str()));
  ASSERT_TRUE(ini.WriteString("GPS", "Max", BinaryToHex(&max, 8).c_str()));
  ASSERT_TRUE(ini.WriteInt("GPS", "Colour 3", static_cast<int>(Platform::Rgb(10, 20, 30))));
  ASSERT_TRUE(ini.WriteInt("AIS", "Options", 2));
  auto wnd = MakeGps();
  EXPECT_EQ(wnd->m_Section, "GPS");
  EXPECT_EQ(wnd->m_Options, 1);
  EXPECT_EQ(wnd->Lines(), 6);  // counted after the settings were read
  EXPECT_EQ(wnd->m_Index, 3);
  EXPECT_EQ(wnd->m_Min, min);
  EXPECT_EQ(wnd->m_Max, max);
  EXPECT_EQ(wnd->m_Colours[DC_TITLE], Platform::Rgb(10, 20, 30));
  for (int i : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(wnd->m_Colours[i], CDisplayWnd::kDefaultColours[i]) << i;
  EXPECT_EQ(wnd->m_ColourNames,
            (std::vector<std::string>{"Background", "Warning", "Title", "Text", "Data", "Seperator"}));

  // A second creation fails and reads nothing.
  ASSERT_TRUE(ini.WriteInt("GPS", "Options", 2));
  EXPECT_FALSE(wnd->Create(&m_owner));
  EXPECT_EQ(wnd->m_Options, 1);
  EXPECT_EQ(wnd->Lines(), 6);

  // A "Min" that is not a double's bytes leaves the default.
  ASSERT_TRUE(ini.WriteString("Other", "Min", "0102"));
  CAlphaWnd other;
  ASSERT_TRUE(other.Create(&m_owner, 0, "Other"));
  EXPECT_EQ(other.m_Min, 0);
  EXPECT_EQ(other.m_Options, 0xFFFF);
  EXPECT_FALSE(other.isVisible());  // created hidden at its saved place
  // The library writes none of its settings.
  EXPECT_EQ(ini.GetString("Other", "Options", "none"), "none");
  EXPECT_EQ(ini.GetString("Other", "Colour 1", "none"), "none");
}

// ---- painting ----------------------------------------------------------------

TEST_F(AlphaWndTest, CellColoursFollowTheCodeBits) {
  auto wnd = MakeGps(false);
  const QSize size = wnd->ClientArea()->size();
  const QImage image = wnd->Render(size);
  const auto places = wnd->Layout(size);
  const QRgb title = Pixel(wnd->m_Colours[DC_TITLE]), text = Pixel(wnd->m_Colours[DC_TEXT]),
             data = Pixel(wnd->m_Colours[DC_DATA]), separator = Pixel(wnd->m_Colours[DC_SEPARATOR]);
  // The title, a label, a value and the separator of group 0.
  EXPECT_TRUE(HasColour(image, places[0].rect, title));
  EXPECT_FALSE(HasColour(image, places[0].rect, data));
  EXPECT_TRUE(HasColour(image, places[1].rect, text));
  EXPECT_FALSE(HasColour(image, places[1].rect, title));
  EXPECT_TRUE(HasColour(image, places[2].rect, data));
  EXPECT_FALSE(HasColour(image, places[2].rect, text));
  const QRect line = places[9].rect;
  EXPECT_EQ(image.pixel(line.center().x(), line.top() + line.height() / 2) & 0xFFFFFF, separator & 0xFFFFFF);
  EXPECT_EQ(image.pixel(line.center().x(), line.top() + 1) & 0xFFFFFF, 0u);  // background above it
}

TEST_F(AlphaWndTest, LampsAndTheWarningBackground) {
  auto wnd = MakeGps(false);
  const QSize size = wnd->ClientArea()->size();
  const auto places = wnd->Layout(size);
  // The fix lamp (1: green), the alarm lamp (0: red).
  const QRect fix = places[places.size() - 3].rect, alarm = places[places.size() - 2].rect;
  const auto centre = [](const QImage& image, const QRect& r) { return image.pixel(r.center()) & 0xFFFFFF; };
  QImage image = wnd->Render(size);
  EXPECT_EQ(centre(image, fix), qRgb(0, 255, 0) & 0xFFFFFFu);
  EXPECT_EQ(centre(image, alarm), qRgb(255, 0, 0) & 0xFFFFFFu);
  // Kind 12 is green at 0.
  wnd->Groups()[1].rows[3].cells[2].code = AK_LAMP_INVERSE;
  image = wnd->Render(size);
  EXPECT_EQ(centre(image, alarm), qRgb(0, 255, 0) & 0xFFFFFFu);

  // The host's warning byte turns the whole background at the next paint.
  EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0u);
  uint8_t warning = 1;
  wnd->m_pWarning = &warning;
  image = wnd->Render(size);
  EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFFu);
  EXPECT_EQ(image.pixel(size.width() - 2, size.height() - 2) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFFu);
  warning = 0;
  EXPECT_EQ(wnd->Render(size).pixel(1, 1) & 0xFFFFFF, 0u);
  wnd->m_Warning = 1;
  EXPECT_EQ(wnd->Render(size).pixel(1, 1) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFFu);

  // Night dims every colour the window draws with (0.3 by default).
  ASSERT_TRUE(CSettings::WriteInt("Colour Palette", "Mode", 2));
  image = wnd->Render(size);
  EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, qRgb(77, 0, 0) & 0xFFFFFFu);
  EXPECT_EQ(centre(image, fix), qRgb(0, 77, 0) & 0xFFFFFFu);
}

TEST_F(AlphaWndTest, OwnTitleBarOnlyWithoutCaption) {
  auto wnd = MakeGps(false);
  wnd->m_ShowTitle = 1;
  const QSize size(300, 200);
  const int top = wnd->Layout(size).front().rect.top();
  EXPECT_EQ(top, GetFrameMetrics().cyFrame);  // the frame has its caption
  wnd->m_Caption = 0;
  wnd->UpdateCaption();
  EXPECT_EQ(wnd->Layout(size).front().rect.top(), GetFrameMetrics().cyCaption + GetFrameMetrics().cyFrame);
  const QImage image = wnd->Render(size);
  const QColor bar = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_TRUE(HasColour(image, QRect(0, 0, size.width(), GetFrameMetrics().cyCaption), bar.rgb()));
  wnd->m_Section.clear();  // no name, no bar
  EXPECT_EQ(wnd->Layout(size).front().rect.top(), top);
}

// ---- buttons and the configure request ---------------------------------------

TEST_F(AlphaWndTest, ReleasingInsideAButtonPostsItsId) {
  auto wnd = MakeGps(false);
  const auto places = wnd->Layout(wnd->ClientArea()->size());
  const CAlphaWnd::CellPlace& place = places.back();
  ASSERT_TRUE(place.cell->IsButton());
  const QPoint offset = wnd->ClientArea()->pos();
  const QPoint inside = CAlphaWnd::ButtonRect(*place.cell, place.rect).center() + offset;
  const QPoint elsewhere = places[1].rect.center() + offset;

  // Pressed elsewhere, released inside: the id goes to the owner.
  QTest::mousePress(wnd.get(), Qt::LeftButton, {}, elsewhere);
  EXPECT_EQ(place.cell->pressed, 0);
  QTest::mouseRelease(wnd.get(), Qt::LeftButton, {}, inside);
  Flush();
  ASSERT_EQ(m_owner.received.size(), 1u);
  EXPECT_EQ(m_owner.received[0].message, UmAlphaButton());
  EXPECT_EQ(m_owner.received[0].wParam, 0u);
  EXPECT_EQ(m_owner.received[0].lParam, 7);
  EXPECT_EQ(m_owner.received[0].object, wnd.get());

  // Pressed inside it shows pressed; released elsewhere nothing is posted
  // and the button lets go.
  QTest::mousePress(wnd.get(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(place.cell->pressed, 1);
  QTest::mouseRelease(wnd.get(), Qt::LeftButton, {}, elsewhere);
  Flush();
  EXPECT_EQ(m_owner.received.size(), 1u);
  EXPECT_EQ(place.cell->pressed, 0);

  // A second press and release inside posts again.
  QTest::mouseClick(wnd.get(), Qt::LeftButton, {}, inside);
  Flush();
  EXPECT_EQ(m_owner.received.size(), 2u);
  // The button is half as high as its square: a point just above it misses.
  const QRect button = CAlphaWnd::ButtonRect(*place.cell, place.rect);
  EXPECT_EQ(button.width(), place.rect.height() - 4);
  QTest::mouseClick(wnd.get(), Qt::LeftButton, {}, QPoint(button.center().x(), button.top() - 2) + offset);
  Flush();
  EXPECT_EQ(m_owner.received.size(), 2u);
}

TEST_F(AlphaWndTest, RightClickAsksTheOwnerToConfigure) {
  auto wnd = MakeGps(false);
  wnd->m_List1 = {"Position", "Quality", "Trend"};
  QTest::mousePress(wnd.get(), Qt::RightButton, {}, QPoint(20, 20));
  QTest::mouseRelease(wnd.get(), Qt::RightButton, {}, QPoint(20, 20));
  Flush();
  ASSERT_EQ(m_owner.received.size(), 1u);
  EXPECT_EQ(m_owner.received[0].message, UmWindowConfigure());
  EXPECT_EQ(m_owner.received[0].wParam, 3u);
  EXPECT_EQ(m_owner.received[0].object, wnd.get());
}

// ---- trend graph ---------------------------------------------------------------

TEST(TrendGraphRange, FollowsTheLatestValues) {
  struct Case {
    double min, max;
    double a;
    std::optional<double> b;
    bool moved;
    double newMin, newMax;
  };
  const Case cases[] = {
      {0, 10, 14.2, {}, true, 9, 19},     // floor(14.2 - 5)
      {0, 10, 5, {}, false, 0, 10},       // inside
      {0, 10, 10, 0, false, 0, 10},       // on the bounds
      {0, 10, -3.5, {}, true, -9, 1},     // floor(-8.5)
      {0, 10, 12, 16, true, 9, 19},       // both, close: floor((12 + 16 - 10) / 2)
      {0, 10, 12, 30, true, 7, 17},       // both, far apart: series 1 decides
      {0, 10, DBL_MAX, 25, true, 20, 30}, // series 2 only
      {10, 0, 14.2, {}, true, 19, 9},     // inverted: the roles of the bounds swap
      {0, 10, DBL_MAX, {}, false, 0, 10}, // no value
  };
  for (const Case& c : cases) {
    TrendGraph graph;
    graph.m_Min = c.min;
    graph.m_Max = c.max;
    double a = c.a, b = c.b.value_or(0);
    graph.m_pLatest1 = &a;
    if (c.b) graph.m_pLatest2 = &b;
    EXPECT_EQ(graph.AdjustRange(), c.moved) << c.a;
    EXPECT_EQ(graph.m_Min, c.newMin) << c.a;
    EXPECT_EQ(graph.m_Max, c.newMax) << c.a;
  }
}

TEST_F(AlphaWndTest, GraphRangeKeptByTheWindowAndBarsDrawn) {
  auto wnd = MakeGps();
  m_values->trend = 14.2;
  const QSize size = wnd->ClientArea()->size();
  wnd->Render(size);
  EXPECT_EQ(wnd->m_GraphMin, 9);
  EXPECT_EQ(wnd->m_GraphMax, 19);
  // The window's range is the one a graph changed by the host goes back to.
  wnd->Graph()->m_Min = 100;
  m_values->trend = 10;
  wnd->Render(size);
  EXPECT_EQ(wnd->Graph()->m_Min, 9);
  EXPECT_EQ(wnd->m_GraphMax, 19);

  // A range through 0 draws the zero line; the bars rise from it.
  TrendGraph& graph = *wnd->Graph();
  wnd->m_GraphMin = -10;
  wnd->m_GraphMax = 10;
  m_values->trend = 0;
  wnd->Render(size);  // sizes the offsets to the plot
  DataWindowHost::SpreadOffsets(graph);
  graph.m_Series1.assign(graph.m_Series1.size(), 5.0);  // half way up the upper half
  graph.m_Series1[1] = -5.0;
  const QImage image = wnd->Render(size);
  const QRect plot = graph.PlotRect();
  const int inside = plot.height() - 2, bottom = plot.bottom();
  const int zeroY = bottom - static_cast<int>(std::lround(inside / 2.0));
  const QRgb lower = Pixel(graph.m_Colours[TrendGraph::LOWER]), fill = Pixel(graph.m_Colours[TrendGraph::FILL]);
  const int x0 = plot.left() + graph.m_Offsets[0], x1 = plot.left() + graph.m_Offsets[1];
  EXPECT_EQ(image.pixel(x0, zeroY - inside / 8) & 0xFFFFFF, lower & 0xFFFFFF);     // within the bar
  EXPECT_EQ(image.pixel(x0, zeroY - inside * 3 / 8) & 0xFFFFFF, fill & 0xFFFFFF);  // above it
  EXPECT_EQ(image.pixel(x0, zeroY + inside / 8) & 0xFFFFFF, fill & 0xFFFFFF);      // below the zero line
  EXPECT_EQ(image.pixel(x1, zeroY + inside / 8) & 0xFFFFFF, lower & 0xFFFFFF);     // a negative bar
  EXPECT_EQ(image.pixel(x0 + 1, zeroY) & 0xFFFFFF, Pixel(graph.m_Colours[TrendGraph::ZERO_LINE]) & 0xFFFFFF);

  // A second series: the part above the lower one in its own rise colour.
  double latest2 = 0;
  std::vector<double> second(graph.m_Series1.size(), 8.0);
  graph.m_pLatest2 = &latest2;
  graph.m_Series2 = second;
  const QImage two = wnd->Render(size);
  EXPECT_EQ(two.pixel(x0, zeroY - inside / 8) & 0xFFFFFF, lower & 0xFFFFFF);
  EXPECT_EQ(two.pixel(x0, zeroY - inside * 3 / 8) & 0xFFFFFF, Pixel(graph.m_Colours[TrendGraph::RISE2]) & 0xFFFFFF);
}

}  // namespace
