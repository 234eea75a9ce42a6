/*
 * Drives the small modal dialogs, path forms and path settings without a user, and compares their
 * answers, layout and recorded prompts. Most tests queue an action with Press, CloseBox or OnForm
 * and then call a Show function, which hands its form to the scripted prompter; the action runs
 * inside that call, so it has to be queued first. Other tests build a form directly and read its
 * Tag or its lists. The prompter's queue and records, the settings, the chart error list and the
 * volume source are shared state, which is why some tests clear them midway.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTimer>

#include "platform/prompter.h"
#include "platform/registry.h"
#include "velkar/foundation/error_report.h"
#include "ui_test_env.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_browse.h"
#include "velkar/foundation/ui/frm_cd_paths.h"
#include "velkar/foundation/ui/frm_chart_errors.h"
#include "velkar/foundation/ui/frm_get_path.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/foundation/ui/frm_paths.h"
#include "velkar/foundation/ui/frm_problems.h"
#include "velkar/foundation/ui/frm_two_choices.h"
#include "velkar/foundation/ui/small_dialogs.h"

namespace {

// Adds one step to the common environment: a volume source installed by a test is removed before
// the base class tears down.
class UiSmallDialogs : public UiTest::UiEnv {
 protected:
  void TearDown() override {
    // UnreadableDriveGoesBack installs a lambda that holds references to its own locals. Those are
    // gone once the test body returns, so a later drive list that still called the lambda would
    // read dead objects.
    Common::SetVolumeSource(nullptr);
    UiEnv::TearDown();
  }
};

// The answer is the number of the button pressed, 1 or 2, and 0 when the form is left through the
// close box or Escape.
TEST_F(UiSmallDialogs, TwoChoicesAnswers) {
  struct Case {
    std::function<void(UiSmallDialogs*)> act;
    int expected;
  } cases[] = {
      {[](UiSmallDialogs* t) { t->Press("Com1"); }, 1},
      {[](UiSmallDialogs* t) { t->Press("Com2"); }, 2},
      {[](UiSmallDialogs* t) { t->CloseBox(); }, 0},
      {[](UiSmallDialogs* t) { t->OnForm([](QDialog* d) { d->reject(); }); }, 0},  // Escape
  };
  for (const Case& c : cases) {
    // This only queues the action; the button is pressed during the Show call that follows.
    c.act(this);
    EXPECT_EQ(Common::ShowFrmTwoChoices("No Waypoint database open",
                                        "Open existing database file or create a new one?",
                                        "Open Existing", "Create New"),
              c.expected);
  }
  // The last record belongs to the Escape case. A form is recorded with its class name as the text
  // and its caption as the title, even when it was dismissed without an answer.
  EXPECT_EQ(Prompter().Last().kind, "Form");
  EXPECT_EQ(Prompter().Last().text, "FrmTwoChoices");
  EXPECT_EQ(Prompter().Last().title, "No Waypoint database open");
}

// The real modal loop: a button or the close box hides the form, which ends
// the loop with the Tag as the button left it.
TEST_F(UiSmallDialogs, RealModalLoopEnds) {
  Platform::SetPrompter(nullptr);  // the Qt prompter runs exec()
  struct Case {
    const char* button;  // nullptr: the close box
    int expected;
  } cases[] = {{"Com2", 2}, {nullptr, 0}};
  for (const Case& c : cases) {
    // The timer has to be set before the Show call, because that call blocks in exec() until the
    // form is gone. A zero timer fires as soon as the form's own event loop runs, and by then the
    // form is the active modal widget.
    QTimer::singleShot(0, [c] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      if (c.button)
        modal->findChild<QPushButton*>(c.button)->click();
      else
        modal->close();
    });
    EXPECT_EQ(Common::ShowFrmTwoChoices("c", "m", "A", "B"), c.expected);
  }
  // A list reports -1 for the close box where the two-button form reports 0, since 0 is a valid
  // list index.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(Common::ShowFrmList("Select", {"a", "b"}), -1);
}

// The form is 250 wide for short messages and grows with the text beyond that. The actions here
// press nothing: they measure the form and return, and the answer of the Show call is ignored.
TEST_F(UiSmallDialogs, TwoChoicesSizesToMessage) {
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmTwoChoices*>(d);
    EXPECT_EQ(f->width(), 250);
    EXPECT_EQ(f->Com1()->text(), "A");
    // Buttons spread evenly: gap, button, gap, button, gap.
    const int g = f->Com1()->x();
    // With a gap of 30 and a button 80 wide, for example, Com2 would have to start at 30 + 80 + 30
    // = 140.
    EXPECT_EQ(f->Com2()->x(), g + f->Com1()->width() + g);
  });
  Common::ShowFrmTwoChoices("C", "Short", "A", "B");

  // Captions keep their designed button width when they fit, and are never cut off.
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmTwoChoices*>(d);
    for (QPushButton* b : {f->Com1(), f->Com2()}) {
      EXPECT_GE(b->width(), 80) << b->text().toStdString();
      // The size hint is the room Qt wants for the caption in the current font, so a button
      // narrower than that could cut its text.
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
    EXPECT_GE(f->Com2()->x(), f->Com1()->x() + f->Com1()->width());
  });
  Common::ShowFrmTwoChoices("No Waypoint database open",
                            "Open existing database file or create a new one?",
                            "Open Existing Database", "Create New");

  const std::string message(60, 'W');
  // The probe is never shown; it only supplies the form's font, so that the text is measured as
  // the form measures it.
  Common::FrmTwoChoices probe;
  const int wide = QFontMetrics(probe.font()).horizontalAdvance(QString::fromStdString(message));
  // The exact widths below hold only once the text outgrows the 250 minimum. With a smaller font
  // the form would stay at 250 and the comparison would mean nothing.
  ASSERT_GT(wide * 1.1 + 4, 250) << "font too small for the case";
  OnForm([wide](QDialog* d) {
    auto* f = static_cast<Common::FrmTwoChoices*>(d);
    // The label takes the text width plus a tenth, rounded to the nearest whole pixel, and the
    // form adds 4. A text 600 wide gives a label of 660 and a form of 664, which leaves (664 -
    // 660) / 2 = 2 on the left.
    const int t = static_cast<int>(std::nearbyint(wide * 1.1));
    EXPECT_EQ(f->width(), t + 4);
    EXPECT_EQ(f->LabMsg()->width(), t);
    EXPECT_EQ(f->LabMsg()->x(), 2);  // (F - t) / 2
  });
  Common::ShowFrmTwoChoices("C", message, "A", "B");
}

// Every line of the message shows: the label grows to hold them and the
// buttons and the form's bottom move down below it.
TEST_F(UiSmallDialogs, TwoChoicesShowsEveryLine) {
  struct Case {
    const char* name;
    std::string message;
    int lines;
  } cases[] = {
      {"FrmTwoChoices_one_line", "Open existing database file or create a new one?", 1},
      {"FrmTwoChoices_three_lines",
       "The database Harbour.wpt was written by a newer version.\r\nOpening it here may lose "
       "waypoints.\r\nOpen it read only or make a copy first?",
       3},
  };
  for (const Case& c : cases) {
    OnForm([&c](QDialog* d) {
      auto* f = static_cast<Common::FrmTwoChoices*>(d);
      // Rendering shows the form first, so the geometry read afterwards is the one on screen. The
      // pixel loop below uses widget coordinates directly in this image, which relies on a device
      // pixel ratio of 1.
      const QImage shown = UiTest::SaveRendered(f, c.name);
      const QRect label = f->LabMsg()->geometry();
      const int spacing = QFontMetrics(f->LabMsg()->font()).lineSpacing();
      EXPECT_GE(label.height(), c.lines * spacing) << c.name;
      for (QPushButton* b : {f->Com1(), f->Com2()}) {
        EXPECT_GT(b->geometry().top(), label.bottom()) << c.name;
        // QRect::bottom() is the last row inside the rectangle, not the one after it, so a form
        // 100 high allows a bottom of at most 99.
        EXPECT_LE(b->geometry().bottom(), f->height() - 1) << c.name;
      }
      // The designed layout stays for a message that fits.
      if (c.lines == 1) {
        EXPECT_EQ(f->Com1()->y(), Common::DialogForm::Px(780));
      }
      // The last line is drawn: ink in the label's lowest line band.
      bool ink = false;
      // With a label top of 10, a spacing of 15 and three lines, the band is rows 40 to 54. The
      // bound on the image height keeps pixel() inside the picture if the label runs past the
      // form; a last line that was cut off then leaves no ink and fails.
      for (int y = label.top() + (c.lines - 1) * spacing; y < label.top() + c.lines * spacing && y < shown.height(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
          ink = ink || qGray(shown.pixel(x, y)) < 100;
      EXPECT_TRUE(ink) << c.name;
      // The click comes after the measurements because it hides the form; it also supplies the 2
      // expected from the Show call.
      f->Com2()->click();
    });
    EXPECT_EQ(Common::ShowFrmTwoChoices("Open Database", c.message, "Read Only", "Copy First"), 2);
  }
}

// Each button has its own fixed answer, and the close box counts as Cancel, so both give 2.
TEST_F(UiSmallDialogs, YesNoAllAnswers) {
  const std::pair<const char*, int> cases[] = {
      {"YesButton", 6}, {"NoButton", 7}, {"AllButton", 1}, {"CancelButton", 2}};
  for (const auto& [button, expected] : cases) {
    Press(button);
    EXPECT_EQ(Common::ShowFrmYesNoAll("Install Chart", "Chart 4000 is already installed"), expected)
        << button;
  }
  CloseBox();
  EXPECT_EQ(Common::ShowFrmYesNoAll("Install Chart", "m"), 2);
}

// A question asked during a long operation shows the arrow while it is open and gives the caller's
// wait cursor back afterwards.
TEST_F(UiSmallDialogs, YesNoAllRestoresHourglass) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  OnForm([](QDialog* d) {
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    d->findChild<QPushButton*>("YesButton")->click();
  });
  EXPECT_EQ(Common::ShowFrmYesNoAll("c", "m"), 6);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt keeps override cursors on a stack. A single restore must empty it, which shows that the
  // dialog left no entry of its own behind.
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The answer is the zero-based row, and -1 for Cancel or the close box. The first row is
// highlighted when the form opens, so Select without a choice would give 0.
TEST_F(UiSmallDialogs, ListPickSelectCancelClose) {
  const std::vector<std::string> plans = {"Plan A", "Plan B", "Plan C"};
  // Select keeps the highlighted entry.
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmList*>(d);
    EXPECT_EQ(f->ListIndex(), 0);
    f->SelectionList()->setCurrentRow(2);
    f->ComSelect()->click();
  });
  EXPECT_EQ(Common::ShowFrmList("Select Plan", plans, 85), 2);
  // A double click on an entry hides the form with it.
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmList*>(d);
    // Emitting the signal does not move the current row by itself, so the answer of 1 has to come
    // from the item passed along with it.
    emit f->SelectionList()->itemDoubleClicked(f->SelectionList()->item(1));
  });
  EXPECT_EQ(Common::ShowFrmList("Select Plan", plans), 1);
  Press("ComCancel");
  EXPECT_EQ(Common::ShowFrmList("Select Plan", plans), -1);
  CloseBox();
  EXPECT_EQ(Common::ShowFrmList("Select Plan", plans), -1);
  EXPECT_EQ(Prompter().Last().title, "Select Plan");
}

// An empty string means that the user gave up, so the form must not accept an empty path as an
// answer; OK then warns and leaves the form open.
TEST_F(UiSmallDialogs, GetPathAnswers) {
  Common::GetPathRequest req{"Select Bitmap", "Path & name", "/tmp/a.bmp", {{"BMP", "*.bmp"}}};
  // OK with the path as given.
  Press("ComOK");
  EXPECT_EQ(Common::ShowFrmGetPath(req), "/tmp/a.bmp");
  // Cancel and the close box give "".
  Press("ComCancel");
  EXPECT_EQ(Common::ShowFrmGetPath(req), "");
  CloseBox();
  EXPECT_EQ(Common::ShowFrmGetPath(req), "");
  // OK on an empty path warns and stays; Browse fills the box.
  Prompter().Clear();
  req.Path.clear();
  OnForm([this](QDialog* d) {
    auto* f = static_cast<Common::FrmGetPath*>(d);
    EXPECT_EQ(f->LabPrompt()->text(), "Path & name");
    f->ComOK()->click();
    EXPECT_EQ(Prompter().Last().text, "No file selected.");
    EXPECT_EQ(Prompter().Last().title, UiTest::kTitle);
    // The Tag is still empty and the form still usable, so the same form can go on to Browse and a
    // second OK.
    EXPECT_EQ(f->Tag(), "");
    Prompter().QueueText("");  // the file dialog cancelled: nothing changes
    f->ComBrowse()->click();
    EXPECT_EQ(f->TxtPath()->text(), "");
    // The reply has to be queued before the click, as the file dialog is asked for within it. That
    // dialog takes the request's caption as its title.
    Prompter().QueueText("/data/chart.bmp");
    f->ComBrowse()->click();
    EXPECT_EQ(Prompter().Last().kind, "OpenFile");
    EXPECT_EQ(Prompter().Last().title, "Select Bitmap");
    f->ComOK()->click();
  });
  EXPECT_EQ(Common::ShowFrmGetPath(req), "/data/chart.bmp");
}

// Filter pairs are joined as description|pattern with a bar between pairs.
TEST_F(UiSmallDialogs, GetPathFilter) {
  std::vector<Common::FilterPair> none;
  EXPECT_EQ(Common::BuildFilter(none), "All Files|*.*");
  // BuildFilter changes the list it is given: an empty one comes back holding the default pair, so
  // a caller can go on to use its first entry.
  ASSERT_EQ(none.size(), 1u);
  // A pair without a pattern is dropped together with its description, so three pairs give the
  // four fields of the first and the last.
  std::vector<Common::FilterPair> pairs = {{"BMP", "*.bmp"}, {"Skip", ""}, {"All", "*.*"}};
  EXPECT_EQ(Common::BuildFilter(pairs), "BMP|*.bmp|All|*.*");
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmGetPath*>(d);
    EXPECT_EQ(f->Filter, "All Files|*.*");
    EXPECT_EQ(f->DefaultExt, "*.*");
    f->ComOK()->click();
  });
  Common::ShowFrmGetPath({"c", "p", "x", {}});
}

// The last field of the request chooses the kind of answer. With true the file list is disabled
// and the answer is the open folder with a closing "/"; with false it is the full path of the
// chosen file.
TEST_F(UiSmallDialogs, BrowseFoldersAndFiles) {
  const auto root = MakeDir("cd");
  MakeDir("cd/raschts");
  WriteFile("cd/raschts/4000.HDR", "h");
  WriteFile("cd/raschts/4000.dat", "d");
  // Browsing moves through folders inside the form only; the working folder of the process is
  // compared at the end and must be unchanged.
  const std::string cwd = QDir::currentPath().toStdString();

  Common::BrowseRequest folders{"Find chart CD", "Choose", root.string(), "", "*.hdr", true};
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmBrowse*>(d);
    EXPECT_FALSE(f->File1()->isEnabled());
    auto* dir = f->Dir1();
    auto items = dir->findItems("raschts", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // Selecting a row is not enough to enter a folder; activating it is what opens it, and OK then
    // returns the folder that is open.
    emit dir->itemActivated(items.front());  // open the folder
    f->ComOK()->click();
  });
  EXPECT_EQ(Common::ShowFrmBrowse(folders), (root / "raschts").string() + "/");

  Common::BrowseRequest files{"Find header", "Choose", (root / "raschts").string(), "", "*.hdr", false};
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmBrowse*>(d);
    EXPECT_TRUE(f->File1()->isEnabled());
    // The folder also holds 4000.dat, so a count of one shows that the pattern filters the list as
    // well as ignoring case.
    ASSERT_EQ(f->File1()->count(), 1);  // the pattern matches without regard to case
    f->File1()->SetFileName("4000.HDR");
    f->ComOK()->click();
  });
  EXPECT_EQ(Common::ShowFrmBrowse(files), (root / "raschts" / "4000.HDR").string());

  Press("ComCancel");
  EXPECT_EQ(Common::ShowFrmBrowse(files), "");
  CloseBox();
  EXPECT_EQ(Common::ShowFrmBrowse(files), "");
  EXPECT_EQ(QDir::currentPath().toStdString(), cwd);
}

// A folder the form can list may still have a name that cannot be returned as a path. The call
// then gives the same empty answer as Cancel, but a message box naming ShowFrmBrowse tells the two
// apart.
TEST_F(UiSmallDialogs, BrowseReportsUnrepresentablePath) {
  ErrorReport::Install();
  const auto root = MakeDir("cd");
  // The bytes CE A9 are the UTF-8 form of a Greek capital omega, hence fromUtf8 in the search
  // below. The escape ends at the "m" because that is no hex digit; a name going on with a letter
  // from a to f would be read as part of it.
  std::filesystem::create_directory(root / "\xCE\xA9mega");  // a name Windows-1252 cannot hold
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmBrowse*>(d);
    auto items = f->Dir1()->findItems(QString::fromUtf8("\xCE\xA9mega"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    emit f->Dir1()->itemActivated(items.front());
    f->ComOK()->click();
  });
  EXPECT_EQ(Common::ShowFrmBrowse({"Browse", "", root.string(), "", "*.*", true}), "");
  EXPECT_EQ(Prompter().Last().kind, "MsgBox");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the message is free to vary.
  EXPECT_EQ(Prompter().Last().text.rfind("Error in 'ShowFrmBrowse'\r\n", 0), 0u)
      << Prompter().Last().text;
}

// Choosing a drive that cannot be read shows a message and puts both the drive box and the folder
// list back where they were.
TEST_F(UiSmallDialogs, UnreadableDriveGoesBack) {
  const auto here = MakeDir("mnt/here");
  const std::string gone = (Home() / "mnt/gone").string();  // listed but not mounted
  // The source reads both names by reference each time it is called, and it has to be in place
  // before the form is built so that the form's drive box can list them.
  Common::SetVolumeSource([&] {
    return std::vector<QString>{QString::fromStdString(here.string()), QString::fromStdString(gone)};
  });
  Common::FrmPaths form;
  form.PSDir()->SetPath(QString::fromStdString(here.string()));
  // The drive box is set from the folder list's path, so the path must be set first.
  form.PSDrive()->RestoreDrive(form.PSDir()->Path());
  EXPECT_EQ(form.PSDrive()->Drive().toStdString(), here.string());
  // The change of text triggers the whole sequence at once: the attempt, the message and the
  // return to the earlier drive.
  form.PSDrive()->setCurrentText(QString::fromStdString(gone));
  EXPECT_EQ(Prompter().Last().text, Platform::ErrorDescription(68));
  EXPECT_EQ(Prompter().Last().title, UiTest::kTitle);
  EXPECT_EQ(form.PSDrive()->Drive().toStdString(), here.string());
  EXPECT_EQ(form.PSDir()->Path().toStdString(), here.string());
  // The root volume can be entered: the folder list goes there.
  form.PSDrive()->setCurrentText("/");
  EXPECT_EQ(form.PSDir()->Path(), "/");
}

// The folder pickers show the open folder's full path: a row for the root
// and for every folder down to the open one, which is the current row; a
// row of the path opens that folder.
TEST_F(UiSmallDialogs, FolderPickersShowTheFullPath) {
  // The name with spaces shows that a folder name is kept whole as one row. The two subfolders
  // made below are the rows expected after the open folder.
  const auto charts = MakeDir("Kestavo Lumbrine Limited/VozeCharts");
  MakeDir("Kestavo Lumbrine Limited/VozeCharts/Dat");
  MakeDir("Kestavo Lumbrine Limited/VozeCharts/raschts");
  const QString open = QString::fromStdString(charts.string());
  const QStringList parts = open.split('/', Qt::SkipEmptyParts);
  auto check = [&](Common::DirListBox* dir, const std::string& name) {
    // One row for the root, one per path part and two subfolders. An open folder of /a/b/c/d has
    // four parts and so seven rows: "/" is row 0, d is row 4 and current, Dat is row 5 and raschts
    // row 6. A wrong count ends the check here, before rows that may not exist are read.
    ASSERT_EQ(dir->count(), parts.size() + 1 + 2) << name;
    EXPECT_EQ(dir->item(0)->text(), "/");
    for (int i = 0; i < parts.size(); ++i) EXPECT_EQ(dir->item(i + 1)->text(), parts[i]) << name;
    EXPECT_EQ(dir->currentRow(), parts.size()) << name;
    EXPECT_EQ(dir->item(parts.size() + 1)->text(), "Dat");
    EXPECT_EQ(dir->item(parts.size() + 2)->text(), "raschts");
  };

  Common::FrmPaths paths;
  paths.PSDir()->SetPath(open);
  paths.PSDrive()->RestoreDrive(open);
  check(paths.PSDir(), "FrmPaths");
  UiTest::SaveRendered(&paths, "FrmPaths");

  // Since part i sits in row i + 1, row parts.size() - 1 holds the parent of the open folder. With
  // four parts that is row 3, the third part, and OK then returns that parent with a closing "/".
  OnForm([&](QDialog* d) {
    auto* f = static_cast<Common::FrmBrowse*>(d);
    check(f->Dir1(), "FrmBrowse");
    UiTest::SaveRendered(f, "FrmBrowse");
    // The row of "Kestavo Lumbrine Limited" goes up to it.
    emit f->Dir1()->itemActivated(f->Dir1()->item(parts.size() - 1));
    f->ComOK()->click();
  });
  EXPECT_EQ(Common::ShowFrmBrowse({"Chart Folder", "Choose the chart folder", charts.string(), "",
                                   "*.hdr", true}),
            charts.parent_path().string() + "/");
}

// The path forms tell their caller how they ended through the Tag: empty after OK, "Cancel" after
// the button, the close box or Escape. The forms are used directly here, without the prompter.
TEST_F(UiSmallDialogs, PathFormsTags) {
  struct Case {
    const char* name;
    std::function<void(Common::DialogForm&)> act;
    std::string tag;
  };
  auto click = [](const char* b) {
    return [b](Common::DialogForm& f) { f.findChild<QPushButton*>(b)->click(); };
  };
  auto close = [](Common::DialogForm& f) { f.close(); };
  auto escape = [](Common::DialogForm& f) { f.reject(); };
  const Case cases[] = {{"OK", click("ComOK"), ""}, {"Cancel", click("ComCancel"), "Cancel"},
                        {"close", close, "Cancel"}, {"Escape", escape, "Cancel"}};
  for (const Case& c : cases) {
    // Every case needs new forms, because a Tag left by the case before would hide a missing one.
    Common::FrmPaths paths;
    c.act(paths);
    EXPECT_EQ(paths.Tag(), c.tag) << "FrmPaths " << c.name;
    Common::FrmCDPaths cd;
    c.act(cd);
    EXPECT_EQ(cd.Tag(), c.tag) << "FrmCDPaths " << c.name;
    Common::FrmBrowse browse;
    c.act(browse);
    EXPECT_EQ(browse.Tag(), c.tag) << "FrmBrowse " << c.name;
  }
  // A form without the Cancel/OK pair closes as any dialog: no Tag.
  Common::FrmProblems problems;
  problems.close();
  problems.reject();
  EXPECT_EQ(problems.Tag(), "");
}

// The list form outlives a single call, so the test starts by clearing it. With no lines nothing
// is shown and the result is false.
TEST_F(UiSmallDialogs, ChartErrorsShownOnlyWithLines) {
  Common::ClearChartErrors();
  EXPECT_FALSE(Common::ShowChartErrorsIfAny());
  EXPECT_TRUE(Prompter().Records().empty());

  Common::AddChartError("Chart 4000 is not in your chart catalogue.");
  Press("Command1");
  EXPECT_TRUE(Common::ShowChartErrorsIfAny());
  EXPECT_EQ(Prompter().Last().text, "FrmChartErrors");
  EXPECT_EQ(Prompter().Last().title, "Error List");
  // Command1 marks the form "Ok" and hides it, but the lines stay.
  EXPECT_EQ(Common::ChartErrors().Tag(), "Ok");
  EXPECT_EQ(Common::ChartErrors().ErrList()->count(), 1);  // stays loaded with its list

  CloseBox();
  // No line was added since the first showing; the form appears again because the old one is still
  // there. After the close box, ChartErrors() gives a form with an empty list and no Tag.
  EXPECT_TRUE(Common::ShowChartErrorsIfAny());
  EXPECT_EQ(Common::ChartErrors().ErrList()->count(), 0);  // the close box unloads
  EXPECT_EQ(Common::ChartErrors().Tag(), "");
}

// Gives the path setting tests a suite name of their own; set-up and tear-down are inherited
// unchanged.
class UiChangePaths : public UiSmallDialogs {};

// The number passed in does not follow the order of the settings: 0 writes 64, 1 writes 63 and 2
// writes 65.
TEST_F(UiChangePaths, WritesEachSettingWithSeparator) {
  const auto dir = MakeDir("media/cdrom");
  struct Case {
    int16_t which;
    const char* prompt;
    Registry::SettingIndex setting;
  } cases[] = {{0, "Enter path for Chart CD.", 64},
               {1, "Enter path for Update CD.", 63},
               {2, "Enter path for Marivex.", 65}};
  for (const Case& c : cases) {
    Prompter().Clear();
    // The stored value is read before the call, as it is what the prompt must offer as its default
    // text.
    const std::string before = Registry::ReadSetting(c.setting);
    Prompter().QueueText(dir.string());
    Common::ChangePathSetting(c.which);
    EXPECT_EQ(Prompter().Records()[0].text, c.prompt);
    EXPECT_EQ(Prompter().Records()[0].defaultText, before);
    // The folder was entered without a closing "/", and the setting is stored with one, so readers
    // can append a file name directly.
    EXPECT_EQ(Registry::ReadSetting(c.setting), dir.string() + "/");
  }
  // Setting 65 lives in its own section, where the tide program start looks.
  EXPECT_EQ(Platform::Registry::GetSetting("Kestavo", "Marivex", "MarivexDir"), dir.string() + "/");
  // The chart path goes to the section that SetUp put in SettingsSection, unlike setting 65 above.
  EXPECT_EQ(Platform::Registry::GetSetting("Kestavo", "Quorvel", "PathChartCD"), dir.string() + "/");
}

// The old value survives both ways of giving up: an empty entry, and Cancel in the message that
// follows a folder that does not exist.
TEST_F(UiChangePaths, GivingUpKeepsSetting) {
  Registry::WriteSetting(64, "/old/");
  Prompter().QueueText("");
  Common::ChangePathSetting(0);
  EXPECT_EQ(Registry::ReadSetting(64), "/old/");
  Prompter().QueueText("/no/such/folder");
  Prompter().QueueMsgBox(Platform::Mb::Cancel);
  Common::ChangePathSetting(0);
  EXPECT_EQ(Registry::ReadSetting(64), "/old/");
  Prompter().Clear();
  // Numbers outside 0 to 2 are ignored without a prompt. The records are cleared just before, so
  // that they hold nothing from the calls above.
  Common::ChangePathSetting(3);
  Common::ChangePathSetting(-1);
  EXPECT_TRUE(Prompter().Records().empty());
}

// Menu entry n changes the same setting as ChangePathSetting(n), so entry 1 writes 63 and entry 2
// writes 65.
TEST_F(UiChangePaths, ProblemsMenu) {
  const auto dir = MakeDir("upd");
  OnForm([&](QDialog* d) {
    auto* f = static_cast<Common::FrmProblems*>(d);
    EXPECT_EQ(f->windowTitle(), "Problems");
    ASSERT_NE(f->MPath(1), nullptr);
    EXPECT_EQ(f->MPath(1)->text(), "&Update CD");
    Prompter().QueueText(dir.string());
    f->MPath(1)->trigger();
    // This entry already ends in "/", and the stored value must still end in a single one.
    Prompter().QueueText(dir.string() + "/");
    f->MPath(2)->trigger();  // the menu can be used any number of times
    d->close();
  });
  Common::ShowFrmProblems();
  EXPECT_EQ(Registry::ReadSetting(63), dir.string() + "/");
  EXPECT_EQ(Registry::ReadSetting(65), dir.string() + "/");
}

}  // namespace
