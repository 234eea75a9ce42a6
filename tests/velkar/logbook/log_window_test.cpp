// The log window: the grid arithmetic and selection, column dragging, the
// in-place forecast editor, the buttons, and what OK and Cancel take over.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "logbook_env.h"
#include "velkar/logbook/frm_log.h"
#include "velkar/logbook/frm_log_entry.h"

namespace {

using Logs::FrmLog;
using LogbookTest::Serial;
namespace fs = std::filesystem;

// Drives the one log window that Logs::LogWindow() keeps, and checks what its mouse handling and
// buttons leave in the shared state: the log and selection in Logs::S(), the column edges and drag
// state in Logs::W(). A test first puts a log in place with Crafted, then either works on the
// hidden window through f and redraws it itself, or passes an action to View, which runs while the
// window is up. Such an action ends by clicking OK or Cancel, and the results are read once View
// has returned.
class LogWindowTest : public LogbookTest::LogEnv {
 protected:
  void SetUp() override {
    LogEnv::SetUp();
    Logs::InitLogs();  // the Logs folder in the test's user data folder
    // The window outlives a showing, with its tab and scroll positions, so it is reset before f is
    // fetched. Without this a test would start from what the one before it left.
    Logs::ResetLogWindow();
    Logs::InitLogColumns();
    f = Logs::LogWindow();
  }
  void TearDown() override {
    // The window goes first, while the logbook state it shows is still in place; the base class
    // then resets that state.
    Logs::ResetLogWindow();
    LogEnv::TearDown();
  }
  // Today's log with `entries` entries (narrative "n<k>") and `forecasts`
  // forecasts (sea area "area<k>").
  void Crafted(int entries, int forecasts, double day = Serial(2026, 3, 14)) {
    Logs::LogbookRecord& log = Logs::S().Log;
    // Starts from an empty record, so a test can call this again for a smaller log. It replaces
    // the log only: the selection, the scroll bars and the drawn grid stay as they were until the
    // test sets or redraws them.
    log = {};
    log.LogDate = day;
    log.AutoInterval = 30;
    for (int k = 1; k <= entries; ++k) {
      Logs::LogEntryRecord e;
      e.Time = "09:00:00";
      e.WindSpeed = "12";
      e.WindDirection = "SW";
      e.Narrative = "n" + std::to_string(k);
      log.Entries.push_back(e);
    }
    for (int k = 1; k <= forecasts; ++k) {
      Logs::ForecastRecord fc;
      fc.Time = "06:00";
      fc.SeaArea = "area" + std::to_string(k);
      log.Forecasts.push_back(fc);
    }
    // The counts are fields of their own beside the vectors and have to agree with their sizes.
    log.NumEntries = static_cast<int16_t>(entries);
    log.NumForecasts = static_cast<int16_t>(forecasts);
  }
  static void Mouse(QWidget* w, QEvent::Type type, int x, int y) {
    // Qt's button set gives the state after the event, so the left button is in it for a press and
    // a drag but no longer for the release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void Click(QWidget* w, int x, int y) {
    Mouse(w, QEvent::MouseButtonPress, x, y);
    Mouse(w, QEvent::MouseButtonRelease, x, y);
  }
  // Runs the window through ViewCurrentLog with `action` while it is up.
  void View(std::function<void(FrmLog*)> action) {
    // Queued before the call below, because the action runs inside ViewCurrentLog.
    OnForm([action](QDialog* d) { action(qobject_cast<FrmLog*>(d)); });
    Logs::ViewCurrentLog();
  }
  void OnForm(std::function<void(QDialog*)> action) {
    Prompter().QueueForm([action](QDialog* d) {
      action(d);
      return 0;
    });
  }
  static int16_t Edge(int k) { return Logs::W().EntryEdges[static_cast<size_t>(k)]; }
  FrmLog* f = nullptr;
};

TEST_F(LogWindowTest, ColumnsAndTheFirstShowing) {
  const auto& w = Logs::W();
  EXPECT_EQ(Edge(0), 0);
  EXPECT_EQ(Edge(1), 60);
  EXPECT_EQ(Edge(12), 970);
  // The last column is as wide as the visible header, so its right edge depends on the widget's
  // width and can't be a fixed number like the others.
  EXPECT_EQ(Edge(13), 970 + f->PicLogEntryHeader()->width());
  EXPECT_EQ(w.ForecastEdges[5], 330);
  EXPECT_EQ(w.ForecastEdges[6], 400 + f->PicForecast()->width());
  EXPECT_EQ(f->windowTitle(), "Day Log");
  EXPECT_EQ(f->Tabs()->tabText(f->Tabs()->currentIndex()), "Weather Forecast");
  EXPECT_FALSE(f->isVisible());
  Crafted(0, 0);
  View([](FrmLog* d) {
    // The locale's long date: "Saturday, 14 March 2026" in British English.
    EXPECT_EQ(d->windowTitle(), "Log: " + QLocale().toString(QDate(2026, 3, 14), QLocale::LongFormat));
    EXPECT_TRUE(d->windowTitle().contains("14 March 2026"));
    d->Tabs()->setCurrentIndex(3);
    d->ComCancel()->click();
  });
  // Only hidden: the next showing keeps the tab.
  EXPECT_EQ(Logs::LogWindow(), f);
  EXPECT_EQ(f->Tabs()->currentIndex(), 3);
}

TEST_F(LogWindowTest, GridScrollBarsFollowThePageAndTheEdges) {
  Crafted(30, 0);
  struct Case {
    // The expected rows fit (height - 4) / 20 with halves rounded to even: 264 gives 260 / 20 =
    // 13, and 254 gives 250 / 20 = 12.5, so 12.
    int height, rows;
  } cases[] = {{264, 13}, {254, 12} /* 12.5 to even */, {274, 14} /* 13.5 to even */, {44, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    f->PicLogEntry()->resize(f->PicLogEntry()->width(), c.height);
    Logs::DrawLogEntryGrid();
    EXPECT_EQ(f->VScrollLogEntry()->minimum(), 1);
    // The bar's value is the number of the first row shown, counted from 1. With 13 rows on the
    // page the maximum is 30 - 13 + 1 = 18, and rows 18 to 30 fill the last page exactly.
    EXPECT_EQ(f->VScrollLogEntry()->maximum(), 30 - c.rows + 1);
    EXPECT_EQ(f->VScrollLogEntry()->pageStep(), c.rows - 1);
  }
  const int width = f->PicLogEntry()->width();
  EXPECT_EQ(f->HScrollLogEntry()->maximum(), Edge(13) - width + 1);
  EXPECT_EQ(f->HScrollLogEntry()->pageStep(), width - 1);
  EXPECT_EQ(f->HScrollLogEntry()->singleStep(), 20);
  // Fewer entries than a page: the bar stays at 1 and its value comes down.
  f->PicLogEntry()->resize(f->PicLogEntry()->width(), 264);
  // Set above the coming maximum on purpose. Three entries on a page of 13 rows would give 3 - 13
  // + 1 = -9; the maximum is held at 1 instead, and the 10 has to follow it down.
  f->VScrollLogEntry()->setValue(10);
  Crafted(3, 0);
  Logs::DrawLogEntryGrid();
  EXPECT_EQ(f->VScrollLogEntry()->maximum(), 1);
  EXPECT_EQ(f->VScrollLogEntry()->value(), 1);
}

TEST_F(LogWindowTest, ClicksSelectTheRowUnderTheMouse) {
  Crafted(20, 0);
  Logs::DrawLogEntryGrid();
  QWidget* grid = f->PicLogEntry();
  // Rows are 20 pixels high, so y = 45 lies in the third one, and with the bar at 1 that is entry
  // 3.
  Click(grid, 30, 45);
  EXPECT_EQ(Logs::S().SelectedEntry, 3);
  f->VScrollLogEntry()->setValue(5);  // the second page's first row is 5
  Click(grid, 30, 5);
  EXPECT_EQ(Logs::S().SelectedEntry, 5);
  Click(grid, 30, 12 * 20 + 5);  // row 17
  EXPECT_EQ(Logs::S().SelectedEntry, 17);
  // Below the last entry: the selection stays.
  Crafted(2, 0);
  // Back from 5 to 1, so that the click at y = 100 falls on row 6, well past the two entries.
  f->VScrollLogEntry()->setValue(1);
  Logs::S().SelectedEntry = 2;
  Click(grid, 30, 100);
  EXPECT_EQ(Logs::S().SelectedEntry, 2);
  // The selected row is drawn in the highlight colour.
  Logs::DrawLogEntryGrid();
  // With entry 2 selected, y = 25 is inside its row and y = 5 inside the row above.
  EXPECT_EQ(grid->grab().toImage().pixelColor(2, 25), f->palette().color(QPalette::Highlight));
  EXPECT_NE(grid->grab().toImage().pixelColor(2, 5), f->palette().color(QPalette::Highlight));
}

TEST_F(LogWindowTest, DoubleClickEditsTheSelectedEntry) {
  Crafted(3, 0);
  View([this](FrmLog* d) {
    // Queued while the log window is already up: the double click below opens the entry form,
    // which takes this action.
    OnForm([](QDialog* entry) {
      auto* form = qobject_cast<Logs::FrmLogEntry*>(entry);
      form->TxtNarrative()->setPlainText("Reefed");
      form->ComOK()->click();
    });
    Click(d->PicLogEntry(), 30, 25);
    QTest::mouseDClick(d->PicLogEntry(), Qt::LeftButton, {}, QPoint(30, 25));
    d->ComCancel()->click();
  });
  // Selection counts from 1 and the vector from 0, so the click at y = 25 selects entry 2, which
  // is Entries[1].
  EXPECT_EQ(Logs::S().Log.Entries[1].Narrative, "Reefed");
  EXPECT_EQ(Logs::S().Log.Entries[0].Narrative, "n1");
}

TEST_F(LogWindowTest, DraggingAnEdgeMovesItAndTheEdgesRightOfIt) {
  Crafted(5, 3);
  for (int scrolled : {1, 200}) {
    SCOPED_TRACE(scrolled);
    // Puts the edges back, since the round before has moved them.
    Logs::InitLogColumns();
    f->HScrollLogEntry()->setValue(scrolled);
    Logs::DrawLogEntryGrid();
    // A bar that had stopped short of the wanted value would make every x below miss its edge.
    ASSERT_EQ(f->HScrollLogEntry()->value(), scrolled);
    QWidget* header = f->PicLogEntryHeader();
    // A copy, as the drag changes the edges in place.
    const auto before = Logs::W().EntryEdges;
    const int x = Edge(4) - scrolled;  // the Course column's right edge
    // Two pixels off starts nothing.
    Mouse(header, QEvent::MouseButtonPress, x + 2, 5);
    EXPECT_EQ(Logs::W().ResizingColumn, 0);
    Mouse(header, QEvent::MouseButtonRelease, x + 2, 5);
    Mouse(header, QEvent::MouseButtonPress, x + 1, 5);
    EXPECT_EQ(Logs::W().ResizingColumn, 4);
    EXPECT_EQ(header->cursor().shape(), Qt::SizeHorCursor);
    Mouse(header, QEvent::MouseMove, x + 31, 5);
    // The edge goes to the mouse position plus the scroll offset, (x + 31) + scrolled. The pixel
    // by which the press missed the edge is not carried along, so the move is 31 and not 30.
    EXPECT_EQ(Edge(4), before[4] + 31);  // the edge is under the mouse
    EXPECT_EQ(Edge(13), before[13] + 31);
    Mouse(header, QEvent::MouseMove, x - 100, 5);  // past its left neighbour
    Mouse(header, QEvent::MouseButtonRelease, x - 100, 5);
    for (int k = 0; k <= 3; ++k) EXPECT_EQ(Edge(k), before[static_cast<size_t>(k)]);
    for (int k = 4; k <= 13; ++k) EXPECT_EQ(Edge(k), before[static_cast<size_t>(k)] - 100) << k;
    // A left neighbour does not stop the drag: the edges may cross, and those further right keep
    // their distance from the dragged one.
    EXPECT_LT(Edge(4), Edge(3));
    EXPECT_EQ(Logs::W().ResizingColumn, 0);
    EXPECT_EQ(Logs::W().DragAnchor, 0);
    // The resize cursor is taken off the header altogether, not replaced by another one set on it.
    EXPECT_FALSE(header->testAttribute(Qt::WA_SetCursor));
  }
  // The forecast header by the same rules, scrolled sideways.
  Logs::InitLogColumns();
  Logs::DrawForecastGrid();
  f->HScrollForecast()->setValue(100);
  const int x = Logs::W().ForecastEdges[3] - 100;
  Mouse(f->PicForecastHeader(), QEvent::MouseButtonPress, x, 5);
  // No move event comes between press and release, so the release has to apply the last position
  // itself.
  Mouse(f->PicForecastHeader(), QEvent::MouseButtonRelease, x + 25, 5);
  EXPECT_EQ(Logs::W().ForecastEdges[3], 190 + 25);
  EXPECT_EQ(Logs::W().ForecastEdges[4], 260 + 25);
  EXPECT_EQ(Logs::W().ForecastEdges[2], 110);
}

TEST_F(LogWindowTest, TheForecastEditorSitsOnTheClickedCellAndStoresEachChange) {
  Crafted(0, 0);
  View([this](FrmLog* d) {
    d->ComNewForecast()->click();
    SetTime(2026, 3, 14, 11, 45, 0);
    d->ComNewForecast()->click();
    d->HScrollForecast()->setValue(100);
    // Scrolled by 100: the Sea Area column (40 to 110) shows from -60 to 10.
    Click(d->PicForecast(), 5, 25);
    QLineEdit* editor = d->TxtForecast();
    EXPECT_FALSE(editor->isHidden());
    // The editor is placed in the coordinates of the grid's parent, hence the grid's own x and y.
    // The column starts at 40 - 100 = -60 and is 110 - 40 = 70 wide; the second row starts at 20.
    EXPECT_EQ(editor->geometry(), QRect(d->PicForecast()->x() - 60, d->PicForecast()->y() + 20, 70, 20));
    editor->selectAll();
    QTest::keyClicks(editor, "Wight \"E\"");
    // The next column of the first row: the editor moves there.
    Click(d->PicForecast(), 50, 5);
    QTest::keyClicks(editor, "N4");
    // Cancel does not take the typed texts back, because the editor has already stored each change
    // in the log.
    d->ComCancel()->click();
  });
  const auto& fc = Logs::S().Log.Forecasts;
  ASSERT_EQ(fc.size(), 2u);
  EXPECT_EQ(fc[0].Time, "10:00");
  EXPECT_EQ(fc[1].Time, "10:00");  // a second one repeats the first's time
  EXPECT_EQ(fc[1].SeaArea, "Wight 'E'");
  EXPECT_EQ(fc[0].WindNow, "N4");
  // Columns count from 1: x = 50 plus the scroll of 100 is 150, between edge 2 at 110 and edge 3
  // at 190.
  EXPECT_EQ(Logs::W().SelectedForecastColumn, 3);  // kept for the next showing
}

TEST_F(LogWindowTest, DeletingTheOnlyEntryEmptiesTheGridAndEditDoesNothing) {
  Crafted(1, 1);
  View([this](FrmLog* d) {
    d->ComDeleteLogEntry()->click();
    d->ComDeleteForecast()->click();
    d->ComDeleteForecast()->click();  // nothing left: nothing happens
    // Taken after the deletes, so that only a prompt raised by Edit could change the count.
    const size_t asked = Prompter().Records().size();
    d->ComEditLogEntry()->click();
    EXPECT_EQ(Prompter().Records().size(), asked);
    EXPECT_EQ(d->VScrollLogEntry()->maximum(), 1);
    d->ComCancel()->click();
  });
  EXPECT_EQ(Logs::S().Log.NumEntries, 0);
  EXPECT_TRUE(Logs::S().Log.Entries.empty());
  EXPECT_EQ(Logs::S().Log.NumForecasts, 0);
  EXPECT_EQ(Logs::S().SelectedEntry, 0);
}

TEST_F(LogWindowTest, OkTakesOverTheIntervalInItsRange) {
  struct Case {
    const char* typed;
    // Numbers are rounded with halves to even and then held between 1 and 60. Text that is no
    // number, an empty box and a number too large to represent leave the 30 that Crafted set.
    int32_t interval;
  } cases[] = {{"0", 1}, {"90", 60}, {"12.5", 12}, {"13.5", 14}, {"abc", 30}, {"", 30}, {"1e999", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Crafted(0, 0);
    View([&](FrmLog* d) {
      d->ChkAutoLog()->setChecked(true);
      EXPECT_TRUE(d->TxtAutoInterval()->isEnabled());
      d->TxtAutoInterval()->setText(QString::fromLatin1(c.typed));
      d->ComOK()->click();
    });
    EXPECT_EQ(Logs::S().Log.AutoLog, 1);
    EXPECT_EQ(Logs::S().Log.AutoInterval, c.interval);
    // Saved: the file reads back with the interval.
    Logs::S().Log.AutoInterval = -5;
    ASSERT_TRUE(Logs::OpenLog("20260314.log"));
    EXPECT_EQ(Logs::S().Log.AutoInterval, c.interval);
  }
}

TEST_F(LogWindowTest, SaveTrackFollowsItsBoxOnlyForTodaysLog) {
  Crafted(0, 0);
  Logs::S().SaveTrack = 0;
  View([](FrmLog* d) {
    EXPECT_TRUE(d->ChkSaveTrack()->isEnabled());
    EXPECT_FALSE(d->ChkSaveTrack()->isChecked());
    d->ChkSaveTrack()->setChecked(true);
    d->ComOK()->click();
  });
  EXPECT_EQ(Logs::S().SaveTrack, 1);
  // A day other than the clock's 14 March. SaveTrack is still 1 from the first half, so the 0 at
  // the end shows that OK stores the cleared, disabled box too.
  Crafted(0, 0, Serial(2026, 3, 10));
  View([](FrmLog* d) {
    EXPECT_FALSE(d->ChkSaveTrack()->isEnabled());
    EXPECT_FALSE(d->ChkSaveTrack()->isChecked());
    d->ComOK()->click();
  });
  EXPECT_EQ(Logs::S().SaveTrack, 0);
}

TEST_F(LogWindowTest, CancelAfterAnEarlierOkKeepsTheFieldsButNotTheEntryEdits) {
  Crafted(2, 0);
  View([](FrmLog* d) {
    d->TxtCurrPort()->setText("Cowes");
    d->TxtPortTide(7)->setText("16:40");
    d->ComOK()->click();
  });
  View([](FrmLog* d) {
    EXPECT_EQ(d->TxtCurrPort()->text(), "Cowes");
    d->TxtCurrPort()->setText("Poole");
    d->TxtPortTide(7)->setText("17:00");
    d->ChkAutoLog()->setChecked(true);
    // Unlike the fields, a delete changes the log at once, so Cancel brings back the port, the
    // tide and the box but not the entry.
    d->ComDeleteLogEntry()->click();
    d->ComCancel()->click();
  });
  const Logs::LogbookRecord& log = Logs::S().Log;
  EXPECT_EQ(log.CurrPort, "Cowes");
  EXPECT_EQ(log.PortTide[7], "16:40");
  EXPECT_EQ(log.AutoLog, 0);
  ASSERT_EQ(log.NumEntries, 1);
  EXPECT_EQ(log.Entries[0].Narrative, "n2");
}

TEST_F(LogWindowTest, OkAfterADayChangeWritesIntoTheNewDaysLog) {
  SetTime(2026, 3, 14, 23, 59, 0);
  Crafted(1, 0);
  // Saved before the day changes, so that there is a file of 14 March to read back at the end.
  ASSERT_TRUE(Logs::SaveLog());
  View([this](FrmLog* d) {
    // An automatic entry after midnight brings in the new day's log.
    SetTime(2026, 3, 15, 0, 1, 0);
    // Replaces Logs::S().Log while the window is up. OK must therefore write to the log that is
    // current when it is clicked, not to the one the window opened with.
    Logs::AddLogEntry(Logs::LogAutoPosition);
    d->TxtCurrPort()->setText("Yarmouth");
    d->ChkAutoLog()->setChecked(true);
    d->TxtAutoInterval()->setText("15");
    d->ComOK()->click();
  });
  EXPECT_EQ(Logs::S().Log.LogDate, Serial(2026, 3, 15));
  EXPECT_EQ(Logs::S().Log.CurrPort, "Yarmouth");
  EXPECT_EQ(Logs::S().Log.AutoInterval, 15);
  // The old day's file must have none of the fields typed after midnight.
  ASSERT_TRUE(Logs::OpenLog("20260314.log"));
  EXPECT_EQ(Logs::S().Log.CurrPort, "");
  EXPECT_EQ(Logs::S().Log.AutoLog, 0);
  EXPECT_EQ(Logs::S().Log.NumEntries, 1);
}

TEST_F(LogWindowTest, TextBoxesTurnDoubleQuotesIntoApostrophesExceptTheInterval) {
  Crafted(0, 0);
  QTest::keyClicks(f->TxtCurrPort(), "A\"B");
  QTest::keyClicks(f->TxtPortTide(9), "\"");
  QTest::keyClicks(f->TxtAutoInterval(), "\"");
  EXPECT_EQ(f->TxtCurrPort()->text(), "A'B");
  EXPECT_EQ(f->TxtPortTide(9)->text(), "'");
  // The window has not been shown in this test, so the box still holds its starting 60 and not the
  // 30 from Crafted; the typed quote is added to it unchanged.
  EXPECT_EQ(f->TxtAutoInterval()->text(), "60\"");
}

TEST_F(LogWindowTest, ImagesOfTheFourTabs) {
  Crafted(25, 4);
  Logs::S().Log.CurrPort = "Cowes";
  Logs::S().Log.PortTide = {"Portsmouth", "04:12", "16:40", "10:20", "22:51",
                            "Cowes",      "04:02", "16:30", "10:10", "22:41"};
  const fs::path folder = fs::path(TEST_BINARY_DIR) / "logbook_images";
  // Made beforehand, because saving an image does not create missing folders.
  fs::create_directories(folder);
  View([&folder](FrmLog* d) {
    for (int tab = 0; tab < 4; ++tab) {
      d->Tabs()->setCurrentIndex(tab);
      const fs::path file = folder / ("log_window_tab" + std::to_string(tab + 1) + ".png");
      // Only the saving is checked; the pictures are not compared with anything.
      EXPECT_TRUE(d->grab().save(QString::fromStdString(file.string())));
    }
    d->ComCancel()->click();
  });
}

}  // namespace
