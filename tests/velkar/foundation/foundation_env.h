// The fixture of the foundation tests: a fresh temporary home with the
// foundation's modules back at their start-up values.
#pragma once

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
