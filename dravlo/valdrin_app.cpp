/*
 * Starts the grid program, owns its window and document, and answers its about command.
 * InitInstance names the settings key, makes the document template and calls OnFileNew, which
 * builds document, frame and view together; only then is the window shown and the digitised data
 * loaded. Commands come back from the frame through a callback into OnCommand.
 */
#include "dravlo/valdrin_app.h"

#include <QDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "common/controls/my_button.h"
#include "common/settings.h"
#include "dravlo/main_frame.h"
#include "outside/language/language.h"
#include "platform/messages.h"
#include "platform/prompter.h"
#include "platform/write_leftovers.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"

namespace Dravlo {

namespace {

// The program's icon (128): a drawing's corner on the grid's green.
QIcon ProgramIcon() {
  QPixmap picture(32, 32);
  picture.fill(QColor(0, 96, 0));
  QPainter painter(&picture);
  painter.setPen(QPen(QColor(255, 255, 0), 2));
  painter.drawPolyline(QPolygon({QPoint(6, 26), QPoint(6, 6), QPoint(26, 6)}));
  painter.setPen(QPen(QColor(0, 255, 255), 2));
  painter.drawLine(QPoint(10, 24), QPoint(24, 10));
  // Painting is ended before the icon takes its copy of the picture.
  painter.end();
  return QIcon(picture);
}

}  // namespace

CValdrinApp::CValdrinApp() = default;

CValdrinApp::~CValdrinApp() {
  // The view is the frame's child and goes with it, before the document.
  m_frame.reset();
  m_doc.reset();
}

bool CValdrinApp::OnFileNew() {
  auto doc = std::make_unique<CGridDoc>();
  auto frame = std::make_unique<CMainFrame>();
  // Set before OnCreate, so the frame can already reach the application while it builds itself.
  // The callback holds this object, which must outlive the frame.
  frame->m_AppCommand = [this](int command) { OnCommand(command); };
  // On this return, as on the one below, the local pointers clean up and the members stay as they
  // were.
  if (frame->OnCreate() == -1) return false;
  auto* view = new CGridView(frame.get());
  view->setObjectName(QStringLiteral("CGridView"));
  view->LoadConfiguration(CGridView::m_DefaultSection);
  // The frame owns the view from here on; m_view only points at it.
  frame->setCentralWidget(view);
  if (!doc->OnNewDocument()) return false;
  doc->SetTitle("Untitled");
  // Needs m_template, which InitInstance makes before it calls OnFileNew.
  frame->setWindowTitle(QString::fromStdString(doc->GetTitle() + " - " + m_template->WindowTitle()));
  frame->setWindowIcon(ProgramIcon());
  m_view = view;
  m_doc = std::move(doc);
  m_frame = std::move(frame);
  Platform::Messages::SetMainWindow(m_frame.get());
  return true;
}

bool CValdrinApp::InitInstance() {
  // The key is named first, before the settings' path is asked for and the recent files are read.
  SetRegistryKey(std::string(kCompanyVostrel));
  // What a settings write killed before its rename left beside the file.
  Platform::Registry::RemoveWriteLeftovers(CSettings::GetKeyPath(nullptr));
  m_recentFiles = LoadRecentFileList(kRecentFiles);
  Language::SelectLanguage();
  m_template = std::make_unique<CSingleDocTemplate>(CSingleDocTemplate{128, kTemplateString});
  // The command line holds nothing for the program: a new document.
  if (!OnFileNew()) return false;

  // Shown, which refreshes the set; then every drawing loaded, handed to
  // the views and shown whole.
  QSize size(1000, 720);
  // Bounds each side by the screen: on a free area of 800 by 600 the window opens at 800 by 600,
  // on a larger one at 1000 by 720.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableGeometry().size());
  m_frame->resize(size);
  m_frame->show();
  m_frame->LoadDigitizedData();
  m_frame->ZoomToExtents();
  m_frame->update();
  return true;
}

bool CValdrinApp::OnCommand(int command) {
  if (command != ID_APP_ABOUT) return false;
  OnAppAbout();
  return true;
}

void CValdrinApp::OnAppAbout() {
  // The box has both a parent and this pointer. It is destroyed here, and a Qt child takes itself
  // off its parent when it goes, so it isn't deleted twice.
  const std::unique_ptr<QDialog> box = MakeAboutBox(m_frame.get());
  Platform::GetPrompter().ShowModal(box.get(), "About");
}

std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent) {
  auto box = std::make_unique<QDialog>(parent);
  box->setObjectName(QStringLiteral("100"));
  box->setWindowTitle(QStringLiteral("About Dravlo"));
  auto* grid = new QGridLayout(box.get());
  auto* icon = new QLabel(box.get());
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  grid->addWidget(icon, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Dravlo Version 1.0"), box.get()), 0, 1);
  auto* ok = new CIconButton(box.get());
  ok->setObjectName(QStringLiteral("1"));
  ok->setText(QStringLiteral("OK"));
  ok->SetIcons(30568, 0);
  ok->setToolTip(QStringLiteral("OK"));
  // OK ends the dialog as accepted, which lets a modal run return.
  QObject::connect(ok, &QPushButton::clicked, box.get(), &QDialog::accept);
  grid->addWidget(ok, 1, 1, Qt::AlignRight);
  return box;
}

}  // namespace Dravlo
