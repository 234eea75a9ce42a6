// The tide application object: its settings key, the single-document set-up
// of the tide document, the main frame and the tide view, the start-up with
// the tidal data disclaimer, and the about box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/frame/doc_template.h"

class CMainFrame;
class CTideDoc;
class CTideView;

class CMarivexApp {
 public:
  static constexpr const char* kTitle = "Brindell";  // string 57344
  static constexpr const char* kTemplateString = "Brindell\n\nBrindell\n\n\nBrindell.Document\nBrindell Document";
  static constexpr int kRecentFiles = 4;

  CMarivexApp();
  ~CMarivexApp();

  // The start-up. False when the program is to end at once: the window could
  // not be made or the disclaimer was not accepted (the window never showed).
  bool InitInstance();
  // The application's commands: about, new and open.
  bool OnCommand(int command);
  void OnAppAbout();

  CMainFrame* MainFrame() const { return m_frame.get(); }
  CTideDoc* Document() const { return m_doc.get(); }
  CTideView* View() const;
  const CSingleDocTemplate* DocTemplate() const { return m_template.get(); }
  const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }
  // The name the disclaimer's title shows.
  const std::string& ProgramName() const { return m_programName; }

 private:
  // A new document in a new main frame with its view (the class library's
  // File New in a single-document program).
  bool OnFileNew();

  std::unique_ptr<CSingleDocTemplate> m_template;
  std::unique_ptr<CTideDoc> m_doc;
  std::unique_ptr<CMainFrame> m_frame;
  std::vector<std::string> m_recentFiles;
  std::string m_programName;
  bool m_watchesEndRequests = false;
};
