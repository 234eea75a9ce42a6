// Dravlo's application object: the settings key, the single-document set-up
// of a grid document, the main frame and its grid view, the start-up that
// shows the drawings of the digitised file set, and the about box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/frame/doc_template.h"

class CGridDoc;
class CGridView;
class QDialog;
class QWidget;

namespace Dravlo {

class CMainFrame;

class CValdrinApp {
 public:
  static constexpr const char* kTemplateString = "Valdrin\n\nValdri\n\n\nValdrin.Document\nValdri Document";
  static constexpr int kRecentFiles = 4;

  CValdrinApp();
  ~CValdrinApp();

  // The start-up. False when the program is to end at once (the window
  // could not be made).
  bool InitInstance();
  // The application's commands (the about box); false for others.
  bool OnCommand(int command);
  void OnAppAbout();

  CMainFrame* MainFrame() const { return m_frame.get(); }
  CGridDoc* Document() const { return m_doc.get(); }
  CGridView* View() const { return m_view; }
  const CSingleDocTemplate* DocTemplate() const { return m_template.get(); }
  const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }

 private:
  // A new grid document in a new main frame with its view.
  bool OnFileNew();

  std::unique_ptr<CSingleDocTemplate> m_template;
  std::unique_ptr<CGridDoc> m_doc;
  std::unique_ptr<CMainFrame> m_frame;
  CGridView* m_view = nullptr;  // the frame's child
  std::vector<std::string> m_recentFiles;
};

// The about box "About Dravlo" (dialog 100): the program's icon, its name
// and version and OK. Made for the caller to run.
std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent);

}  // namespace Dravlo
