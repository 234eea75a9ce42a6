// The fixture of the foundation tests: a fresh temporary home with the
// foundation's modules back at their start-up values.
#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

#include "testenv/test_env.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/units.h"

class FoundationEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ResetModules();
    ErrorReport::Install();
  }
  void TearDown() override {
    ResetModules();
    TestEnv::TearDown();
  }
  static void ResetModules() {
    Registry::Reset();
    Globals::Reset();
    Globals::SetDataPathSource(nullptr);
    Units::Reset();
  }
  // InitGlobals for an edition; the test fails when it reports anything.
  void StartEdition(int edition) {
    Globals::Reset();
    Globals::S().EditionNumber = static_cast<int16_t>(edition);
    ASSERT_TRUE(Globals::InitGlobals());
    ASSERT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
  }
  std::filesystem::path IniFile() const { return ConfigHome() / "Kestavo.ini"; }
};

// The log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    Lines().clear();
    m_previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) {
          Lines().push_back(text.toStdString());
        });
  }
  ~LogCapture() { qInstallMessageHandler(m_previous); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  // How many lines hold `part`.
  static size_t Count(const std::string& part) {
    size_t n = 0;
    for (const std::string& line : Lines()) n += line.find(part) != std::string::npos;
    return n;
  }

 private:
  QtMessageHandler m_previous = nullptr;
};
