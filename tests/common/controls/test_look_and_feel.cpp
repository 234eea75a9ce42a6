/*
 * Checks how look-and-feel files are read into registered variables, how a window position is
 * stored as ten numbers, and how an edit message packs its number and control id into one wParam.
 * The fixture writes a file, registers a fresh set of members with a reader, loads, and hands the
 * members back for comparison with their defaults. Registration has to come before the load,
 * because the reader stores each value through the registered address. The settings and message
 * tests work without that reader.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>
#include <filesystem>

#include "common/controls/look_and_feel.h"
#include "common/controls/registered_messages.h"
#include "common/settings.h"
#include "controls_test.h"

namespace {

// « and » as the single bytes of the ANSI code page.
const std::string L = "\xAB", R = "\xBB";

// Defaults such as "unset", 400 and 9.5 differ from what the tests expect after a load, so a
// member that was set can be told from one left alone.
struct Members {
  bool italics = false;
  int32_t weight = 400;
  int32_t colour = 0;
  std::string text = "unset";
  std::string name = "Tahoma";
  int8_t small = 5;
  int16_t medium = 5;
  float f = 9.5f;
  double d = 9.5;
  int32_t twice = -1;

  // Passes the addresses of this object's members, so the object must stay in place until the load
  // is over. The order of the calls fixes the entry indexes: Font Weight comes second and is found
  // at 1.
  void Register(CLookAndFeelFile& file) {
    file.AddText("Text", &text);
    file.AddInt("Font Weight", &weight);
    file.AddBool("Italics", &italics);
    file.AddLong("Text Colour", &colour);
    file.AddText("Font Name", &name);
    file.Add("Small", LF_CHAR, &small);
    file.Add("Medium", LF_SHORT, &medium);
    file.Add("Float", LF_FLOAT, &f);
    file.Add("Double", LF_DOUBLE, &d);
    file.AddInt("Font Weight", &twice);  // a second registration of a name
  }
};

class LookAndFeelTest : public ControlsTest {
 protected:
  // EXPECT_TRUE is used because the ASSERT macros of GoogleTest need a function returning void;
  // after a failed load the defaults come back.
  Members Load(const std::string& bytes) {
    WriteLookAndFeel("Box", bytes);
    CLookAndFeelFile file;
    file.UseLookAndFeelFolder();
    Members m;
    m.Register(file);
    EXPECT_TRUE(file.Load("Box"));
    return m;
  }
};

TEST_F(LookAndFeelTest, CommaTokenAndQuotedFieldGiveTheSameText) {
  EXPECT_EQ(Load("Text,Speed" + L + "COMMA" + R + " knots\r\n").text, "Speed, knots");
  EXPECT_EQ(Load("Text,\"Speed, knots\"\r\n").text, "Speed, knots");
  // The reader's own tokens stand in every field, the name too; the text
  // tokens only in text values.
  EXPECT_EQ(Load("Text,a" + L + "LF>" + R + "b" + L + "CR" + R + "c\n").text, "a\nb\rc");
  EXPECT_EQ(Load("Font" + L + "COMMA>" + R + "Name,x\nFont Name,Ar" + L + "COMMA" + R + "ial\n").name,
            "Ar,ial");
}

TEST_F(LookAndFeelTest, LinesInAnyOrderSetEveryProperty) {
  // A lone CR ends a line just as LF does, and the unregistered name does not stop the lines after
  // it.
  const Members m = Load("Font Name,Arial\rItalics,1\nUnknown,5\nText Colour,255\nText,Hi\n");
  EXPECT_EQ(m.name, "Arial");
  EXPECT_TRUE(m.italics);
  EXPECT_EQ(m.colour, 255);
  EXPECT_EQ(m.text, "Hi");
}

TEST_F(LookAndFeelTest, ValueConversions) {
  // 1.5f is 3FC00000, 2.0 is 4000000000000000, little-endian, then the byte sum.
  const Members m = Load(
      "Font Weight,700abc\nItalics,2\nText Colour,  -12x\nSmall,300\nMedium,70000\n"
      "Float,0000C03FFF\nDouble,000000000000004040\n");
  // Reading stops at the first character that is no digit, so 700abc gives 700.
  EXPECT_EQ(m.weight, 700);
  EXPECT_TRUE(m.italics);
  EXPECT_EQ(m.colour, -12);
  // Values too big for the member keep their low bytes: 300 - 256 = 44, and 70000 - 65536 = 4464.
  EXPECT_EQ(m.small, 44);
  EXPECT_EQ(m.medium, 4464);
  // The sum byte matches here: C0 + 3F = FF for the float, and 40 alone for the double.
  EXPECT_EQ(m.f, 1.5f);
  EXPECT_EQ(m.d, 2.0);
  EXPECT_EQ(m.twice, -1);  // never set: the first entry of the name took the value

  // A name without a value counts as an empty field, which sets 0, false or "" instead of keeping
  // the default.
  const Members empty = Load("Font Weight\nItalics\nText\nText Colour,x\nFloat,0000C03F00\nDouble,00\n");
  EXPECT_EQ(empty.weight, 0);
  EXPECT_FALSE(empty.italics);
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(empty.colour, 0);
  EXPECT_EQ(empty.f, 9.5f);  // a bad sum or length leaves it
  EXPECT_EQ(empty.d, 9.5);
  // Too large a number stops at the limit and does not wrap round.
  EXPECT_EQ(LookAndFeelDecimal("99999999999"), INT32_MAX);
}

TEST_F(LookAndFeelTest, NoFileOrNoFolderKeepsTheMembers) {
  CLookAndFeelFile file;
  file.UseLookAndFeelFolder();
  Members m;
  m.Register(file);
  EXPECT_FALSE(file.Load("Missing"));
  EXPECT_EQ(m.name, "Tahoma");
  // Of the two entries with this name the first is found, and the case of the letters matters.
  EXPECT_EQ(file.FindEntry("Font Weight"), 1);
  EXPECT_EQ(file.FindEntry("font weight"), -1);

  // A folder that cannot be made (a file of its name): no file, no message.
  WriteFile((ProgramDir() / "Blocked").lexically_relative(Home()).string(), "Text,x\n");
  CLookAndFeelFile blocked;
  blocked.SetFolder("Blocked");
  blocked.AddText("Text", &m.text);
  EXPECT_FALSE(blocked.Load("Blocked"));
  EXPECT_EQ(m.text, "unset");
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(LookAndFeelTest, WindowPositionOfTenNumbers) {
  CSettings::WriteString("Settings", "Window Position", "2,3,-1,-1,-8,-8,40,50,440,350");
  QWidget window;
  window.setGeometry(5, 5, 100, 100);
  // The second number, 3, maximizes the window, while the last four are kept as its normal left,
  // top, right and bottom.
  ASSERT_TRUE(RestoreWindowPosition(window));
  EXPECT_TRUE(window.isMaximized());
  EXPECT_EQ(GetWindowPlacement(window).left, 40);
  EXPECT_EQ(GetWindowPlacement(window).bottom, 350);
  EXPECT_EQ(FormatWindowPlacement(GetWindowPlacement(window)), "2,3,-1,-1,-1,-1,40,50,440,350");

  // Nine numbers, a tenth that is no number, and an empty string are each refused as a whole, so
  // the geometry stays untouched.
  for (const char* bad : {"2,3,-1,-1,-8,-8,40,50,440", "2,3,-1,-1,-8,-8,40,50,440,x", ""}) {
    CSettings::WriteString("Settings", "Window Position", bad);
    QWidget other;
    other.setGeometry(5, 6, 100, 100);
    EXPECT_FALSE(RestoreWindowPosition(other)) << bad;
    EXPECT_EQ(other.geometry(), QRect(5, 6, 100, 100)) << bad;
    EXPECT_FALSE(other.isMaximized());
  }

  QWidget normal;
  normal.setGeometry(10, 20, 300, 200);
  ASSERT_TRUE(SaveWindowPosition(normal, "Chart", "Window Position"));
  // The last two numbers are edges, not sizes: 10 + 300 = 310 and 20 + 200 = 220.
  EXPECT_EQ(CSettings::GetString("Chart", "Window Position", ""), "0,1,-1,-1,-1,-1,10,20,310,220");
}

// The wParam of an edit: message number's low 16 bits over the control id;
// two modules registering the name get one number.
TEST(EditMessages, WParamCarriesTheNumberAndTheId) {
  static const unsigned here = Platform::Messages::Register(kUmEditUpdate);
  const unsigned elsewhere = Platform::Messages::Register(std::string(kUmEditUpdate));
  EXPECT_EQ(here, elsewhere);
  // An id wider than 16 bits is cut: 0x12345 becomes 0x2345 and does not spill into the message
  // number.
  const quintptr w = EditWParam(here, 0x12345);
  EXPECT_EQ(EditMessageWord(w), here & 0xFFFF);
  EXPECT_EQ(EditControlId(w), 0x2345);
  QObject dialog;
  MessageLog log(&dialog, elsewhere);
  EXPECT_TRUE(PostEditMessage(&dialog, here, 1001));
  QCoreApplication::processEvents();
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.seen[0].first, (static_cast<quintptr>(here) << 16) | 1001);
}

}  // namespace
