/*
 * Lets an operator steer one navigation window at a time from a dialog, by mouse or with a button
 * box. Create builds the controls, takes the windows to choose from and starts the box's poller.
 * The handlers change the window that m_pNavWnd points to and then read its settings back into the
 * controls and the preview, so the window holds the true state and the dialog a copy. Codes from
 * the box arrive as posted messages, light the lamps and are passed on to the window's view or to
 * the owner.
 */
#include "plenara/remote_control.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadioButton>
#include <QShowEvent>
#include <cstdio>
#include <exception>
#include <utility>

#include "common/controls/control_support.h"
#include "common/controls/my_button.h"
#include "outside/controls/colour_select.h"
#include "outside/controls/dialog_units.h"
#include "platform/dc.h"
#include "platform/messages.h"
#include "plenara/nav_wnd.h"
#include "plenara/render.h"

namespace {

// One lamp of the button box picture: its control id, its caption, where a newline starts a second
// row, and its colour when lit.
struct LampDef {
  int id;
  const char* text;
  COLORREF colour;
};

constexpr COLORREF kGreen = Platform::Rgb(0, 255, 0);
constexpr COLORREF kOrange = Platform::Rgb(255, 128, 0);
constexpr COLORREF kRed = Platform::Rgb(255, 0, 0);
constexpr COLORREF kBlue = Platform::Rgb(0, 0, 255);

const LampDef kLampDefs[] = {
    {IDC_LAMP_ZOOM_IN, "Zoom\nIn", kGreen},         {IDC_LAMP_ZOOM_OUT, "Zoom\nOut", kGreen},
    {IDC_LAMP_NORTH_UP, "North\nUp", kGreen},       {IDC_LAMP_PAN_UP, "Pan\nUp", kOrange},
    {IDC_LAMP_PAN_LEFT, "Pan\nLeft", kOrange},      {IDC_LAMP_CENTRE, "Centre", kOrange},
    {IDC_LAMP_PAN_RIGHT, "Pan\nRight", kOrange},    {IDC_LAMP_PAN_DOWN, "Pan\nDown", kOrange},
    {IDC_LAMP_ANCHOR_LIFT, "Anchor\nLift", kRed},   {IDC_LAMP_ANCHOR_DROP, "Anchor\nDrop", kRed},
    {IDC_LAMP_CONFIRM, "Confirm", kRed},            {IDC_LAMP_FIX, "FIX", kBlue},
};

// What a box code lights: up to two lamps, and the icon button that stands
// for it while the box drives another screen.
struct CodeDef {
  // Matched for equality against the code in the message; the codes are not bits to be combined.
  unsigned code;
  // A 0 marks an unused place. Code 13 fills both, lighting Anchor Lift and Confirm together.
  int lamps[2];
  // 0 where no icon button stands for the code, as with North Up, the two anchor codes and FIX.
  int iconButton;
};
const CodeDef kCodes[] = {
    {1, {IDC_LAMP_ZOOM_IN, 0}, IDC_ZOOM_IN},
    {2, {IDC_LAMP_ZOOM_OUT, 0}, IDC_ZOOM_OUT},
    {4, {IDC_LAMP_CENTRE, 0}, IDC_CENTRE_SCREEN},
    {6, {IDC_LAMP_PAN_RIGHT, 0}, IDC_PAN_RIGHT},
    {8, {IDC_LAMP_NORTH_UP, 0}, 0},
    {9, {IDC_LAMP_PAN_LEFT, 0}, IDC_PAN_LEFT},
    {10, {IDC_LAMP_PAN_DOWN, 0}, IDC_PAN_DOWN},
    {12, {IDC_LAMP_PAN_UP, 0}, IDC_PAN_UP},
    {13, {IDC_LAMP_ANCHOR_LIFT, IDC_LAMP_CONFIRM}, 0},
    {14, {IDC_LAMP_ANCHOR_DROP, IDC_LAMP_CONFIRM}, 0},
    {15, {IDC_LAMP_FIX, 0}, 0},
};

// The seven icon buttons with their normal and lit icons and tool tips.
struct IconButtonDef {
  int id;
  int icon;
  // Shown while the button is highlighted by a box code, until RedrawButtons takes the highlight
  // off.
  int litIcon;
  const char* tip;
};
const IconButtonDef kIconButtons[] = {
    {IDC_ZOOM_IN, 30672, 30677, "Zoom In"},     {IDC_ZOOM_OUT, 30671, 30678, "Zoom Out"},
    {IDC_PAN_UP, 30655, 30659, "Pan Up"},       {IDC_PAN_RIGHT, 30652, 30658, "Pan Right"},
    {IDC_PAN_LEFT, 30653, 30657, "Pan Left"},   {IDC_PAN_DOWN, 30654, 30656, "Pan Down"},
    {IDC_CENTRE_SCREEN, 30669, 30670, "Centre"},
};

// Tracking modes 0 to 3: radio, icon, list text.
const int kTrackRadioIds[4] = {IDC_REFRESH_BY_GRID_TICK, IDC_REFRESH_TO_CENTRE, IDC_CENTRE_ON_VESSEL, IDC_TRACKING_OFF};
// Drawn by PlenaraIcon under these numbers. This table, the radio ids and the list texts share one
// order, and the place in them is the tracking mode given to the window.
const int kTrackIcons[4] = {12107, 12106, 12105, 12104};
const char* const kTrackTexts[4] = {"Refresh By Grid Tick", "Refresh to Centre", "Centre On Vessel", "Off"};

// The place in this table is the display number set in the button box: 0 main, 1 remote, 2
// helmsman. The icons and tips below follow the same order.
const int kBoxRadioIds[3] = {IDC_MAIN_SCREEN, IDC_REMOTE_SCREEN, IDC_HELMSMAN_SCREEN};
const int kBoxIcons[3] = {12109, 12110, 12112};
const char* const kBoxTips[3] = {"Main Screen", "Remote Screen", "Helmsman Screen"};

// Registers the message name on first use and keeps its number. The same message comes in from the
// poller and goes out again to the view or the owner.
unsigned ButtonBoxMessage() {
  static const unsigned message = Platform::Messages::Register(kUmButtonBox);
  return message;
}

// A handler as a slot: nothing it throws leaves the event loop.
template <class F>
auto Guarded(F f) {
  // Takes whatever arguments a signal sends and drops them, so one wrapper serves clicked(bool),
  // activated(int) and timeout(). Qt does not support exceptions that pass through its event loop,
  // so they end here as a warning.
  return [f](auto&&...) {
    try {
      f();
    } catch (const std::exception& e) {
      qWarning("Remote Display and Control: %s", e.what());
    } catch (...) {
      qWarning("Remote Display and Control: unknown error");
    }
  };
}

// ---- Plenara's icons of the dialog and the navigation window, 32 x 32

QColor Ink() { return QColor(0, 0, 128); }

// Draws nine places at 6, 16 and 26 in both directions: dots for mode 0, crosses for mode 1. Mode
// 2 draws full lines through the same places.
void DrawGridPicture(QPainter& p, int mode) {
  p.setPen(QPen(QColor(0, 200, 0), mode == 0 ? 3 : 2));
  p.fillRect(QRect(2, 2, 28, 28), Qt::black);
  for (int x = 6; x <= 26; x += 10)
    for (int y = 6; y <= 26; y += 10) {
      if (mode == 0) p.drawPoint(x, y);
      if (mode == 1) {
        p.drawLine(x - 3, y, x + 3, y);
        p.drawLine(x, y - 3, x, y + 3);
      }
    }
  if (mode == 2)
    for (int v = 6; v <= 26; v += 10) {
      p.drawLine(v, 2, v, 29);
      p.drawLine(2, v, 29, v);
    }
}

// A small window with a title band; each flag adds a grey band where that bar sits, the tool bar
// under the title and the status bar at the foot.
void DrawWindowPicture(QPainter& p, bool toolBar, bool statusBar) {
  p.setPen(QPen(Ink(), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRect(2, 4, 27, 23));
  p.fillRect(QRect(3, 5, 26, 4), QColor(0, 0, 160));
  if (toolBar) p.fillRect(QRect(3, 9, 26, 5), QColor(128, 128, 128));
  if (statusBar) p.fillRect(QRect(3, 22, 26, 5), QColor(128, 128, 128));
}

// The letter tells the screens apart; a null letter leaves the picture of the monitor blank.
void DrawMonitor(QPainter& p, const char* letter) {
  p.setPen(QPen(Ink(), 2));
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(QRect(3, 4, 26, 19));
  p.fillRect(QRect(6, 7, 21, 14), QColor(0, 0, 64));
  p.drawLine(16, 23, 16, 27);
  p.drawLine(10, 28, 22, 28);
  if (letter) {
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 255, 0));
    p.drawText(QRect(6, 7, 21, 14), Qt::AlignCenter, letter);
  }
}

// The own vessel as the plan draws it: a pointed hull heading up.
void DrawVessel(QPainter& p, QPointF centre, double size) {
  // Size is half the hull's length. Size 12 around (16, 16) reaches from 4 to 28 in height and 5.4
  // to either side.
  QPainterPath hull;
  hull.moveTo(centre + QPointF(0, -size));
  hull.lineTo(centre + QPointF(size * 0.45, -size * 0.3));
  hull.lineTo(centre + QPointF(size * 0.45, size));
  hull.lineTo(centre + QPointF(-size * 0.45, size));
  hull.lineTo(centre + QPointF(-size * 0.45, -size * 0.3));
  hull.closeSubpath();
  p.setPen(QPen(Ink(), 1));
  p.setBrush(QColor(255, 255, 0));
  p.drawPath(hull);
}

// An id with no picture gives a null icon. The ids here must cover the range that
// RegisterPlenaraIcons walks through.
QIcon PlenaraIcon(int id) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  // Smoothing is limited to the tracking pictures with their slanted hull; the grids, windows and
  // monitors are made of straight lines that stay sharp without it.
  p.setRenderHint(QPainter::Antialiasing, id >= 12104 && id <= 12107);
  switch (id) {
    case 12100: DrawGridPicture(p, 2); break;
    case 12101: DrawGridPicture(p, 0); break;
    case 12102: DrawGridPicture(p, 1); break;
    case 12103: DrawWindowPicture(p, true, false); break;
    case 12108: DrawWindowPicture(p, false, true); break;
    case 12104:  // tracking off: the vessel struck through
      DrawVessel(p, QPointF(16, 16), 12);
      p.setPen(QPen(QColor(220, 0, 0), 3));
      p.drawLine(4, 28, 28, 4);
      break;
    case 12105:  // centre on vessel: the vessel in the cross hair
      p.setPen(QPen(Ink(), 1.5));
      p.drawLine(16, 1, 16, 31);
      p.drawLine(1, 16, 31, 16);
      DrawVessel(p, QPointF(16, 16), 8);
      break;
    case 12106: {  // refresh to centre: an arrow from the edge to the middle
      p.setPen(QPen(Ink(), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 1.5, 29, 29));
      p.drawLine(QPointF(27, 27), QPointF(18, 18));
      p.setBrush(Ink());
      p.drawPolygon(QPolygonF({QPointF(16, 16), QPointF(23, 18), QPointF(18, 23)}));
      DrawVessel(p, QPointF(9, 10), 6);
      break;
    }
    case 12107:  // refresh by grid tick: the vessel among ticks
      p.setPen(QPen(QColor(0, 160, 0), 2));
      for (int x = 4; x <= 28; x += 12)
        for (int y = 4; y <= 28; y += 12) {
          p.drawLine(x - 2, y, x + 2, y);
          p.drawLine(x, y - 2, x, y + 2);
        }
      DrawVessel(p, QPointF(16, 16), 8);
      break;
    case 12109: DrawMonitor(p, "M"); break;
    case 12110: DrawMonitor(p, "R"); break;
    case 12111: DrawMonitor(p, "#"); break;
    case 12112: DrawMonitor(p, "H"); break;
    default: return QIcon();
  }
  // Painting must end before the pixmap is copied into the icon.
  p.end();
  return QIcon(picture);
}

void RegisterPlenaraIcons() {
  // A static initialiser runs once, so further dialogs do not draw and register the icons again.
  static const bool registered = [] {
    for (int id = 12100; id <= 12112; ++id) Controls::RegisterIcon(id, PlenaraIcon(id));
    return true;
  }();
  (void)registered;
}

}  // namespace

// ---- the lamps and the preview

class CRemoteControl::CLamp : public QWidget {
 public:
  CLamp(QWidget* parent, const LampDef& def) : QWidget(parent), m_Def(def) {}
  void SetLit(bool lit) {
    // A lamp already in the wanted state is not repainted, so repeated codes from the box cost
    // nothing here.
    if (lit == m_Lit) return;
    m_Lit = lit;
    update();
  }
  bool Lit() const { return m_Lit; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, RenderLamp(size(), m_Def.text, m_Def.colour, m_Lit, font()));
  }

 private:
  LampDef m_Def;
  bool m_Lit = false;
};

class CRemoteControl::CPreview : public QWidget {
 public:
  // The dialog is also the parent widget, so the pointer stays valid as long as the preview lives.
  explicit CPreview(CRemoteControl* dialog) : QWidget(dialog), m_Dialog(dialog) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Drawn afresh from the controlled window's settings at each paint, so a handler that changes
    // one of them just has to call update() on the preview.
    painter.drawImage(0, 0, m_Dialog->RenderPreview());
  }

 private:
  CRemoteControl* m_Dialog;
};

QImage CRemoteControl::RenderLamp(QSize size, const std::string& text, COLORREF colour, bool lit, const QFont& font) {
  // Raised to at least one pixel, because an empty image cannot be painted on.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  const CPaletteSnapshot palette;
  image.fill(Platform::ToQRgb(palette.Adjust(colour)));
  QPainter painter(&image);
  if (!lit) {
    // The dimming pattern masked out of the colour: where the pattern is
    // white the lamp goes black, elsewhere it keeps its colour.
    const QImage pattern = Controls::LoadResourceBitmap(30329);
    if (!pattern.isNull()) {
      painter.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
      painter.fillRect(QRect(-1, -1, image.width() + 2, image.height() + 2), QBrush(pattern));
      // The caption must be drawn in the normal mode again, or it would be combined with the
      // colour below it.
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
  }
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(Platform::ToQRgb(palette.Adjust(Platform::Rgb(255, 255, 255)))));
  const QString caption = QString::fromLatin1(text.c_str());
  // The text's extent, centred in the lamp.
  QRect extent = painter.fontMetrics().boundingRect(QRect(0, 0, image.width(), image.height()), Qt::AlignHCenter, caption);
  // The measuring rectangle starts at the top, so the extent is moved as a whole to centre one-row
  // and two-row captions in height as well.
  extent.moveCenter(image.rect().center());
  painter.drawText(extent, Qt::AlignHCenter, caption);
  return image;
}

QImage CRemoteControl::RenderPreview() const {
  // Falls back to a single pixel while the preview widget has not been built.
  QImage image(m_Preview ? m_Preview->size().expandedTo(QSize(1, 1)) : QSize(1, 1), QImage::Format_RGB32);
  DrawPreview(image);
  return image;
}

// A miniature of the controlled window: background, grid, then the bars on top. With no window, or
// a hidden one, it is plain grey.
void CRemoteControl::DrawPreview(QImage& image) const {
  const CPaletteSnapshot palette;
  Platform::Dc dc(&image);
  const int w = image.width(), h = image.height();
  if (!m_pNavWnd || m_pNavWnd->isHidden()) {
    dc.FillRect({0, 0, w, h}, palette.Adjust(Platform::Rgb(192, 192, 192)));
    return;
  }
  dc.FillRect({0, 0, w, h}, palette.Adjust(m_pNavWnd->GetBackgroundColour()));
  dc.SetForeColour(palette.Adjust(m_pNavWnd->GetTickColour()));
  dc.SetDrawWidth(1);
  dc.SetDrawStyle(Platform::PenStyle::Solid);
  // Five grid steps to the height. Below 5 pixels the step is 0, and the check that follows keeps
  // it out of the divisions.
  const int d = h / 5;
  if (d > 0) {
    const int mode = m_pNavWnd->GetTickMode();
    // The grid is laid out from the centre so that one tick falls on it. For 210 by 100 pixels the
    // step is 20: x runs from 105 % 20 = 5 to 105 + 20 * 5 = 205, and y from 10 to 90.
    const int lastX = w / 2 + d * ((w / 2) / d), lastY = h / 2 + d * ((h / 2) / d);
    for (int x = (w / 2) % d; x <= lastX; x += d)
      for (int y = (h / 2) % d; y <= lastY; y += d) {
        if (mode == TICK_GRID_LINES) {
          dc.MoveTo(x, 0);
          dc.LineTo(x, h);
          dc.MoveTo(0, y);
          dc.LineTo(w, y);
        } else if (mode == TICK_CROSS) {
          dc.MoveTo(x, y - 2);
          dc.LineTo(x, y + 3);
          dc.MoveTo(x - 2, y);
          dc.LineTo(x + 2, y);
        } else if (mode == TICK_PIXEL) {
          dc.SetPixel(x, y, dc.ForeColour());
        }
      }
  }
  const COLORREF band = palette.Adjust(Platform::Rgb(128, 128, 128));
  // Painted last so that the bands cover the grid, as the bars cover the view.
  if (m_pNavWnd->IsToolBarVisible()) dc.FillRect({0, 0, w, 10}, band);
  if (m_pNavWnd->IsStatusBarVisible()) dc.FillRect({0, h - 10, w, h}, band);
}

// ---- the dialog

CRemoteControl::CRemoteControl() {
  // The icons must be registered before Create loads them by number.
  RegisterPlenaraIcons();
  m_FlashTimer.setSingleShot(true);
  m_FlashTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_FlashTimer, &QTimer::timeout, this, Guarded([this] { EndFlash(); }));
  Platform::Messages::Handle(this, ButtonBoxMessage(), [this](const Platform::Messages::MessageEvent& e) {
    // The wrapper is called on the spot, so capturing the event by reference is sound here.
    Guarded([&] { OnButtonBox(e.WParam(), e.LParam()); })();
  });
  Platform::Messages::Handle(this, Platform::Messages::Register(kUmColourSelect),
                             [this](const Platform::Messages::MessageEvent& e) {
                               Guarded([&] { OnColourSelect(e.WParam(), e.LParam()); })();
                             });
}

CRemoteControl::~CRemoteControl() {
  // The poller posts to this dialog: it ends before the dialog does.
  if (m_ButtonBox) m_ButtonBox->Stop();
  m_ButtonBox.reset();
}

// Finds the controls that BuildControls kept under an id. Group boxes and plain labels are not
// kept, so their lookup gives null, as does any unknown id. The widgets belong to the dialog, not
// to the caller.
QWidget* CRemoteControl::GetDlgItem(int id) const {
  const auto it = m_Controls.find(id);
  return it == m_Controls.end() ? nullptr : it->second;
}

// False for an id that is no lamp.
bool CRemoteControl::IsLampLit(int id) const {
  const auto it = m_Lamps.find(id);
  return it != m_Lamps.end() && it->second->Lit();
}

// Creates and places the controls in dialog units and connects them. It fills in no settings of a
// window; SetControls does that once a window is chosen.
void CRemoteControl::BuildControls() {
  setWindowTitle("Remote Display and Control");
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  setFont(font);
  // Built from the dialog after the font is set; keep that order, since dialog units follow the
  // font.
  const DialogUnits du(*this);
  // The left half's controls end at 163 units and the right half's begin at 172, so ResizeWindow
  // can cut the dialog at 165, half of 330, without slicing a control.
  m_FullSize = du.Size(330, 265);

  // The object name is the id in decimal, which lets findChild reach the control too.
  const auto keep = [this](int id, QWidget* control) {
    control->setObjectName(QString::number(id));
    m_Controls[id] = control;
  };
  const auto group = [&](const char* title, int x, int y, int cx, int cy) {
    auto* box = new QGroupBox(title, this);
    du.Place(box, x, y, cx, cy);
  };
  const auto label = [&](const char* text, int x, int y, int cx) {
    auto* l = new QLabel(text, this);
    du.Place(l, x, y, cx, 9);
  };
  const auto iconButton = [&](int id, int x, int y, int cx, int cy) {
    auto* b = new CIconButton(this);
    b->SetControlId(id);
    b->PreSubclassWindow();
    du.Place(b, x, y, cx, cy);
    keep(id, b);
    return b;
  };
  const auto combo = [&](int id, int x, int y, int cx) {
    auto* c = new QComboBox(this);
    du.Place(c, x, y, cx, 13);
    keep(id, c);
    return c;
  };
  const auto radio = [&](QButtonGroup* members, int id, int x, int y, int cx) {
    auto* r = new QRadioButton(this);
    r->setIconSize(QSize(24, 24));
    du.Place(r, x, y, cx, 20);
    // Both sets of radios are children of the dialog and would exclude each other without groups;
    // with them, a tracking mode and a display can be checked at the same time.
    members->addButton(r, id);
    keep(id, r);
    return r;
  };

  // The left half: the screen, its bars, the preview and the button box.
  m_ScreenList = combo(IDC_DISPLAY_TOGGLE, 7, 9, 90);
  iconButton(IDC_SCREEN_STATUS, 102, 5, 19, 19);
  iconButton(IDC_TOOL_BAR, 123, 5, 19, 19);
  iconButton(IDC_STATUS_BAR, 144, 5, 19, 19);
  m_Preview = new CPreview(this);
  du.Place(m_Preview, 7, 28, 156, 78);
  keep(IDC_PREVIEW, m_Preview);
  group("Button Box", 7, 109, 156, 30);
  auto* boxGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) m_BoxRadios[static_cast<size_t>(i)] = radio(boxGroup, kBoxRadioIds[i], 14 + 50 * i, 116, 40);
  // The places of the lamps, three rows of four, found in kLampDefs by id. Lamps are 36 units wide
  // at steps of 40: North Up, in row 0 and column 3, stands at x = 7 + 120 = 127.
  const int lampOrder[3][4] = {{IDC_LAMP_ZOOM_IN, IDC_LAMP_PAN_UP, IDC_LAMP_ZOOM_OUT, IDC_LAMP_NORTH_UP},
                               {IDC_LAMP_PAN_LEFT, IDC_LAMP_CENTRE, IDC_LAMP_PAN_RIGHT, IDC_LAMP_FIX},
                               {IDC_LAMP_ANCHOR_LIFT, IDC_LAMP_PAN_DOWN, IDC_LAMP_ANCHOR_DROP, IDC_LAMP_CONFIRM}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      for (const LampDef& def : kLampDefs)
        if (def.id == lampOrder[row][col]) {
          auto* lamp = new CLamp(this, def);
          du.Place(lamp, 7 + 40 * col, 144 + 40 * row, 36, 36);
          m_Lamps[def.id] = lamp;
          keep(def.id, lamp);
        }

  // The right half, which the navigation window's own tool bar repeats.
  label("Lattice", 172, 5, 50);
  iconButton(IDC_TICK_BUTTON, 172, 15, 24, 22);
  iconButton(IDC_LATTICE_BUTTON, 199, 15, 24, 22);
  label("Fill", 232, 5, 40);
  m_BackgroundColour = new CColourSelect(this, IDC_BACKGROUND_COLOUR, QString());
  du.Place(m_BackgroundColour, 232, 15, 40, 22);
  keep(IDC_BACKGROUND_COLOUR, m_BackgroundColour);
  label("Grid", 280, 5, 40);
  m_TickColour = new CColourSelect(this, IDC_TICK_COLOUR, QString());
  du.Place(m_TickColour, 280, 15, 40, 22);
  keep(IDC_TICK_COLOUR, m_TickColour);
  group("Tracking Mode", 172, 44, 151, 60);
  m_TrackingList = combo(IDC_TRACKING_MODE, 179, 56, 137);
  // Added in mode order, because the row number is used as the tracking mode.
  for (const char* text : kTrackTexts) m_TrackingList->addItem(text);
  auto* trackGroup = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i)
    m_TrackRadios[static_cast<size_t>(i)] = radio(trackGroup, kTrackRadioIds[i], 179 + 35 * i, 76, 33);
  iconButton(IDC_ZOOM_IN, 172, 111, 30, 24);
  m_ScaleList = combo(IDC_PLENARA_SCALE, 207, 116, 78);
  iconButton(IDC_ZOOM_OUT, 291, 111, 30, 24);
  iconButton(IDC_PAN_UP, 232, 144, 30, 24);
  iconButton(IDC_PAN_LEFT, 198, 172, 30, 24);
  iconButton(IDC_CENTRE_SCREEN, 232, 172, 30, 24);
  iconButton(IDC_PAN_RIGHT, 266, 172, 30, 24);
  iconButton(IDC_PAN_DOWN, 232, 200, 30, 24);

  // The handlers.
  const std::pair<int, void (CRemoteControl::*)()> clicks[] = {
      {IDC_TICK_BUTTON, &CRemoteControl::OnTickButton},
      {IDC_LATTICE_BUTTON, &CRemoteControl::OnLatticeButton},
      {IDC_SCREEN_STATUS, &CRemoteControl::OnScreenStatus},
      {IDC_STATUS_BAR, &CRemoteControl::OnStatusBar},
      {IDC_TOOL_BAR, &CRemoteControl::OnToolBar},
      {IDC_REFRESH_BY_GRID_TICK, &CRemoteControl::OnRefreshByGridTick},
      {IDC_REFRESH_TO_CENTRE, &CRemoteControl::OnRefreshToCentre},
      {IDC_CENTRE_ON_VESSEL, &CRemoteControl::OnCentreOnVessel},
      {IDC_TRACKING_OFF, &CRemoteControl::OnTrackingOff},
      {IDC_ZOOM_IN, &CRemoteControl::OnZoomIn},
      {IDC_ZOOM_OUT, &CRemoteControl::OnZoomOut},
      {IDC_PAN_UP, &CRemoteControl::OnPanUp},
      {IDC_PAN_RIGHT, &CRemoteControl::OnPanRight},
      {IDC_PAN_LEFT, &CRemoteControl::OnPanLeft},
      {IDC_PAN_DOWN, &CRemoteControl::OnPanDown},
      {IDC_CENTRE_SCREEN, &CRemoteControl::OnCentreScreen},
      {IDC_MAIN_SCREEN, &CRemoteControl::OnMainScreen},
      {IDC_REMOTE_SCREEN, &CRemoteControl::OnRemoteScreen},
      {IDC_HELMSMAN_SCREEN, &CRemoteControl::OnHelmsmanScreen},
  };
  for (const auto& [id, binding] : clicks) {
    const auto handler = binding;  // clang before 16 cannot capture a structured binding
    // Each id in the table must have been kept as a button, since the cast is not checked. Qt
    // sends clicked for a user's click and not for setChecked, so setting the radios from code
    // does not run these handlers.
    connect(static_cast<QAbstractButton*>(m_Controls[id]), &QAbstractButton::clicked, this,
            Guarded([this, handler] { (this->*handler)(); }));
  }
  // activated is sent when the user chooses a row, not when code sets one, so SetControls can
  // refill the lists without changing the window.
  connect(m_TrackingList, &QComboBox::activated, this, Guarded([this] { OnSelchangeTrackingMode(); }));
  connect(m_ScaleList, &QComboBox::activated, this, Guarded([this] { OnSelchangePlenaraScale(); }));
  connect(m_ScreenList, &QComboBox::activated, this, Guarded([this] { OnSelchangeDisplayToggle(); }));
}

// Works once: a second call returns 0 and changes nothing. Either window may be null; the list
// then holds just the other one. With neither, the dialog still opens but has no screen to
// control.
int CRemoteControl::Create(QWidget* owner, CNavWnd* remote, CNavWnd* helmsman) {
  if (m_Created) return 0;
  m_Created = true;
  m_pOwner = owner;
  m_pRemote = remote;
  m_pHelmsman = helmsman;
  if (owner) setParent(owner, windowFlags() | Qt::Dialog);
  BuildControls();
  resize(m_FullSize);

  if (remote || helmsman) {
    m_BoxRadios[0]->setIcon(Controls::LoadResourceIcon(kBoxIcons[0]));
    m_ScreenList->clear();
    if (remote) {
      // The row carries the window's address, so the choice does not depend on which of the two
      // windows are present. The dialog does not own the windows, and they must outlive its use of
      // them.
      m_ScreenList->addItem("Remote Screen", QVariant::fromValue(reinterpret_cast<quintptr>(remote)));
      m_BoxRadios[1]->setIcon(Controls::LoadResourceIcon(kBoxIcons[1]));
    } else {
      m_BoxRadios[1]->hide();
    }
    if (helmsman) {
      m_ScreenList->addItem("Helmsman Screen", QVariant::fromValue(reinterpret_cast<quintptr>(helmsman)));
      m_BoxRadios[2]->setIcon(Controls::LoadResourceIcon(kBoxIcons[2]));
    } else {
      m_BoxRadios[2]->hide();
    }
    // m_ScreenIndex counts from 1 and the rows from 0. The row must be set before its data is read
    // in the next step.
    m_ScreenList->setCurrentIndex(m_ScreenIndex - 1);
    m_pNavWnd = reinterpret_cast<CNavWnd*>(m_ScreenList->currentData().value<quintptr>());
    static_cast<CIconButton*>(m_Controls[IDC_TOOL_BAR])->SetIcons(12103, 0);
    static_cast<CIconButton*>(m_Controls[IDC_STATUS_BAR])->SetIcons(12108, 0);
    ShowScreenButtons();
    // Needs m_pNavWnd, since the width depends on that window's tool bar.
    ResizeWindow();
    for (int i = 0; i < 4; ++i) m_TrackRadios[static_cast<size_t>(i)]->setIcon(Controls::LoadResourceIcon(kTrackIcons[i]));
    for (const IconButtonDef& def : kIconButtons)
      static_cast<CIconButton*>(m_Controls[def.id])->SetIcons(def.icon, def.litIcon);
    SetControls();
  }

  const std::pair<int, const char*> tips[] = {
      {IDC_SCREEN_STATUS, "Turn Remote Screen On & Off"}, {IDC_TOOL_BAR, "Turn Nav Tool Bar On & Off"},
      {IDC_STATUS_BAR, "Turn Nav Status Bar On & Off"},  {IDC_TICK_BUTTON, "Grid Lattice"},
      {IDC_BACKGROUND_COLOUR, "Background Colour"},       {IDC_TICK_COLOUR, "Tick Colour"},
  };
  for (const auto& [id, tip] : tips) m_Controls[id]->setToolTip(tip);
  for (int i = 0; i < 3; ++i) m_BoxRadios[static_cast<size_t>(i)]->setToolTip(kBoxTips[i]);
  for (const IconButtonDef& def : kIconButtons) m_Controls[def.id]->setToolTip(def.tip);

  try {
    // The source is handed over for good, which is sound because Create gets this far just once.
    m_ButtonBox = std::make_unique<CButtonBoxThread>(std::move(m_Source));
    m_ButtonBox->Start(this);
  } catch (const std::exception& e) {
    // Without its poller the dialog works on, without button box input.
    qWarning("Remote Display and Control: no button box: %s", e.what());
    m_ButtonBox.reset();
  }
  if (m_ButtonBox) {
    const int display = m_ButtonBox->GetDisplay();
    // Shows the display the box already has. The range check guards the array of three radios, and
    // checking one from code does not write the display back.
    if (display >= 0 && display <= 2) m_BoxRadios[static_cast<size_t>(display)]->setChecked(true);
  }
  show();
  return 1;
}

void CRemoteControl::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Reads the settings again at each showing, since the window may have been changed by other
  // means while the dialog was hidden.
  SetControls();
}

// Sets the screen button to the window's state and hides the two bar buttons while the window is
// hidden.
void CRemoteControl::ShowScreenButtons() {
  if (!m_pNavWnd) return;
  const bool visible = !m_pNavWnd->isHidden();
  static_cast<CIconButton*>(m_Controls[IDC_SCREEN_STATUS])->SetIcons(visible ? 30648 : 30647, 0);
  m_Controls[IDC_TOOL_BAR]->setVisible(visible);
  m_Controls[IDC_STATUS_BAR]->setVisible(visible);
}

void CRemoteControl::SelectScale() {
  // Scale index 1 is row 0. The cast comes before the subtraction so that index 0 gives -1, which
  // clears the selection, and not a huge unsigned number.
  if (m_pNavWnd) m_ScaleList->setCurrentIndex(static_cast<int>(m_pNavWnd->GetScaleIndex()) - 1);
}

// Must stay in step with OnTickButton and OnLatticeButton, which decide what a click leads to. In
// the cross style, the first button shows dots and the second shows lines.
void CRemoteControl::SetTickIcons(int mode) {
  auto* tick = static_cast<CIconButton*>(m_Controls[IDC_TICK_BUTTON]);
  auto* lattice = static_cast<CIconButton*>(m_Controls[IDC_LATTICE_BUTTON]);
  // Each button shows the style it turns the grid to.
  tick->SetIcons(mode == TICK_PIXEL ? 12102 : 12101, 0);
  lattice->SetIcons(mode == TICK_GRID_LINES ? 12102 : 12100, 0);
}

void CRemoteControl::CheckTrackRadio(int mode) {
  QButtonGroup* members = m_TrackRadios[0]->group();
  // An exclusive group will not let its checked button be cleared. Lifting the rule for a moment
  // allows a mode outside 0 to 3 to leave all four unchecked.
  members->setExclusive(false);
  for (int i = 0; i < 4; ++i) m_TrackRadios[static_cast<size_t>(i)]->setChecked(i == mode);
  members->setExclusive(true);
}

// Copies the window's colours, scales, grid style and tracking mode into the controls. It is
// called whenever another window is chosen, and does nothing without one.
void CRemoteControl::SetControls() {
  if (!m_pNavWnd) return;
  m_BackgroundColour->SetColour(m_pNavWnd->GetBackgroundColour());
  m_TickColour->SetColour(m_pNavWnd->GetTickColour());
  m_ScaleList->clear();
  const double* scales = m_pNavWnd->GetScalePtr();
  // Uses entries 1 to 20 of the scale table, so entry i lands in row i - 1. Clearing the list has
  // dropped the selection, which SelectScale sets again afterwards.
  for (int i = 1; i <= 20; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0lf", scales[i]);
    m_ScaleList->addItem(text);
  }
  SelectScale();
  int mode = m_pNavWnd->GetTickMode();
  // A style outside the known range is put right in the window itself, not just in the icons, so
  // that both agree.
  if (mode < TICK_PIXEL || mode > TICK_GRID_LINES) {
    mode = TICK_PIXEL;
    m_pNavWnd->SetTickMode(TICK_PIXEL);
    m_pNavWnd->Invalidate(1);
  }
  SetTickIcons(mode);
  const int track = m_pNavWnd->GetTrackMode();
  // An unknown mode shows as no selection in the list, and CheckTrackRadio likewise checks no
  // radio for it.
  m_TrackingList->setCurrentIndex(track >= 0 && track <= 3 ? track : -1);
  CheckTrackRadio(track);
}

// Brings the icons, the preview and the window's own tool bar in line with the grid style, after
// putting a style out of range back to pixels.
void CRemoteControl::SetGridIcon() {
  if (!m_pNavWnd) return;
  int mode = m_pNavWnd->GetTickMode();
  if (mode < TICK_PIXEL || mode > TICK_GRID_LINES) {
    mode = TICK_PIXEL;
    m_pNavWnd->SetTickMode(TICK_PIXEL);
    m_pNavWnd->Redraw();
  }
  SetTickIcons(mode);
  update();
  m_Preview->update();
  m_pNavWnd->RefreshToolBar();
}

// Half the width beside the controlled window's tool bar, which repeats the
// right half; the callers read the screen's settings in afterwards.
void CRemoteControl::ResizeWindow() {
  if (!m_pNavWnd) return;
  // The tool bar counts as visible by its own state even if its window is hidden, because isHidden
  // does not look at the parent.
  setFixedSize(m_pNavWnd->IsToolBarVisible() ? m_FullSize.width() / 2 : m_FullSize.width(), height());
}

// Goes from pixels to crosses, and from crosses or lines back to pixels. Any other value is left
// for SetGridIcon, called through GridStyleChanged, to reset.
void CRemoteControl::OnTickButton() {
  if (!m_pNavWnd) return;
  const int mode = m_pNavWnd->GetTickMode();
  if (mode == TICK_PIXEL)
    m_pNavWnd->SetTickMode(TICK_CROSS);
  else if (mode == TICK_CROSS || mode == TICK_GRID_LINES)
    m_pNavWnd->SetTickMode(TICK_PIXEL);
  GridStyleChanged();
}

// Goes from pixels or crosses to lines, and from lines to crosses; it does not lead back to
// pixels.
void CRemoteControl::OnLatticeButton() {
  if (!m_pNavWnd) return;
  const int mode = m_pNavWnd->GetTickMode();
  if (mode == TICK_PIXEL || mode == TICK_CROSS)
    m_pNavWnd->SetTickMode(TICK_GRID_LINES);
  else if (mode == TICK_GRID_LINES)
    m_pNavWnd->SetTickMode(TICK_CROSS);
  GridStyleChanged();
}

// Needs a window; both callers have checked for one.
void CRemoteControl::GridStyleChanged() {
  m_pNavWnd->Invalidate(1);
  m_pNavWnd->RefreshToolBar();
  raise();
  SetGridIcon();
}

// The low 16 bits of wParam hold the id of the colour control and lParam the chosen colour. The
// preview is repainted after the window has taken the colour, because it reads it from there.
int CRemoteControl::OnColourSelect(quintptr wParam, qintptr lParam) {
  if (!m_pNavWnd) return 0;
  const int id = static_cast<int>(wParam & 0xFFFF);
  if (id == IDC_TICK_COLOUR)
    m_pNavWnd->SetTickColour(static_cast<COLORREF>(lParam));
  else if (id == IDC_BACKGROUND_COLOUR)
    m_pNavWnd->SetBackgroundColour(static_cast<COLORREF>(lParam));
  m_Preview->update();
  return 0;
}

// Common end of the radios and the list. The list's own handler passes false, as its row is
// already the chosen one. Without a window just the radio changes.
void CRemoteControl::SetTrackMode(int mode, bool selectInList) {
  CheckTrackRadio(mode);
  if (!m_pNavWnd) return;
  m_pNavWnd->SetTrackMode(static_cast<TRACKING_POINT_MODES>(mode));
  if (selectInList) m_TrackingList->setCurrentIndex(mode);
  m_pNavWnd->RefreshToolBar();
}

void CRemoteControl::OnRefreshByGridTick() { SetTrackMode(0, true); }
void CRemoteControl::OnRefreshToCentre() { SetTrackMode(1, true); }
void CRemoteControl::OnCentreOnVessel() { SetTrackMode(2, true); }
void CRemoteControl::OnTrackingOff() { SetTrackMode(3, true); }

void CRemoteControl::OnSelchangeTrackingMode() {
  const int mode = m_TrackingList->currentIndex();
  // Row -1 means no selection and must not reach the window as a mode.
  if (!m_pNavWnd || mode < 0 || mode > 3) return;
  SetTrackMode(mode, false);
}

void CRemoteControl::OnSelchangePlenaraScale() {
  // Row 0 stands for scale index 1, the reverse of SelectScale.
  if (m_pNavWnd && m_ScaleList->currentIndex() >= 0) m_pNavWnd->SetScaleIndex(m_ScaleList->currentIndex() + 1);
}

void CRemoteControl::Zoom(ZOOM_DIRECTIONS step) {
  if (!m_pNavWnd) return;
  m_pNavWnd->Zoom(step);
  // The list follows the index the window reports, not one worked out here, so the window decides
  // how far a step goes.
  SelectScale();
}

// Without a poller the answer is 0, the main screen, which also turns off the flashes and the icon
// highlights.
int CRemoteControl::BoxDisplay() const { return m_ButtonBox ? m_ButtonBox->GetDisplay() : 0; }

// Answers a mouse click with a short flash of the matching lamp while the box is set to another
// screen than the main one. Ending the running flash first keeps a quick second click from leaving
// the earlier lamp lit.
void CRemoteControl::FlashLamp(int id) {
  if (BoxDisplay() <= 0) return;
  EndFlash();
  DrawButton(id, true);
  m_FlashLamp = id;
  m_FlashTimer.start(kFlashMs);
}

// Runs from the timer and at the start of a new flash. Clearing the id makes a further call
// harmless.
void CRemoteControl::EndFlash() {
  m_FlashTimer.stop();
  if (m_FlashLamp != 0) DrawButton(m_FlashLamp, false);
  m_FlashLamp = 0;
}

void CRemoteControl::OnZoomIn() {
  if (!m_pNavWnd) return;
  Zoom(ZOOM_IN);
  FlashLamp(IDC_LAMP_ZOOM_IN);
}

void CRemoteControl::OnZoomOut() {
  if (!m_pNavWnd) return;
  Zoom(ZOOM_OUT);
  FlashLamp(IDC_LAMP_ZOOM_OUT);
}

// PAN_1 to PAN_4 are left, up, right and down, as the four handlers below show; the last branch
// takes down.
void CRemoteControl::Pan(PANNING_DIRECTIONS direction) {
  if (!m_pNavWnd) return;
  m_pNavWnd->PanScreen(direction);
  const int lamp = direction == PAN_2   ? IDC_LAMP_PAN_UP
                   : direction == PAN_1 ? IDC_LAMP_PAN_LEFT
                   : direction == PAN_3 ? IDC_LAMP_PAN_RIGHT
                                        : IDC_LAMP_PAN_DOWN;
  FlashLamp(lamp);
}

void CRemoteControl::OnPanUp() { Pan(PAN_2); }
void CRemoteControl::OnPanLeft() { Pan(PAN_1); }
void CRemoteControl::OnPanRight() { Pan(PAN_3); }
void CRemoteControl::OnPanDown() { Pan(PAN_4); }

void CRemoteControl::OnCentreScreen() {
  if (!m_pNavWnd) return;
  m_pNavWnd->CentreScreen();
  FlashLamp(IDC_LAMP_CENTRE);
}

void CRemoteControl::OnSelchangeDisplayToggle() {
  const int selection = m_ScreenList->currentIndex();
  if (selection < 0) return;
  // Must be kept up to date here, because BarsChanged hands it to the window as a monitor number.
  m_ScreenIndex = selection + 1;
  m_pNavWnd = reinterpret_cast<CNavWnd*>(m_ScreenList->itemData(selection).value<quintptr>());
  ShowScreenButtons();
  ResizeWindow();
  // Comes after the switch of m_pNavWnd, so the right half shows the new window's settings by the
  // time it is seen.
  SetControls();
  m_Preview->update();
}

// Shows or hides the controlled window and saves its state when it is shown, then adapts the
// buttons and the preview.
void CRemoteControl::OnScreenStatus() {
  if (!m_pNavWnd) return;
  if (!m_pNavWnd->isHidden()) {
    m_pNavWnd->hide();
  } else {
    m_pNavWnd->show();
    m_pNavWnd->SaveState();
  }
  ShowScreenButtons();
  update();
  m_Preview->update();
}

void CRemoteControl::OnToolBar() {
  if (!m_pNavWnd) return;
  // The test uses the bar's own state, so the toggle does not depend on whether its window is
  // shown.
  m_pNavWnd->ToolBarShowWindow(m_pNavWnd->IsToolBarVisible() ? 0 : 1);
  BarsChanged();
}

void CRemoteControl::OnStatusBar() {
  if (!m_pNavWnd) return;
  m_pNavWnd->StatusBarShowWindow(m_pNavWnd->IsStatusBarVisible() ? 0 : 1);
  BarsChanged();
}

void CRemoteControl::BarsChanged() {
  // The list row counted from 1 serves as the monitor: the first listed screen goes to monitor 1,
  // the first one after the primary. Both callers have checked for a window.
  m_pNavWnd->AdjustScreen(m_ScreenIndex);
  m_Preview->update();
}

// Display is used as an array index and must be 0 to 2; the three handlers below pass fixed
// values. The radio is checked even when there is no poller to tell.
void CRemoteControl::SetBoxDisplay(int display) {
  if (m_ButtonBox) m_ButtonBox->SetDisplay(display);
  m_BoxRadios[static_cast<size_t>(display)]->setChecked(true);
}

void CRemoteControl::OnMainScreen() { SetBoxDisplay(0); }
void CRemoteControl::OnRemoteScreen() { SetBoxDisplay(1); }
void CRemoteControl::OnHelmsmanScreen() { SetBoxDisplay(2); }

void CRemoteControl::DrawButton(int id, bool lit) {
  const auto it = m_Lamps.find(id);
  // Ids without a lamp are ignored.
  if (it != m_Lamps.end()) it->second->SetLit(lit);
}

// Puts out all lamps, a flashing one included, and takes the highlight off the seven icon buttons.
void CRemoteControl::RedrawButtons() {
  for (const auto& [id, lamp] : m_Lamps) lamp->SetLit(false);
  for (const IconButtonDef& def : kIconButtons) static_cast<CIconButton*>(m_Controls[def.id])->Highlight(false);
}

// Shows a box code on the dialog without acting on it. Code 13 lights two lamps; code 1 lights
// Zoom In and, while the box drives another screen, highlights the zoom button too.
void CRemoteControl::ServiceButton(unsigned code, long /*display*/) {
  if (code == 0) {
    // Code 0 clears the picture. The flag spares the work when nothing has been lit since the last
    // clearing.
    if (m_LampsLit) {
      RedrawButtons();
      m_LampsLit = 0;
    }
    return;
  }
  // Set even for a code that is not in the table. Lamps lit here stay lit until a code 0 comes.
  m_LampsLit = 1;
  for (const CodeDef& def : kCodes) {
    if (def.code != code) continue;
    for (int lamp : def.lamps)
      if (lamp) DrawButton(lamp, true);
    if (def.iconButton && BoxDisplay() > 0) static_cast<CIconButton*>(m_Controls[def.iconButton])->Highlight(true);
  }
}

// Takes a code in wParam and the display in lParam, and lights the lamps in either case. Display 0
// sends the code to the owner; any other sends it to the view of the window chosen in the list,
// not to one picked by the number. Code 1 with display 1 thus lights Zoom In and is posted to the
// chosen view.
int CRemoteControl::OnButtonBox(quintptr wParam, qintptr lParam) {
  const auto code = static_cast<unsigned>(wParam);
  ServiceButton(code, static_cast<long>(lParam));
  if (lParam != 0) {
    if (m_pNavWnd) {
      // Posted, not called, so the view acts on it after this handler has returned.
      Platform::Messages::Post(m_pNavWnd->GetView(), ButtonBoxMessage(), wParam, lParam);
      SelectScale();
      // The view zooms when it takes the posted code; the list follows it
      // once it has.
      QMetaObject::invokeMethod(this, Guarded([this] { SelectScale(); }), Qt::QueuedConnection);
    }
  } else {
    Platform::Messages::Post(m_pOwner, ButtonBoxMessage(), wParam, 0);
  }
  return 0;
}
