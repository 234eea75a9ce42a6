/*
 * Starts the real program inside a test process and then drives and inspects it as a user would.
 * Settings are written first, then the modules are installed and answers are queued for the
 * dialogs the start-up will raise, and only then does the main routine run, since those dialogs
 * open while it is still running. After that, menus, mouse events and popups are driven through
 * Qt's own actions and event delivery, so a result can be checked as soon as a call returns. The
 * program keeps its state in global modules, so each test has to end by resetting them. The layout
 * check only reads widgets and returns its findings as text.
 */
#include "tests/velkar/app/started_program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>

#include "platform/printer.h"
#include "platform/text.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/picture_box.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/app/app_install.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_print_option.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/logbook/frm_log.h"
#include "velkar/logbook/logs.h"
#include "velkar/logbook/tracks.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_update.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/frm_popups.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/mainwindow/startup_forms.h"

namespace StartedProgram {

void WriteDemoChartSettings(const std::filesystem::path& charts, const std::filesystem::path& user) {
  Globals::S().SettingsSection = Globals::EditionSection(1);
  // With no user folder given, this setting is not written at all, so whatever value it already
  // has stays in force.
  if (!user.empty()) Registry::WriteSetting(Registry::Setting::UserDataPath, user.string());
  Registry::WriteSetting(Registry::Setting::MainDataPath, charts.string() + "/");
  Registry::WriteSetting(Registry::Setting::MainInstall, "1");
  Registry::WriteSetting(Registry::Setting::AutoStartupChart, "True");
  Registry::WriteSetting(Registry::Setting::WindowState, "0");
  // StartOnDemoChart compares the opened chart with this same number, so the two must change
  // together.
  Registry::WriteSetting(Registry::Setting::LastChartNumber, "4000");
}

void Test::SetUp() {
  TestEnv::SetUp();
  qputenv("SUITE_PROGRAM_DIR", QByteArray(TEST_BINARY_DIR) + "/bin");
}

void Test::TearDown() {
  // The runner left by ChoosePopupItem may hold a pointer to a string local to the test body,
  // which is gone by now, so it is dropped before anything else is torn down.
  FrmPopups::SetMenuRunner(nullptr);
  ResetModules();
  TestEnv::TearDown();
}

void ResetModules() {
  Alarms::Reset();
  QuorvelMain::Reset();
  MainLoop::Reset();
  MainModules::Reset();
  Chart::Reset();
  Chart::ResetChartView();
  ChartDisplay::Reset();
  ChartCat::Reset();
  ChartMouse::Reset();
  ChartObjects::Reset();
  MainWindowLinks::Reset();
  MainWindowServices::Reset();
  ResetDisplayServices();
  VesselServices::Reset();
  ChartLibraryServices::Reset();
  VesselUpdate::Reset();
  Vessel::Reset();
  // The day's log and the tracks: a log opened by one started program would
  // be the next one's.
  Logs::ResetLogWindow();
  Logs::Reset();
  Tracks::Reset();
  Registry::Reset();
  Globals::Reset();
}

void InstallAndAcceptDisclaimer(Platform::ScriptedPrompter& prompter) {
  AppInstall::InstallModules();
  QuorvelMain::S().Ui.Wait = [](int) {};
  // The answer runs later, when a form is raised. Only the disclaimer is clicked; another form
  // that took this answer would just hand back the result it already has. The result is read after
  // the click, so it carries the acceptance.
  prompter.QueueForm([](QDialog* dialog) {
    if (auto* licence = qobject_cast<QuorvelMain::FrmDisclaimer*>(dialog)) licence->ComAccept()->click();
    return dialog->result();
  });
}

bool ClickMenu(const std::string& top, const std::string& array, int16_t index) {
  MainMenuBar* bar = QuorvelMain::S().MainWindow->Menus();
  // Whatever is connected to the menu's opening runs here, before the item's enabled state is
  // read, as it would when a user opens the menu. An item that does not exist gives false, just
  // like a disabled one.
  emit bar->TopMenu(top)->aboutToShow();
  QAction* action = bar->Action(array, index);
  if (!action || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

std::string MenuCaption(const std::string& array, int16_t index) {
  // The item must exist. The menu is not opened first, so the caption is read as it stands at the
  // moment.
  return QuorvelMain::S().MainWindow->Menus()->Action(array, index)->text().toStdString();
}

std::string PrintCompleteChartText(Platform::ScriptedPrompter& prompter, const std::filesystem::path& pdf,
                                   const std::string& box) {
  auto dialogs = Platform::SetHeadlessPrinting(pdf.string());
  // Queued before the menu is clicked, because the option form is raised during that click. The
  // box name is copied into the answer, which outlives this statement.
  prompter.QueueForm([box](QDialog* d) {
    auto* form = dynamic_cast<ChartPrintOptions::FrmChartPrintOption*>(d);
    if (!form) return 0;
    // Boxes that come up ticked would add their own text to the page, so all are cleared before
    // the wanted one is set.
    for (const auto& b : form->Boxes()) b.box->setChecked(false);
    form->Box(box)->setChecked(true);
    form->Accept()->click();
    return 0;
  });
  const bool printed = ClickMenu("MChartMain", "MChart_Print", 8);
  // Done before the early return, so headless printing ends whether or not the item could be
  // clicked.
  Platform::ClearHeadlessPrinting();
  if (!printed) return {};
  QProcess text;
  // The "-" sends the text to standard output. A tool that fails to start also leaves the result
  // empty.
  text.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
  text.waitForFinished(20000);
  return text.readAllStandardOutput().toStdString();
}

bool StartOnDemoChart(Platform::ScriptedPrompter& prompter, const std::filesystem::path& charts,
                      const std::filesystem::path& user) {
  ChartKit::WriteDemo(charts.string());
  WriteDemoChartSettings(charts, user);
  InstallAndAcceptDisclaimer(prompter);
  prompter.QueueMsgBox(Platform::Mb::No);  // asked when the machine has serial ports: no GPS
  if (!QuorvelMain::Main("NOSPLASH")) return false;
  // Lets events posted during the start-up be handled before the window and the chart number are
  // checked.
  QApplication::processEvents();
  if (QuorvelMain::S().MainWindow == nullptr || Chart::GetChartNumber() != "4000") return false;
  MainLoop::EnableTimer(false);
  return true;
}

void MovePointer(QWidget* picture, const QPoint& at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(picture->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
}

void ClickPicture(QWidget* picture, const QPoint& at, bool rightButton) {
  MovePointer(picture, at);
  const Qt::MouseButton button = rightButton ? Qt::RightButton : Qt::LeftButton;
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // Qt's convention is that the held buttons include the pressed one on a press but no longer
    // include it on a release, hence the differing fourth argument.
    QMouseEvent e(type, QPointF(at), QPointF(picture->mapToGlobal(at)), button,
                  type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &e);
  }
}

namespace {
// Searches depth first in menu order and returns the first match. The caption must match exactly,
// any "&" included, and a submenu's own entry is tested before the items inside it.
QAction* FindItem(QMenu* menu, const std::string& caption) {
  for (QAction* action : menu->actions()) {
    if (action->text().toStdString() == caption) return action;
    if (action->menu())
      if (QAction* inner = FindItem(action->menu(), caption)) return inner;
  }
  return nullptr;
}
}  // namespace

void ChoosePopupItem(const std::string& caption, std::string* shownTitle) {
  // The caption is copied but the title goes through the caller's pointer, so that string must
  // live until the popup has run. A caption that is not found yields null, meaning no item.
  FrmPopups::SetMenuRunner([caption, shownTitle](QMenu* menu) {
    if (shownTitle) *shownTitle = menu->title().toStdString();
    return FindItem(menu, caption);
  });
}

void ClickAt(QWidget* widget, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
  }
}

std::string ClippedOrOverlapping(const QWidget* form) {
  std::string out;
  const auto name = [](const QWidget* w) {
    return w->objectName().toStdString() + " (" + w->metaObject()->className() + ")";
  };
  // Visibility is asked relative to the form, so a form not yet on screen can be checked too.
  // Child windows are left out because they are not laid out inside it.
  const auto shown = [form](const QWidget* w) { return w->isVisibleTo(form) && !w->isWindow(); };
  for (const QWidget* w : form->findChildren<QWidget*>()) {
    if (!shown(w)) continue;
    // Only the form's own controls: not the inner parts of composite ones.
    const QWidget* parent = w->parentWidget();
    // Accepted parents are the form, a group box or a page of a stacked widget; the page is
    // recognised by its own parent.
    const bool ownControl = parent == form || qobject_cast<const QGroupBox*>(parent) ||
                            qobject_cast<const QStackedWidget*>(parent->parentWidget());
    if (!ownControl || qobject_cast<const QScrollBar*>(w) || qobject_cast<const QTabBar*>(w)) continue;
    const auto* label = qobject_cast<const QLabel*>(w);
    // Wrapped, picture and empty labels have no single line of text to measure, so they are
    // skipped.
    const bool caption = (label && !label->wordWrap() && label->pixmap().isNull() && !label->text().isEmpty()) ||
                         qobject_cast<const QAbstractButton*>(w);
    if (caption) {
      const QSize need = w->sizeHint();
      // Rows of options may be lower than the box's indicator: the text is what must fit.
      if (need.width() > w->width() || QFontMetrics(w->font()).height() > w->height())
        out += "clipped: " + name(w) + " needs " + std::to_string(need.width()) + "x" +
               std::to_string(need.height()) + ", has " + std::to_string(w->width()) + "x" +
               std::to_string(w->height()) + "\n";
    }
    // A combo box shows each of its items whole, the widest too, beside
    // its icon and the arrow: Qt's style says how wide that makes it.
    if (const auto* combo = qobject_cast<const QComboBox*>(w); combo && combo->count() > 0) {
      const int need = combo->sizeHint().width();
      if (need > w->width())
        out += "clipped: " + name(w) + " items need " + std::to_string(need) + ", has " + std::to_string(w->width()) +
               "\n";
    }
    // Geometry is in the parent's coordinates, so its rectangle starts at 0,0. In a parent 200
    // wide, a control at x 150 may be 50 wide, but 51 is reported.
    if (!QRect(QPoint(0, 0), parent->size()).contains(w->geometry()))
      out += "outside its parent: " + name(w) + "\n";
    for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Siblings meet twice, once from each side. Comparing addresses keeps one of the two and
      // also stops a control being compared with itself.
      if (other <= w || !shown(other) || qobject_cast<const QScrollBar*>(other)) continue;
      if (w->geometry().intersects(other->geometry()))
        out += "overlap: " + name(w) + " / " + name(other) + "\n";
    }
  }
  // The form's lists: each heading whole in the width its column shows (4
  // pixels before the text, 4 to the separator), and the last column's cells
  // whole before the scroll bar or the sunken border (a long text in another
  // column is cut at its own separator, as the list is designed).
  for (const Common::cListBox* list : Common::cListBox::Lists()) {
    // The lists come from the whole program, so those outside this form are passed over here.
    const Common::PictureBox* canvas = list->Canvas();
    if (!canvas || !form->isAncestorOf(canvas) || !shown(canvas) || list->Cols() == 0) continue;
    const QScrollBar* bar = list->VScrollBar();
    // Only the first 200 rows are measured; a wider cell further down goes unreported.
    const int rows = std::min(list->Rows(), 200);
    const int barWidth = bar && bar->isVisibleTo(form) ? bar->sizeHint().width() : 0;
    // The area the columns have: inside the border, left of the scroll bar.
    const int right = canvas->width() - 3 - barWidth;
    const QFontMetrics metrics(canvas->font());
    int x = 2;
    for (int col = 1; col <= list->Cols(); ++col) {
      const bool last = col == list->Cols();
      // With a canvas 300 wide and a bar of 17, right is 280. A first column of 120 shows all 120
      // and moves x from 2 to 122; a last column then shows the smaller of 177 and 158. A heading
      // 155 wide needs 163 and is reported.
      const int shows = std::min(last ? canvas->width() - x - 1 : list->ColumnWidth(col), right - x);
      int need = metrics.horizontalAdvance(Platform::Text::FromCp1252(list->ColumnTitle(col))) + 8;
      for (int row = 1; last && row <= rows && col <= Common::cListBox::MaxCellColumns; ++row)
        need = std::max(need, metrics.horizontalAdvance(Platform::Text::FromCp1252(list->Item(col, row))) + 8);
      if (need > shows)
        out += "clipped: column \"" + list->ColumnTitle(col) + "\" of " + name(canvas) + " needs " +
               std::to_string(need) + ", shows " + std::to_string(shows) + "\n";
      // Advances by the column's full width, even if it was cut. A later column starting beyond
      // the right limit then shows a negative width and is always reported.
      x += list->ColumnWidth(col);
    }
  }
  return out;
}

void SaveShot(QWidget* form, const std::string& name) {
  const QString folder = QString(TEST_BINARY_DIR) + "/shots";
  QDir().mkpath(folder);
  // The widget is rendered into an image, so it need not be uncovered on screen. A shot of the
  // same name is replaced.
  form->grab().save(folder + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace StartedProgram
