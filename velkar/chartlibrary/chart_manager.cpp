/*
 * Runs the chart manager, a modal dialog that lists charts in a grid and lets the user act on the
 * selected one or on the whole list. The grid, the position filter and the pointer to the open
 * form sit in one state object that outlasts each dialog: a form attaches its picture and scroll
 * bar to the grid when built and detaches them when destroyed. FillChartManagerList rebuilds the
 * rows from the list option and the position filter, so whatever changes either of them, or the
 * installed flags, has to call it. Update and install work is reached through hooks.
 */
#include "velkar/chartlibrary/chart_manager.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartdisplay/validate.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/staged_install.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/foundation/ui/small_dialogs.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace ChartManagerCommands {

// Function-local static: the hooks are constructed at the first call, so code that fills them
// during start-up does not depend on the initialisation order of other source files.
Hooks& H() {
  static Hooks hooks;
  return hooks;
}

void Reset() { H() = Hooks{}; }

}  // namespace ChartManagerCommands

namespace ChartManager {

namespace {

namespace stdfs = std::filesystem;
namespace Mb = Platform::Mb;

constexpr const char* kNoChartSelected = "There is no chart selected";
constexpr const char* kFromLatLong = "Chart from Lat/Long";

// The default title is read afresh at each call, so a program title set after start-up is picked
// up.
int Ask(const std::string& text, int flags, const std::string& title = Globals::S().ProgramTitle) {
  return Platform::GetPrompter().MsgBox(text, flags, title);
}

std::string Trimmed(const std::string& number) { return ChartFields::Trim(number); }

// The option is the index in the selection combo, whose order ShowChartManager lays down. A combo
// with no current entry reports -1, which is raised to 0; without an open form the answer is the
// single chart option.
int SelectionOption() {
  const FrmChartManager* form = S().form;
  return form ? std::max(0, form->ComboActions()->currentIndex()) : kSingleChart;
}

void SetSelectionOption(int option) {
  if (S().form) S().form->ComboActions()->setCurrentIndex(option);
}

// The filter is the value stored with the combo entry, not its index, so the entries can be
// reordered freely. With no form or no current entry it falls back to the installed charts.
int16_t ListFilter() {
  const FrmChartManager* form = S().form;
  if (!form || form->ComboList()->currentIndex() < 0) return ChartSet::kInstalledCharts;
  return static_cast<int16_t>(form->ComboList()->currentData().toInt());
}

// Rows count from 1. The upper bound matters as well as the lower one: FillChartManagerList
// selects row 1 even when it lists nothing, and 1 <= 0 then fails here.
bool HasSelectedRow() {
  const Common::cListBox& grid = S().grid;
  return grid.Selected() >= 1 && grid.Selected() <= grid.Rows();
}

// Clears the rows along with the columns, so the list must be filled again afterwards. The order
// gives the column numbers 1 to 3 that FillChartManagerList writes; RemoveChart and
// OpenManagerChart get their chart number from column 1.
void MakeColumns() {
  Common::cListBox& grid = S().grid;
  grid.ClearColumns();
  grid.ClearRows();
  grid.AddColumn("Number", 65);
  grid.AddColumn("Title", 270);
  grid.AddColumn("Scale", 100);
  grid.RowLines(true);
  grid.ColumnLines(true);
}

// The grid also exists while no form does; its canvas and scroll bar are then null and there is
// nothing to draw on.
void Draw() {
  Common::cListBox& grid = S().grid;
  if (grid.Canvas() && grid.VScrollBar()) grid.Draw();
}

// A listed chart that may be deleted: not the one open in the main window,
// and a number that can name a folder.
bool MayRemove(const std::string& number) {
  // The listed number is padded to 8 characters, so it is trimmed before it is compared with the
  // number of the open chart.
  if (!Chart::IsNoChart() && Chart::GetChartNumber() == Trimmed(number)) {
    Ask("Chart " + Trimmed(number) + " is open in the chart window and has not been removed.",
        Mb::Exclamation);
    return false;
  }
  if (!GenFuncs::IsValidChartNumber(number)) {
    Ask("\"" + Trimmed(number) + "\" is not a valid chart number: nothing has been removed for it.", Mb::Exclamation);
    return false;
  }
  return true;
}

// The chart file set: the chart number, a full stop and up to three
// characters, in any case.
bool IsChartFile(const std::string& name, const std::string& stem) {
  // For stem "1234" names of 5 to 8 characters get through, from "1234." to "1234.HDR". The length
  // tests come first because they also make the index of the full stop valid.
  if (name.size() < stem.size() + 1 || name.size() > stem.size() + 4 || name[stem.size()] != '.') return false;
  // A second full stop is refused: "1234.A.B" has 8 characters and would pass the length test.
  if (name.find('.', stem.size() + 1) != std::string::npos) return false;
  return Platform::Fs::WildcardMatch(stem, name.substr(0, stem.size()));
}

}  // namespace

State& S() {
  static State state;
  return state;
}

// The grid's columns and the form pointer are kept; selection 0 means no row.
void Reset() {
  State& s = S();
  s.grid.ClearRows();
  s.grid.Selected(0);
  s.positionFilter = false;
  s.positionCharts.clear();
  s.savedList = s.savedAction = 0;
}

// ---- FrmGetLL

FrmGetLL::FrmGetLL(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmGetLL"));
  setWindowTitle(QStringLiteral("Open Chart"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(3960, 2040);
  auto* prompt = new QLabel(QStringLiteral("Enter latitude and longitude:"), this);
  prompt->setGeometry(Twips(120, 120, 3600, 255));
  auto* latLabel = new QLabel(QStringLiteral("Latitude"), this);
  latLabel->setGeometry(Twips(120, 480, 1080, 255));
  m_lat = new QLineEdit(this);
  m_lat->setObjectName(QStringLiteral("TxtLat"));
  m_lat->setGeometry(Twips(1320, 450, 2400, 315));
  auto* longLabel = new QLabel(QStringLiteral("Longitude"), this);
  longLabel->setGeometry(Twips(120, 900, 1080, 255));
  m_long = new QLineEdit(this);
  m_long->setObjectName(QStringLiteral("TxtLong"));
  m_long->setGeometry(Twips(1320, 870, 2400, 315));
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("ComOK"));
  m_ok->setGeometry(Twips(2520, 1380, 1200, 375));
  m_ok->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("ComCancel"));
  m_cancel->setAutoDefault(false);
  m_cancel->hide();
  // Both boxes report their events to eventFilter, which selects their text on focus.
  m_lat->installEventFilter(this);
  m_long->installEventFilter(this);

  connect(m_ok, &QPushButton::clicked, this, [this] {
    Platform::ErrorTail("ComOK_Click", [this] {
      std::string lat = Platform::Text::ToCp1252(m_lat->text());
      std::string lon = Platform::Text::ToCp1252(m_long->text());
      // On a refusal the return leaves just the inner lambda, before the tag is set, so the user
      // can correct the entry.
      if (!GenFuncs::ParseLatLong(lat, lon)) return;  // told the user; the dialog stays
      // The boxes take back what ParseLatLong left in the two strings, because AskChartPosition
      // reads the boxes, not these locals, once the dialog has closed.
      m_lat->setText(Platform::Text::FromCp1252(lat));
      m_long->setText(Platform::Text::FromCp1252(lon));
      // The tag is what tells OK from every other way out: Cancel, Esc and the close box hide the
      // dialog without setting it, and AskChartPosition then reports a cancel.
      SetTag("OK");
      hide();
    });
  });
  connect(m_cancel, &QPushButton::clicked, this, [this] { hide(); });
  StandardLoad();
}

void FrmGetLL::reject() { hide(); }

// Ignoring the event keeps Qt from carrying out the close itself; the form is a local variable of
// AskChartPosition, which still reads its tag afterwards.
void FrmGetLL::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

bool FrmGetLL::eventFilter(QObject* watched, QEvent* event) {
  // A mouse click that brings the focus places the cursor after this event and would undo a
  // selection made now, so selecting waits for a zero timer. The box is the timer's context
  // object: if it is destroyed first, the call is dropped.
  if (event->type() == QEvent::FocusIn)
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
  return DialogForm::eventFilter(watched, event);
}

// ---- FrmChartManager

FrmChartManager::FrmChartManager(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmChartManager"));
  setWindowTitle(QStringLiteral("Chart Manager"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(7320, 6600);

  auto* menu = new QMenuBar(this);
  m_update = menu->addAction(QStringLiteral("  &New Update CD      "));
  m_update->setObjectName(QStringLiteral("MUpdate"));
  // Measured after the action has been added, since the size depends on it; everything below is
  // placed from this height.
  const int menuHeight = menu->sizeHint().height();
  menu->setGeometry(0, 0, Px(7320), menuHeight);
  auto* line1 = new QFrame(this);
  line1->setObjectName(QStringLiteral("Line1"));
  line1->setGeometry(0, menuHeight, Px(7320), 1);
  line1->setAutoFillBackground(true);
  line1->setStyleSheet(QStringLiteral("background-color: palette(dark);"));
  auto* line2 = new QFrame(this);
  line2->setObjectName(QStringLiteral("Line2"));
  line2->setGeometry(0, menuHeight + 1, Px(7320), 1);
  line2->setStyleSheet(QStringLiteral("background-color: palette(light);"));

  const int top = menuHeight + 6;
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(Px(120), top, Px(7080), Px(1080));
  auto* listLabel = new QLabel(QStringLiteral("Chart List Options"), frame);
  listLabel->setGeometry(Twips(120, 60, 2400, 255));
  m_list = new QComboBox(frame);
  m_list->setObjectName(QStringLiteral("ComboList"));
  m_list->setGeometry(Twips(120, 360, 2400, 330));
  auto* actionLabel = new QLabel(QStringLiteral("Chart Selection Options"), frame);
  actionLabel->setGeometry(Twips(2640, 60, 2160, 255));
  m_actions = new QComboBox(frame);
  m_actions->setObjectName(QStringLiteral("ComboActions"));
  m_actions->setGeometry(Twips(2640, 360, 2160, 330));
  m_selectFromLL = new QPushButton(QString::fromLatin1(kFromLatLong), frame);
  m_selectFromLL->setObjectName(QStringLiteral("ComSelectFromLL"));
  m_selectFromLL->setGeometry(Twips(4920, 330, 2040, 375));
  m_selectFromLL->setAutoDefault(false);

  const int listTop = top + Px(1080) + 6;
  m_picture = new Common::PictureBox(this);
  m_picture->setObjectName(QStringLiteral("PicChartSet"));
  m_picture->setGeometry(Px(120), listTop, Px(7080), Px(3840));
  m_scroll = new QScrollBar(this);
  m_scroll->setObjectName(QStringLiteral("VScroll1"));

  struct ButtonCaption {
    const char* name;
    const char* caption;
  };
  // The order of this table is the order of `made`, and the handlers below are connected by index
  // 0 to 4. Moving or inserting an entry means changing those indexes too.
  static const ButtonCaption buttons[] = {{"ComValidate", "&Validate"}, {"ComRemove", "&Remove"},
                                       {"ComUpdate", "&Update"},     {"ComInstall", "&Install"},
                                       {"ComOpen", "&Open"}};
  const int buttonTop = listTop + Px(3840) + 8;
  // Steps of 1440 put the five buttons at 120, 1560, 3000, 4440 and 5880; the last ends at 5880 +
  // 1320 = 7200, which leaves the same margin of 120 in the form width of 7320.
  int left = 120;
  std::vector<QPushButton*> made;
  for (const ButtonCaption& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setGeometry(Px(left), buttonTop, Px(1320), Px(375));
    button->setAutoDefault(false);
    made.push_back(button);
    left += 1440;
  }
  // Open is the last entry of the table and so becomes the button that Enter presses.
  made.back()->setDefault(true);
  // Replaces the height given to SetFormSize, because the menu's height varies with style and font
  // and shifts the whole layout.
  setFixedHeight(buttonTop + Px(375) + 8);

  Common::cListBox& grid = S().grid;
  // The columns usually exist from InitChartSet or an earlier form. Making them again here would
  // also throw away the rows.
  if (grid.Cols() == 0) MakeColumns();
  Common::AttachListBox(grid, m_picture, m_scroll, [this] { return m_shown; });
  m_scroll->setMinimum(1);
  m_scroll->setPageStep(3);
  connect(m_scroll, &QScrollBar::valueChanged, this, [this] {
    if (m_shown) m_picture->setFocus();
  });
  m_picture->installEventFilter(this);
  // From here on the selection helpers read this form's combos, so both must have been created by
  // now.
  S().form = this;

  // Filling the combos or setting them from code also raises this signal. While m_shown is false
  // it is passed over, which lets ShowChartManager and the Reset branch of SelectFromLatLong set
  // several things and build the list once.
  connect(m_list, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (m_shown) Platform::ErrorTail("ComboList_Click", [] { FillChartManagerList(); });
  });
  connect(m_selectFromLL, &QPushButton::clicked, this,
          [] { Platform::ErrorTail("ComSelectFromLL_Click", [] { SelectFromLatLong(); }); });
  connect(made[0], &QPushButton::clicked, this, [] {
    Platform::ErrorTail("ComValidate_Click", [] { Validate::ShowValidate(); });
  });
  connect(made[1], &QPushButton::clicked, this, [] { ChartManagerRemove(); });
  connect(made[2], &QPushButton::clicked, this, [] {
    Platform::ErrorTail("ComUpdate_Click", [] {
      // An unfilled hook makes the button do nothing instead of throwing on an empty call.
      if (const auto& update = ChartManagerCommands::H().ChartSetUpdate) update();
    });
  });
  connect(made[3], &QPushButton::clicked, this, [] {
    Platform::ErrorTail("ComInstall_Click", [] {
      if (const auto& add = ChartManagerCommands::H().ChartSetAdd) add();
    });
  });
  connect(made[4], &QPushButton::clicked, this,
          [] { Platform::ErrorTail("ComOpen_Click", [] { OpenManagerChart(); }); });
  connect(m_update, &QAction::triggered, this, [] {
    Platform::ErrorTail("MUpdate_Click", [] {
      // An unfilled hook makes the menu entry do nothing, and -1 is the one result after which the
      // list is rebuilt.
      const auto& install = ChartManagerCommands::H().InstallUpdateInfo;
      if (install && install() == -1) {
        // The install rebuilt charts.dat as its last step; the list is
        // made again from it here.
        ChartSet::NewChartsDat();
        FillChartManagerList();
      }
    });
  });
  StandardLoad();
}

// The grid lives on in the shared state, so it must let go of the picture and scroll bar before Qt
// destroys them as children of this form. Unload comes first so that the list option is saved
// while the combo still exists.
FrmChartManager::~FrmChartManager() {
  Unload();
  if (S().form == this) S().form = nullptr;
  S().grid.Canvas(nullptr);
  S().grid.VScrollBar(nullptr);
}

// Reached from the close box, Esc, OpenManagerChart, the end of ShowChartManager and the
// destructor, often more than once for one form. m_unloaded makes the setting be written the first
// time only, and m_shown is cleared first so that late combo or scroll bar signals do nothing.
void FrmChartManager::Unload() {
  m_shown = false;
  hide();
  if (m_unloaded) return;
  m_unloaded = true;
  Platform::ErrorTail("FrmChartManager_Unload", [this] {
    Registry::WriteSetting(Registry::Setting::ChartManList, Platform::Text::ToCp1252(m_list->currentText()));
  });
}

void FrmChartManager::reject() { Unload(); }

// The form is a local variable of ShowChartManager, so the close is turned into a hide and the
// object stays valid until that function returns.
void FrmChartManager::closeEvent(QCloseEvent* event) {
  event->ignore();
  Unload();
}

void FrmChartManager::keyReleaseEvent(QKeyEvent* event) {
  // Masking drops flags such as the keypad's, while Shift and Alt still count: Ctrl+F1 matches,
  // Ctrl+Shift+F1 does not.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (mods == Qt::ControlModifier && event->key() == Qt::Key_F1) {
    Platform::ErrorTail("FrmChartManager_KeyUp", [] { QuorvelMain::SelectChartDataPath(); });
    return;
  }
  if (mods == Qt::ControlModifier && event->key() == Qt::Key_F2) {
    Platform::ErrorTail("FrmChartManager_KeyUp", [] { Common::ShowFrmProblems(); });
    return;
  }
  DialogForm::keyReleaseEvent(event);
}

bool FrmChartManager::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick) {
    Platform::ErrorTail("PicChartSet_DblClick", [] { OpenManagerChart(); });
    return true;
  }
  return DialogForm::eventFilter(watched, event);
}

// ---- the module

void InitChartSet() {
  // An install or update stopped half way is finished or undone first.
  ChartSet::RepairInterruptedInstalls();
  // Emptied after the repair, which may have changed the files on disk. An empty ChartSetList is
  // also what makes ShowChartManager read charts.dat.
  ChartSet::S().ChartSetList.clear();
  ChartSet::S().MiniChartCat.clear();
  ClearPositionFilter();
  MakeColumns();
}

void ShowChartManager() {
  Platform::ErrorTail("ShowChartManager", [] {
    if (ChartSet::S().ChartSetList.empty()) ChartSet::ReadChartsDat();
  });
  MainWindowServices::SetMouseMode(1);
  FrmChartManager form;
  Zooming::FillChartListOptions(form.ComboList());
  // The position of each entry is its option number, as SelectionOption returns the index;
  // reordering them would change what the buttons act on.
  form.ComboActions()->addItems({QStringLiteral("Single Chart"), QStringLiteral("Single CD"), QStringLiteral("All Charts")});
  form.ComboActions()->setCurrentIndex(kSingleChart);
  // Called directly because the form does not count as shown yet, so the combo changes above have
  // not built the list.
  Platform::ErrorTail("FillChartManagerList", [] { FillChartManagerList(); });
  form.SetShown(true);
  Platform::GetPrompter().ShowModal(&form, "FrmChartManager");
  // Does nothing more than hide if the form was already unloaded, for instance by opening a chart.
  form.Unload();
  // The next dialog starts with the button captioned for a new position, so a filter left on would
  // shorten its list with no Reset to lift it.
  ClearPositionFilter();
}

void FillChartManagerList() {
  State& s = S();
  Common::cListBox& grid = s.grid;
  if (grid.Cols() == 0) MakeColumns();
  // Brought to 8 characters like the numbers in the records, because the comparison below is
  // exact.
  const std::string last = ChartFields::Fixed(Registry::ReadSetting(Registry::Setting::LastChartNumber), 8);
  grid.ClearRows();
  // Row 1 is the fallback; the row of the last used chart replaces it if that chart is listed.
  grid.Selected(1);
  int rows = 0;
  // Shared by both sources below. The row is counted after the position filter, so charts left out
  // leave no gaps in the grid.
  auto list = [&](const ChartListRecord& e) {
    if (s.positionFilter && std::find(s.positionCharts.begin(), s.positionCharts.end(), e.chartNumber) ==
                                s.positionCharts.end())
      return;
    ++rows;
    grid.Item(1, rows, e.chartNumber);
    grid.Item(2, rows, e.title);
    grid.Item(3, rows, e.scaleText);
    if (e.chartNumber == last) grid.Selected(rows);
  };
  if (ListFilter() == ChartSet::kWholeCatalogue) {
    ChartSet::EnsureMiniChartCat();
    if (!ChartSet::S().MiniChartCat.empty()) {
      ChartFields::BusyPointer busy;
      MainWindowServices::SetStatusPanel(1, "Creating list");
      for (const ChartListRecord& e : ChartSet::S().MiniChartCat) list(e);
      MainWindowServices::SetStatusPanel(1, "");
    }
  } else {
    // ChartSetList also holds charts that are not installed; -1 marks an installed one, and
    // RemoveChart sets 0.
    for (const ChartListRecord& e : ChartSet::S().ChartSetList)
      if (e.installed == -1) list(e);
  }
  // Comes after the filling, since the selected row is not final until the last record has been
  // looked at.
  grid.ScrollToSelected();
  Draw();
}

void ClearPositionFilter() {
  S().positionFilter = false;
  S().positionCharts.clear();
}

// On a cancel `position` is left untouched. On OK the texts have been through ParseLatLong, which
// is why Val can read them here without another check.
bool AskChartPosition(GeoPosition& position) {
  FrmGetLL form;
  Platform::GetPrompter().ShowModal(&form, "FrmGetLL");
  if (form.Tag() != "OK") return false;
  position.lon = Vb::Val(Platform::Text::ToCp1252(form.TxtLong()->text()));
  position.lat = Vb::Val(Platform::Text::ToCp1252(form.TxtLat()->text()));
  return true;
}

void SelectFromLatLong() {
  State& s = S();
  FrmChartManager* form = s.form;
  if (!form) return;
  QPushButton* button = form->ComSelectFromLL();
  // The caption carries the state: "Reset" means a position filter is on, and this press lifts it.
  if (button->text() == QStringLiteral("Reset")) {
    // Back to the options of the moment the position was entered; the list
    // is built once, after both are set.
    form->SetShown(false);
    form->ComboList()->setCurrentIndex(s.savedList);
    form->ComboActions()->setCurrentIndex(s.savedAction);
    form->SetShown(true);
    s.savedList = s.savedAction = 0;
    button->setText(QString::fromLatin1(kFromLatLong));
    ClearPositionFilter();
    FillChartManagerList();
    return;
  }
  GeoPosition position;
  // A cancel returns before anything has changed, so the list and the caption stay as they were.
  if (!AskChartPosition(position)) return;
  std::vector<std::string> covering;
  ChartCat::ChartSelectFromLL(position, covering);
  s.positionCharts.clear();
  // Element 0 is not a chart, so a vector of 3 gives 2 charts. If none covers the position the
  // filter is still switched on, and the list is empty until Reset.
  for (size_t k = 1; k < covering.size(); ++k) s.positionCharts.push_back(ChartFields::Fixed(covering[k], 8));
  s.positionFilter = true;
  FillChartManagerList();
  button->setText(QStringLiteral("Reset"));
  // The user may change both combos while the filter is on, and the list then follows the new
  // option within the filter; Reset returns to these two values. A missing selection, -1, is
  // stored as 0.
  s.savedList = std::max(0, form->ComboList()->currentIndex());
  s.savedAction = std::max(0, form->ComboActions()->currentIndex());
}

// Takes the number as it is listed, padded, since it is matched exactly against ChartSetList.
// False means there was no header path and nothing was touched; true means the chart is no longer
// recorded as installed, even if some file could not be deleted.
bool RemoveChart(const std::string& number) {
  const std::string header = GenFuncs::GetChartHeaderPath(number);
  if (header.empty()) return false;
  // "raschts\ggg\n\n.HDR": the group folder is before the second separator,
  // the chart folder before the third.
  const size_t second = header.find('\\', header.find('\\') + 1);
  // In the pattern above the separators are at 7, 11 and 13, so the first 13 characters,
  // "raschts\ggg\n", name the chart folder.
  const size_t third = header.find('\\', second + 1);
  const stdfs::path root = Globals::S().ChartDataFolder;
  // If the folder is not found the deletion is skipped, but the chart is still marked as not
  // installed below.
  if (const auto folder = Platform::Fs::Find(root, header.substr(0, third))) {
    std::error_code ec;
    if (stdfs::is_directory(*folder, ec)) {
      const std::string stem = Trimmed(number);
      for (const std::string& name : Platform::Fs::List(*folder)) {
        if (IsChartFile(name, stem) || Platform::Fs::WildcardMatch("ReadMe.CDV", name))
          stdfs::remove(*folder / name, ec);  // one that cannot go is passed over
      }
      stdfs::remove(*folder, ec);  // stays while it holds anything
      // What an install stopped before its commit left does not keep the
      // group folder.
      ChartSet::RemoveUncommittedStaging(folder->parent_path());
      // A folder is removed only when empty, so the group folder stays as long as another chart
      // has its folder there.
      stdfs::remove(folder->parent_path(), ec);
    }
  }
  for (ChartListRecord& e : ChartSet::S().ChartSetList) {
    if (e.chartNumber == number) {
      e.installed = 0;
      break;
    }
  }
  // Saved after every single chart, so when a removal of many stops half way the ones already done
  // stay recorded.
  ChartSet::SaveChartsDat();
  return true;
}

void ChartManagerRemove() {
  Platform::ErrorTail("ChartManagerRemove", [] {
    ChartFields::BusyPointer busy;
    Common::cListBox& grid = S().grid;
    if (SelectionOption() == kSingleChart) {
      if (grid.Rows() == 0 || !HasSelectedRow()) {
        Ask(kNoChartSelected, Mb::Exclamation);
      } else {
        const std::string number = grid.Item(1, grid.Selected());
        if (MayRemove(number) &&
            Ask("Remove chart " + Trimmed(number) + " from your hard drive?", Mb::YesNo | Mb::Question, "Remove") ==
                Mb::Yes)
          RemoveChart(number);
      }
    } else {
      std::vector<std::string> numbers;
      int installed = 0;
      for (int r = 1; r <= grid.Rows(); ++r) {
        numbers.push_back(grid.Item(1, r));
        // The count serves the question alone. With 500 charts listed and 12 installed it speaks
        // of 12, while the loop below goes through all 500 numbers.
        if (ChartSet::IsChartInstalled(numbers.back()) == -1) ++installed;
      }
      const std::string what = installed == 1 ? "the 1 installed chart" : "the " + std::to_string(installed) + " installed charts";
      if (!numbers.empty() &&
          Ask("Remove " + what + " of this list from your hard drive?", Mb::YesNo | Mb::Question, "Remove") != Mb::Yes) {
        FillChartManagerList();
        return;
      }
      // Each chart is checked on its own: the open chart is refused with a message and the rest
      // are still removed.
      for (const std::string& number : numbers)
        if (MayRemove(number)) RemoveChart(number);
      Ask("All specified charts removed.", Mb::Information, "Remove");
      // Back to the single chart option, so the next press of Remove concerns one row again.
      SetSelectionOption(kSingleChart);
    }
    // Charts just removed are no longer flagged as installed and drop out of that list here.
    FillChartManagerList();
  });
}

void OpenManagerChart() {
  if (SelectionOption() != kSingleChart) {
    Ask("It is not possible to open multiple charts.", Mb::Information);
    SetSelectionOption(kSingleChart);
    return;
  }
  Common::cListBox& grid = S().grid;
  if (grid.Rows() == 0 || !HasSelectedRow()) {
    Ask(kNoChartSelected, Mb::Exclamation);
    return;
  }
  // Copied into a string of its own, so it does not depend on the grid once the form is unloaded.
  const std::string number = grid.Item(1, grid.Selected());
  if (ChartSet::IsChartInstalled(number) != -1) {
    Ask("Chart " + Trimmed(number) + " is not installed on your system.", Mb::Exclamation);
    return;
  }
  // The dialog is hidden before the chart is opened, but the form object lives on until
  // ShowChartManager returns, so callers further up the stack can still use it.
  if (S().form) S().form->Unload();
  ClearPositionFilter();
  Chart::NewChart(number);
}

int CurrentSelection() { return SelectionOption(); }

void SetCurrentSelection(int option) { SetSelectionOption(option); }

// repaint() draws at once, where update() would wait for the event loop; a long operation that
// calls this gets the window redrawn while it is still running.
void RepaintManager() {
  if (S().form && S().form->Shown()) S().form->repaint();
}

// Connects this module to the main window, which reaches it through these two hooks; it has to run
// before either is called.
void Install() {
  MainModules::H().InitChartSet = [] { InitChartSet(); };
  MainModules::H().ShowChartManager = [] { ShowChartManager(); };
}

}  // namespace ChartManager
