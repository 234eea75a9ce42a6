// "&Zoom to File" over the files of the last fishing-hazard (and Tervik)
// load: the remembered row selected and scrolled into view, OK and a double
// click zooming through ZoomToChart (a fake here), a file without vertices,
// Cancel, the keys and mouse on the grid, the refill on activation, and a
// folder changed in the loader dialog without "&Apply".
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <cstdio>
#include <filesystem>

#include "overlays_env.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"

namespace {

namespace fs = std::filesystem;
using Overlays::FrmZoomToOverlay;

class ZoomTest : public OverlaysEnv {
 protected:
  void SetUp() override {
    OverlaysEnv::SetUp();
    OpenPlain(800, 600);
    ChartObjects::H().ZoomToChart = [this](const PositionRecord& p) { zooms.push_back(p); };
    // Twelve files, the third without a vertex: file n lies n minutes north.
    folder = MakeDir("seafish");
    for (int n = 1; n <= 12; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "f%02d.kis", n);
      std::ofstream(folder / name, std::ios::binary)
          << (n == 3 ? std::string("KGAS\r\n") : "X,50 " + std::to_string(n) + " N,1 30 W,x\r\n");
    }
    Seafish::LoadSeafishData(folder.string(), Overlays::ListOverlayFiles(folder.string(), "*.kis"));
    ZoomKIS::InitZoomKIS();
  }
  void TearDown() override {
    ChartObjects::Reset();
    OverlaysEnv::TearDown();
  }
  // Shows the list; `act` works the form, and its result ends the showing.
  void Show(const std::function<void(FrmZoomToOverlay&)>& act) {
    Prompter().QueueForm([&](QDialog* d) {
      auto* form = dynamic_cast<FrmZoomToOverlay*>(d);
      EXPECT_NE(form, nullptr);
      if (form) act(*form);
      return 0;
    });
    ZoomKIS::ShowZoomToKIS();
  }
  static Common::cListBox& Grid() { return ZoomKIS::Z().grid; }
  static double North(int minutes) { return 50 * 3600 + minutes * 60; }
  fs::path folder;
  std::vector<PositionRecord> zooms;
};

TEST_F(ZoomTest, OkZoomsToTheRowsFileAndTheRowComesBackInView) {
  Show([](FrmZoomToOverlay& form) {
    EXPECT_EQ(form.windowTitle().toStdString(), "Zoom To KIS Data");
    EXPECT_EQ(form.Picture()->objectName().toStdString(), "PicZoomToKIS");
    EXPECT_EQ(Grid().Rows(), 12);
    EXPECT_EQ(Grid().ColumnTitle(1), "Filename");
    EXPECT_EQ(Grid().Selected(), 1);
    for (int i = 0; i < 4; ++i) ZoomKIS::ZoomKISListKey(40);
    form.ComOK()->click();
  });
  ASSERT_EQ(zooms.size(), 1u);
  EXPECT_DOUBLE_EQ(zooms[0].wgs84.lat, North(5));
  EXPECT_DOUBLE_EQ(zooms[0].wgs84.lon, -5400);
  EXPECT_FALSE(zooms[0].inside.empty()) << "placed on the open chart";
  EXPECT_EQ(ZoomKIS::LastZoomedKISFile(), "f05.kis");
  EXPECT_EQ(mouseModes.back(), 1);

  // Shown again: row 5 selected and in view; a double click zooms again.
  Show([](FrmZoomToOverlay& form) {
    EXPECT_EQ(Grid().Selected(), 5);
    const int top = form.VScroll1()->value();
    const int visible = Common::cListBox::VisibleRows(form.Picture()->height());
    EXPECT_LT(visible, 12) << "the list must scroll for this check";
    EXPECT_GT(top, 1);
    EXPECT_TRUE(5 >= top && 5 < top + visible) << top;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(20, 30), QPointF(20, 30), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(form.Picture(), &dbl);
  });
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_DOUBLE_EQ(zooms[1].wgs84.lat, North(5));
}

TEST_F(ZoomTest, FilesWithoutVerticesCancelAndNothingLoaded) {
  struct Case {
    int row;
    int north;  // the minutes zoomed to
  };
  // Row 3 gave no vertex: the next file's first.
  for (const Case& c : {Case{3, 4}, Case{12, 12}}) {
    zooms.clear();
    Show([&](FrmZoomToOverlay& form) {
      Grid().Selected(c.row);
      form.ComOK()->click();
    });
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_DOUBLE_EQ(zooms[0].wgs84.lat, North(c.north));
  }
  // The last file without a vertex zooms nowhere (never to 0, 0).
  fs::remove(folder / "f11.kis");
  std::ofstream(folder / "f12.kis", std::ios::binary) << "KOIL\r\n";
  Seafish::LoadSeafishData(folder.string(), Overlays::ListOverlayFiles(folder.string(), "*.kis"));
  zooms.clear();
  Show([](FrmZoomToOverlay& form) {
    ZoomKIS::ZoomKISListKey(35);
    form.ComOK()->click();
  });
  EXPECT_TRUE(zooms.empty());
  EXPECT_EQ(ZoomKIS::LastZoomedKISFile(), "f12.kis");

  // Cancel changes nothing.
  Show([](FrmZoomToOverlay& form) {
    ZoomKIS::ZoomKISListKey(36);
    form.ComCancel()->click();
  });
  EXPECT_TRUE(zooms.empty());
  EXPECT_EQ(ZoomKIS::LastZoomedKISFile(), "f12.kis");

  // Nothing loaded: no list at all.
  Seafish::Reset();
  Prompter().Clear();
  ZoomKIS::ShowZoomToKIS();
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(ZoomTest, KeysMouseAndActivationWorkTheGrid) {
  Show([](FrmZoomToOverlay& form) {
    const int visible = Common::cListBox::VisibleRows(form.Picture()->height());
    struct Step {
      int key, row;
    };
    const Step steps[] = {{35, 12}, {38, 11}, {33, 11 - (visible - 1)}, {36, 1}, {40, 2},
                          {34, 2 + visible - 1}, {65, 2 + visible - 1}};
    for (const Step& s : steps) {
      ZoomKIS::ZoomKISListKey(s.key);
      EXPECT_EQ(Grid().Selected(), s.row) << "key " << s.key;
    }
    // A press on the second row shown.
    const int top = form.VScroll1()->value();
    ZoomKIS::ZoomKISListMouse(0, 30, 21 + 20 + 10);
    ZoomKIS::ZoomKISListMouse(2, 30, 21 + 20 + 10);
    EXPECT_EQ(Grid().Selected(), top + 1);
    // Activation fills the grid again.
    Grid().ClearRows();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(Grid().Rows(), 12);
  });
}

TEST_F(ZoomTest, TheListNamesTheLoadedFilesAfterTheFolderChanged) {
  const fs::path other = MakeDir("other");
  std::ofstream(other / "new.kis") << "X,51 0 N,1 0 W,x\r\n";
  Seafish::SeafishForm().SetFolder(other.string());
  ASSERT_EQ(Seafish::SeafishForm().ListedFiles(), (std::vector<std::string>{"new.kis"}));
  Show([](FrmZoomToOverlay& form) {
    EXPECT_EQ(Grid().Rows(), 12);
    EXPECT_EQ(Grid().Item(1, 1), "f01.kis");
    form.ComOK()->click();
  });
  ASSERT_EQ(zooms.size(), 1u);
  EXPECT_DOUBLE_EQ(zooms[0].wgs84.lat, North(1));

  // The Tervik pair: its own caption and data.
  std::ofstream(MakeDir("tervik") / "t.gps") << "T N50\xB0" "07' W001\xB0" "30' a b 1\r\n";
  Tervik::LoadTervikData((Home() / "tervik").string(), {"t.gps"});
  Prompter().QueueForm([](QDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "Zoom To Tervik Data");
    EXPECT_EQ(ZoomTervik::Z().grid.Item(1, 1), "t.gps");
    ZoomTervik::ZoomToTervikFile();
    return 0;
  });
  ZoomTervik::ShowZoomToTervik();
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_DOUBLE_EQ(zooms[1].wgs84.lat, North(7));
  EXPECT_EQ(ZoomTervik::LastZoomedTervikFile(), "t.gps");
}

}  // namespace
