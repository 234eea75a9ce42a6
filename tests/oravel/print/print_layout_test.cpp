// The title block layout file in the program's folder.
#include <gtest/gtest.h>

#include <string>

#include "oravel/print/print_layout.h"
#include "print_test.h"

namespace {

using Oravel::Print::LayoutBox;
using Oravel::Print::PrintLayout;
using OravelPrintLayoutTest = PrintTest;

TEST_F(OravelPrintLayoutTest, LayoutFileVariants) {
  // The file gives each box as two pairs, while LayoutBox takes the numbers interleaved, so the
  // second and third swap places: "10 40 5 95" is read as {10, 5, 40, 95}.
  PrintLayout custom;
  custom.logo = LayoutBox{10, 5, 40, 95};
  custom.safetyText = LayoutBox{1, 3, 2, 4};
  custom.caption = LayoutBox{50, 0, 60, 100};
  custom.logoName = "Harbour";
  struct Case {
    const char* what;
    std::string file;
    PrintLayout expected;
  };
  // One bad line rejects the whole file: the defaults come back even when the other boxes and the
  // name are valid. A minus sign followed by a blank only separates numbers, but "-10" is a
  // negative number and is refused.
  const Case cases[] = {
      {"the shipped file", "0,30,0,100\r\n30,65,0,50\r\n30,65,50,100\r\nKestavo\r\n", PrintLayout{}},
      {"blanks and semicolons", "10 40 5 95\n1;2;3;4\n50, 60, 0, 100\nHarbour\n", custom},
      {"any run of non-digits", "10 - 40 / 5 x 95\n1;2;3;4\n50,,60,,0,,100\nHarbour", custom},
      {"three lines only", "10 40 5 95\n1;2;3;4\n50,60,0,100\n", PrintLayout{}},
      {"an empty fourth line", "10 40 5 95\n1;2;3;4\n50,60,0,100\n\nHarbour\n", PrintLayout{}},
      {"a box of three numbers", "10 40 5\n1;2;3;4\n50,60,0,100\nHarbour\n", PrintLayout{}},
      {"an empty file", "", PrintLayout{}},
      // Boxes are percentages of the title block.
      {"a number beyond int", "10 40 5 99999999999\n1;2;3;4\n50,60,0,100\nHarbour\n", PrintLayout{}},
      {"a percentage over 100", "10 40 5 95\n1;2;3;4\n50,60,0,2000000000\nHarbour\n", PrintLayout{}},
      {"a negative percentage", "-10 40 5 95\n1;2;3;4\n50,60,0,100\nHarbour\n", PrintLayout{}},
      {"a signed zero and leading zeros", " +010 040 5 95\n1;2;3;4\n50,60,0,100\nHarbour\n", custom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("program/Settings.txt", c.file);
    // The file must be read anew on each call, as a layout kept from the case before would fail
    // here.
    EXPECT_EQ(Oravel::Print::ReadPrintLayout(), c.expected);
  }
}

TEST_F(OravelPrintLayoutTest, FoundOnlyInTheProgramFolder) {
  // A layout in the current folder is not read; one in the program folder is,
  // whatever the case of its name.
  std::filesystem::remove(ProgramDir() / "Settings.txt");
  const auto here = std::filesystem::current_path();
  // The layout is valid and differs from the defaults, so reading it by mistake would show.
  WriteFile("cwd/Settings.txt", "1 2 3 4\n1 2 3 4\n1 2 3 4\nElsewhere\n");
  std::filesystem::current_path(Home() / "cwd");
  EXPECT_EQ(Oravel::Print::ReadPrintLayout(), PrintLayout{});
  // The current folder belongs to the whole process, so it is put back before later tests run.
  std::filesystem::current_path(here);
  WriteFile("program/SETTINGS.TXT", "1 2 3 4\n1 2 3 4\n1 2 3 4\nElsewhere\n");
  EXPECT_EQ(Oravel::Print::ReadPrintLayout().logoName, "Elsewhere");
}

TEST_F(OravelPrintLayoutTest, LogoNameIsCutAndKeptInsideTheProgramFolder) {
  WriteFile("program/Settings.txt",
            "0,30,0,100\n30,65,0,50\n30,65,50,100\n" + std::string(100, 'L') + "\n");
  // Of the 100 letters, 79 are kept.
  EXPECT_EQ(Oravel::Print::ReadPrintLayout().logoName, std::string(79, 'L'));
  PrintLayout layout;
  EXPECT_FALSE(Oravel::Print::LogoFile(layout).empty());  // Kestavo.bmp was copied there
  // This path leads back to the logo that was just found, so the empty result comes from the path
  // in the name, not from a missing file.
  layout.logoName = "../program/Kestavo";
  EXPECT_TRUE(Oravel::Print::LogoFile(layout).empty());
  layout.logoName = "Missing";
  EXPECT_TRUE(Oravel::Print::LogoFile(layout).empty());
}

}  // namespace
