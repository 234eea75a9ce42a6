/*
 * Turns the port list into one modal window and takes window and readers down in a fixed order.
 * Record i and reader i of m_ports go together to the page of port i, whether that page sits in
 * the dialog or in the sheet. Run treats a null window as a normal end with status 0.
 */
#include "portutils/serivo/serivo_app.h"

#include "common/controls/control_support.h"
#include "platform/prompter.h"
#include "portutils/serivo/my_property_sheet.h"
#include "portutils/serivo/rs232_page.h"

void RegisterSerivoResources() {
  Controls::RegisterIcon(150, Controls::LoadResourceIcon(30568));
  Controls::RegisterIcon(151, Controls::LoadResourceIcon(30509));
  Controls::SetStringLookup([](int id) -> std::string {
    switch (id) {
      case 105: return "OK";
      case 106: return "Cancel";
      default: return "";
    }
  });
}

CSerivoApp::CSerivoApp() { RegisterSerivoResources(); }

CSerivoApp::~CSerivoApp() {
  // The windows let go of the hooks before the readers stop.
  m_window.reset();
  m_ports.StopReaders();
}

QDialog* CSerivoApp::InitInstance() {
  m_ports.StartReaders(m_lock);
  if (m_ports.Count() == 0) {
    Platform::GetPrompter().MsgBox("No COM Ports Detected", 0, "Serivo");
    return nullptr;
  }
  if (m_ports.Count() == 1) {
    m_window = std::make_unique<CRS232SetupDlg>(m_ports.Record(0), m_ports.Reader(0));
    // The caller gets a plain pointer; m_window keeps ownership.
    return m_window.get();
  }
  auto sheet = std::make_unique<CMyPropertySheet>("Set Up COM Ports");
  // With 120 ports, min(120, 99) gives 99 pages, and the ports after those get none.
  const int pages = std::min(m_ports.Count(), kMaxPages);
  for (int i = 0; i < pages; ++i) {
    CRS232Port& port = m_ports.Record(i);
    sheet->AddPage(new CRS232PP(port, m_ports.Reader(i)), QString::fromStdString(port.Section()));
  }
  m_window = std::move(sheet);
  return m_window.get();
}

int CSerivoApp::Run() {
  QDialog* window = InitInstance();
  if (!window) return 0;
  window->exec();
  return 0;
}
