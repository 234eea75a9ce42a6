/*
 * Builds the splash, colour warning, licence and About windows entirely in code, each in its
 * constructor. Pictures, icon and licence text come through the functions in S().Res, which are
 * read once during construction and so must be set beforehand; one that is not set leaves its
 * place blank. Text held as std::string is converted from code page 1252 on its way into a widget.
 * The buttons do no more than accept or reject their dialog, and the code that shows it acts on
 * the result. The two boxes with a single OK button share the helper that adds it, which has to be
 * the last call of their constructors.
 */
#include "velkar/mainwindow/startup_forms.h"

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "platform/text.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace QuorvelMain {
namespace {

QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

// Gives a null pixmap when no picture source is set, which a label shows as empty.
QPixmap Picture(int id) {
  const Resources& r = S().Res;
  return r.Picture ? r.Picture(id) : QPixmap();
}

// Without an icon source the form keeps the application's icon.
void TakeProgramIcon(QWidget* form) {
  if (S().Res.Icon) form->setWindowIcon(S().Res.Icon());
}

// The "OK" button at the foot of a box (the default button, which closes
// it); the box then takes its size and goes over the main window.
QPushButton* FinishWithOk(QDialog* box, QVBoxLayout* layout) {
  auto* ok = new QPushButton("OK", box);
  ok->setObjectName("ComOK");
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  QObject::connect(ok, &QPushButton::clicked, box, &QDialog::accept);
  // The size is worked out from the layout and then frozen, so widgets added after this call would
  // not be allowed for. Centring comes last because it depends on the final size.
  box->adjustSize();
  box->setFixedSize(box->size());
  Common::CentreForm(box);
  return ok;
}

}  // namespace

// ---- FrmSplash

int FrmSplash::PictureOf(int16_t edition) {
  // Editions 1 and 4 share a picture. An unknown edition gives 0, and the splash then appears
  // without one.
  switch (edition) {
    case 1:
    case 4:
      return 102;
    case 2:
      return 104;
    case 3:
      return 105;
    case 5:
      return 103;
    default:
      return 0;
  }
}

FrmSplash::FrmSplash(int16_t edition, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("FrmSplash");
  setFixedSize(535, 340);
  auto* picture = new QLabel(this);
  picture->setObjectName("Image1");
  picture->setGeometry(0, 0, 535, 340);
  // Stretches the picture to the full 535 x 340, whatever its own size.
  picture->setScaledContents(true);
  if (const int id = PictureOf(edition); id != 0) picture->setPixmap(Picture(id));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The screen's own left and top are added because a primary screen need not begin at 0,0. On a
    // 1920 x 1080 screen at the origin the window goes to x = (1920 - 535) / 2 = 692 and y = (1080
    // - 340) / 3 = 246.
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 3);
  }
}

// ---- FrmWarning

std::string FrmWarning::Text() {
  return "You display is currently set for 256 or less colours!\r\n"
         "\r\n"
         "This program requires more colours to display \r\n"
         "VOZE charts to their optimum.\r\n"
         "\r\n"
         "If possible please set your Colour mode to \r\n"
         "'High Colour (16 bit)' or above.\r\n"
         "\r\n"
         "This warning will not appear again.\r\n";
}

FrmWarning::FrmWarning(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmWarning");
  setWindowTitle("Colour Mode Warning");
  TakeProgramIcon(this);
  auto* layout = new QVBoxLayout(this);
  // The text carries CR LF line ends; the label needs plain LF to break its lines.
  auto* text = new QLabel(Q(Text()).replace("\r\n", "\n"), this);
  text->setObjectName("Text1");
  text->setAlignment(Qt::AlignCenter);
  QFont bold = text->font();
  // The F form is needed for a fractional size, as setPointSize takes whole points.
  bold.setPointSizeF(9.75);
  bold.setBold(true);
  text->setFont(bold);
  layout->addWidget(text);
  m_ok = FinishWithOk(this, layout);
}

// ---- FrmDisclaimer

FrmDisclaimer::FrmDisclaimer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("FrmDisclaimer");
  setWindowTitle("Licence Acceptance");
  TakeProgramIcon(this);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel("Important Please Read Carefully !!", this);
  heading->setObjectName("Label1");
  QFont bold = heading->font();
  bold.setPointSizeF(12);
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  m_text = new QPlainTextEdit(this);
  m_text->setObjectName("TxtDisclaimer");
  m_text->setReadOnly(true);
  m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With no text source the box opens empty but can still be answered.
  m_text->setPlainText(S().Res.DisclaimerText ? Q(S().Res.DisclaimerText()) : QString());
  layout->addWidget(m_text);
  auto* buttons = new QHBoxLayout;
  m_cancel = new QPushButton("Cancel", this);
  m_cancel->setObjectName("ComCancel");
  // Push buttons in a dialog are auto-default, so Cancel would take over the Enter key on getting
  // the focus. With this off, Accept remains the default button.
  m_cancel->setAutoDefault(false);
  m_accept = new QPushButton("Accept", this);
  m_accept->setObjectName("ComAccept");
  m_accept->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(m_cancel);
  buttons->addWidget(m_accept);
  layout->addLayout(buttons);
  // Escape rejects the dialog, as Cancel does.
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_accept, &QPushButton::clicked, this, &QDialog::accept);
  setFixedSize(560, 420);
  // Has to follow setFixedSize, because the position is worked out from the dialog's width and
  // height.
  CentreOverMainWindow();
}

// Works from the main window's outer frame, title bar included. A missing or hidden main window
// gives no useful position, so the general centring is used then.
void FrmDisclaimer::CentreOverMainWindow() {
  const QWidget* main = Common::MainWindow();
  if (!main || !main->isVisible()) {
    Common::CentreForm(this);
    return;
  }
  const QRect m = main->frameGeometry();
  // Dividing by 2.0 keeps the half pixel until lround: a main window at left 100 and 1001 wide,
  // with a dialog 560 wide, gives 100 + 220.5 = 320.5, rounded to 321.
  move(static_cast<int>(std::lround(m.left() + (m.width() - width()) / 2.0)),
       static_cast<int>(std::lround(m.top() + (m.height() - height()) / 2.0)));
}

// ---- FrmAbout

FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("FrmAbout");
  const std::string title = Globals::S().ProgramTitle;
  setWindowTitle(Q("About " + title));
  TakeProgramIcon(this);
  auto* layout = new QVBoxLayout(this);
  auto* image = new QLabel(this);
  image->setObjectName("Image1");
  image->setFrameShape(QFrame::Box);
  image->setScaledContents(true);
  // The fixed size and scaled contents together keep the box the same size for a picture of any
  // dimensions.
  image->setFixedSize(320, 200);
  image->setPixmap(Picture(106));
  layout->addWidget(image, 0, Qt::AlignHCenter);

  // The closing line feed leaves a blank line under the version.
  m_version = new QLabel(Q(title + " Version " + GetFullVersionString() + "\n"), this);
  m_version->setObjectName("ProgramVersionText");
  m_version->setAlignment(Qt::AlignCenter);
  QFont times("Times New Roman");
  times.setPointSizeF(13.5);
  times.setBold(true);
  m_version->setFont(times);
  layout->addWidget(m_version);

  QFont plain("MS Sans Serif");
  plain.setPointSizeF(9.75);
  auto* location = new QLabel(
      "Kestavo Lumbrine Limited\nChart plotting software for the VOZE raster chart service\n"
      "Unit 4, Harbour Workshops, Quay Lane, Port Aldwick",
      this);
  location->setObjectName("LocationText");
  location->setAlignment(Qt::AlignCenter);
  location->setFont(plain);
  layout->addWidget(location);
  auto* contact = new QLabel("Support: see the help pages installed with the program", this);
  contact->setObjectName("ContactText");
  contact->setAlignment(Qt::AlignCenter);
  contact->setFont(plain);
  layout->addWidget(contact);
  // Called after the last label, since it fixes the size of the box.
  m_ok = FinishWithOk(this, layout);
}

}  // namespace QuorvelMain
