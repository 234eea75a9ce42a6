/*
 * Checks how an error thrown in a procedure body reaches the one installed reporter, and how
 * guards clean up on the way out. ErrorTail runs the body and returns true if it finishes;
 * otherwise it hands the exception to the reporter as a number and description and returns false.
 * Each test installs its reporter before calling ErrorTail.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/errors.h"
#include "testenv/test_env.h"

namespace {

using Platform::VbError;

class ErrorTailTest : public TestSupport::TestEnv {};

TEST_F(ErrorTailTest, HandsTheErrorWithTheProcedureNameToTheReporter) {
  std::string procedure;
  VbError seen;
  Platform::SetErrorReporter([&](const std::string& p, const VbError& e) {
    procedure = p;
    seen = e;
  });

  EXPECT_TRUE(Platform::ErrorTail("QuietOne", [] {}));
  EXPECT_TRUE(procedure.empty());

  EXPECT_FALSE(Platform::ErrorTail("OpenRouteDB", [] { Platform::Raise(53); }));
  EXPECT_EQ(procedure, "OpenRouteDB");
  EXPECT_EQ(seen.number, 53);
  EXPECT_EQ(seen.description, "File not found");

  // Anything else thrown is reported too, never lost.
  EXPECT_FALSE(Platform::ErrorTail("ReadChart", [] { throw std::runtime_error("bad tile"); }));
  EXPECT_EQ(procedure, "ReadChart");
  EXPECT_EQ(seen.number, 5);
  EXPECT_EQ(seen.description, "bad tile");

  // bad_alloc is a std::exception like the runtime_error above, yet must come out as 7, not the
  // general 5.
  EXPECT_FALSE(Platform::ErrorTail("LoadTiles", [] { throw std::bad_alloc(); }));
  EXPECT_EQ(seen.number, 7);
  EXPECT_EQ(seen.description, "Out of memory");
}

TEST_F(ErrorTailTest, BusyFlagsAreClearedOnEveryExit) {
  Platform::SetErrorReporter([](const std::string&, const VbError&) {});
  bool busy = false;
  bool cursorRestored = false;
  Platform::ErrorTail("RedrawChartView", [&] {
    Platform::BusyFlag guard(busy);
    Platform::ScopeGuard cursor([&] { cursorRestored = true; });
    EXPECT_TRUE(busy);
    // Leaves the body by exception, so only the guards' destructors can do the cleanup checked
    // below.
    Platform::Raise(6);
  });
  EXPECT_FALSE(busy);
  EXPECT_TRUE(cursorRestored);

  bool ran = false;
  {
    Platform::ScopeGuard dismissed([&] { ran = true; });
    dismissed.Dismiss();
  }
  EXPECT_FALSE(ran);
}

}  // namespace
