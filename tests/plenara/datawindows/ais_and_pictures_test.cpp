// The AIS window's copy of its target and its paging, and the GPS and AIS
// windows drawn in the day and night palettes (saved as pictures to look at).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <string>

#include "common/settings.h"
#include "gps_host.h"
#include "platform/messages.h"
#include "testenv/test_env.h"

namespace {

using DataWindowHost::AisTarget;

class AisWindowTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    for (const char* mmsi : {"235000001", "235000002", "235000003"})
      m_ais.m_Targets.Add(AisTarget(mmsi, (std::string("Vessel ") + mmsi[8]).c_str(), 90, 5));
    m_wnd = std::make_unique<CAlphaAis>(&m_ais);
    m_wnd->SetGroups(DataWindowHost::AisGroups(*m_wnd));
    ASSERT_TRUE(m_wnd->Create(nullptr));
    m_wnd->resize(300, 200);
    m_wnd->show();
  }
  void PaintWindow() {
    Platform::Messages::Post(m_wnd.get(), UmPaintWindow(), 0, 0);
    QCoreApplication::sendPostedEvents();
  }
  std::string Shown() const { return m_wnd->Target().m_Mmsi; }

  CAis m_ais;
  std::unique_ptr<CAlphaAis> m_wnd;
};

TEST_F(AisWindowTest, CopiesTheSelectedOrFirstTarget) {
  EXPECT_EQ(m_wnd->m_Section, "AIS");
  PaintWindow();
  EXPECT_EQ(Shown(), "235000001");  // none selected: the first
  EXPECT_EQ(m_ais.m_Selected, -1);
  EXPECT_EQ(m_wnd->Text().rfind("MMSI: 235000001\r\nName: Vessel 1\r\n", 0), 0u);
  m_ais.m_Selected = 2;
  PaintWindow();
  EXPECT_EQ(Shown(), "235000003");
  // A copy: the host's later changes show at the next paint message only.
  m_ais.m_Targets[2].m_Name = "Renamed";
  EXPECT_EQ(m_wnd->Target().m_Name, "Vessel 3");
  PaintWindow();
  EXPECT_EQ(m_wnd->Target().m_Name, "Renamed");
  // An index past the table selects nothing: the first again.
  m_ais.m_Selected = 7;
  PaintWindow();
  EXPECT_EQ(Shown(), "235000001");
  // An empty table clears the copy.
  m_ais.m_Targets.RemoveAll();
  PaintWindow();
  EXPECT_EQ(Shown(), "n/a");
  EXPECT_EQ(m_wnd->Target().m_Name, "n/a");
  EXPECT_EQ(m_wnd->Text().rfind("MMSI: n/a\r\n", 0), 0u);
}

TEST_F(AisWindowTest, PageUpAndPageDownStepThroughTheTargets) {
  struct Step {
    int selected;  // before the key
    Qt::Key key;
    int after;
  };
  const Step steps[] = {
      {-1, Qt::Key_PageUp, 0},    // from none: the first
      {0, Qt::Key_PageUp, 1},
      {1, Qt::Key_PageUp, 2},
      {2, Qt::Key_PageUp, 0},     // past the last: the first
      {-1, Qt::Key_PageDown, 0},  // from none: the first
      {0, Qt::Key_PageDown, 2},   // from the first: the last
      {2, Qt::Key_PageDown, 1},
      {9, Qt::Key_PageDown, 0},   // an index past the table is none
  };
  for (const Step& s : steps) {
    m_ais.m_Selected = s.selected;
    QTest::keyClick(m_wnd.get(), s.key);
    EXPECT_EQ(m_ais.m_Selected, s.after) << s.selected << " " << s.key;
    // The copy follows at once.
    EXPECT_EQ(Shown(), m_ais.m_Targets[s.after].m_Mmsi) << s.selected << " " << s.key;
  }
  // Other keys leave the selection alone; so does an empty table.
  m_ais.m_Selected = 1;
  QTest::keyClick(m_wnd.get(), Qt::Key_Down);
  EXPECT_EQ(m_ais.m_Selected, 1);
  m_ais.m_Targets.RemoveAll();
  m_ais.m_Selected = -1;
  EXPECT_FALSE(m_wnd->StepTarget(Qt::Key_PageUp));
  EXPECT_EQ(m_ais.m_Selected, -1);
  // Without a table at all.
  m_wnd->SetAis(nullptr);
  EXPECT_FALSE(m_wnd->StepTarget(Qt::Key_PageDown));
  PaintWindow();
  EXPECT_EQ(Shown(), "n/a");
}

// ---- pictures --------------------------------------------------------------

class DataWindowPictures : public TestSupport::TestEnv {
 protected:
  static QString Folder() {
    const QString folder = QString(TEST_BINARY_DIR) + "/pictures";
    QDir().mkpath(folder);
    return folder;
  }
};

TEST_F(DataWindowPictures, GpsAndAisInTheDayAndNightPalettes) {
  DataWindowHost::GpsValues values;
  CAlphaGps gps;
  gps.SetGroups(DataWindowHost::GpsGroups(values));
  gps.AttachGraph(DataWindowHost::SpeedGraph(values));
  ASSERT_TRUE(gps.Create(nullptr));
  CAis ais;
  CAisTarget target = AisTarget("235012345", "Northern Star", 247.5, 6.2);
  ais.m_Targets.Add(target);
  CAlphaAis aisWnd(&ais);
  aisWnd.SetGroups(DataWindowHost::AisGroups(aisWnd));
  ASSERT_TRUE(aisWnd.Create(nullptr));
  aisWnd.Refresh();

  const QSize gpsSize(340, 380), aisSize(320, 190);
  gps.Render(gpsSize);  // sizes the graph's offsets
  DataWindowHost::SpreadOffsets(*gps.Graph());
  struct Palette {
    int mode;
    const char* name;
    int level;  // of a full channel
  };
  for (const Palette& p : {Palette{0, "day", 255}, Palette{2, "night", 77}}) {
    ASSERT_TRUE(CSettings::WriteInt("Colour Palette", "Mode", p.mode));
    const QImage gpsImage = gps.Render(gpsSize), aisImage = aisWnd.Render(aisSize);
    EXPECT_TRUE(gpsImage.save(Folder() + "/gps_" + p.name + ".png"));
    EXPECT_TRUE(aisImage.save(Folder() + "/ais_" + p.name + ".png"));
    // The titles are yellow, dimmed at night; the fix lamp green.
    const auto yellow = qRgb(p.level, p.level, 0), green = qRgb(0, p.level, 0);
    for (const auto& [image, wnd] : {std::pair{&gpsImage, static_cast<CAlphaWnd*>(&gps)},
                                     std::pair{&aisImage, static_cast<CAlphaWnd*>(&aisWnd)}}) {
      const auto places = wnd->Layout(image->size());
      bool title = false;
      const QRect r = places.front().rect;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) title = title || image->pixel(x, y) == yellow;
      EXPECT_TRUE(title) << p.name;
    }
    const auto places = gps.Layout(gpsSize);
    EXPECT_EQ(gpsImage.pixel(places[places.size() - 3].rect.center()), green) << p.name;
  }
}

}  // namespace
