#include "marivex/marivex_app.h"

#include <QCoreApplication>

#include "common/data_folders.h"
#include "common/settings.h"
#include "marivex/main_frame.h"
#include "marivex/marivex_strings.h"
#include "outside/controls/about_dlg.h"
#include "outside/language/language.h"
#include "platform/end_requests.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "tide/tide_disclaimer.h"
#include "tide/tide_library.h"
#include "tide/tide_view.h"

CMarivexApp::CMarivexApp() = default;

CMarivexApp::~CMarivexApp() {
  if (m_watchesEndRequests) Platform::StopWatchingEndRequests();
  // The view lives in the frame's client area and goes with it.
  m_frame.reset();
  m_doc.reset();
}

CTideView* CMarivexApp::View() const { return m_frame ? m_frame->GetView() : nullptr; }

bool CMarivexApp::OnFileNew() {
  auto doc = std::make_unique<CTideDoc>();
  auto frame = std::make_unique<CMainFrame>();
  frame->m_AppCommand = [this](int command) { OnCommand(command); };
  if (frame->OnCreate() == -1) return false;
  auto* view = new CTideView(frame->ClientArea());
  view->setObjectName(QStringLiteral("CTideView"));
  frame->SetActiveView(view);
  if (!doc->OnNewDocument()) return false;
  m_doc = std::move(doc);
  m_frame = std::move(frame);
  Platform::Messages::SetMainWindow(m_frame.get());
  return true;
}

bool CMarivexApp::InitInstance() {
  // The program's settings, and the tide library's, under the company's key.
  SetRegistryKey(std::string(kCompanyKestavo));
  SetTideRegistryKey(kCompanyKestavo);
  m_recentFiles = LoadRecentFileList(kRecentFiles);
  m_template = std::make_unique<CSingleDocTemplate>(CSingleDocTemplate{128, kTemplateString});
  // The command line is never read: a new document, whatever it says.
  if (!OnFileNew()) return false;
  Language::SelectLanguage();

  GetModuleInformation(nullptr);
  m_programName = Platform::Text::ToCp1252(QCoreApplication::applicationName());
  if (m_programName.empty()) m_programName = GetModuleBaseName();
  CTideDisclaimer::SetStringSource(Marivex::LoadString);
  CTideDisclaimer disclaimer(CTideDisclaimer::kShowAccept, nullptr);
  disclaimer.SetTitle(m_programName);
  if (disclaimer.DoModal() != 1) return false;

  m_frame->show();
  m_frame->update();
  // Asked to end from outside, the program stops what runs and ends, from here on.
  m_watchesEndRequests =
      Platform::WatchEndRequests([this](const std::string& what) { if (m_frame) m_frame->EndOnRequest(what); });
  m_frame->ReportLoadProblem();
  return true;
}

bool CMarivexApp::OnCommand(int command) {
  switch (command) {
    case CMainFrame::ID_APP_ABOUT:
      OnAppAbout();
      return true;
    case CMainFrame::ID_FILE_NEW:
    case CMainFrame::ID_FILE_OPEN:
      return true;  // one document, always there: nothing to make or open
    default:
      return false;
  }
}

void CMarivexApp::OnAppAbout() {
  auto about = std::make_unique<CBaseAboutDlg>(30317, nullptr, m_frame.get());
  about->Kestavo();
}
