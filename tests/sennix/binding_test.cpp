// A program of the suite binds the library by name and sees its fault
// messages through the prompter.
#include <gtest/gtest.h>

#include "platform/latebind.h"
#include "sennix/binding/sennix_binding.h"
#include "testenv/test_env.h"

namespace {

using SennixBinding = TestSupport::TestEnv;

TEST_F(SennixBinding, MessagesReachThePrompter) {
  auto& library = Sennix::HarmonicLibrary();
  auto setHarmonics = library.Fn<decltype(SetHarmonicsFile)>("SetHarmonicsFile");
  Sennix::ShowMessagesThroughPrompter();
  Prompter().QueueMsgBox(1);
  EXPECT_EQ(setHarmonics((Home() / "none.hcf").c_str()), 1);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().kind, "MsgBox");
  EXPECT_EQ(Prompter().Last().text, "DLL data file missing");
  EXPECT_EQ(Prompter().Last().title, "Sennix");
  EXPECT_EQ(library.Fn<decltype(Test0A)>("Test0A")(), 54321);
  library.Fn<decltype(SennixSetMessageCallback)>("SennixSetMessageCallback")(nullptr, nullptr);
}

}  // namespace
