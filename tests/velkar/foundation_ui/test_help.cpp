/*
 * Tests how WINHELP turns a help request into a page: by context number, by F1 in a form, or by
 * menu command. The fixture sets the help file and replaces the viewer with a lambda that records
 * each path in opened, so a test installs pages, triggers help and compares the recorded list.
 * Cases with a missing page or no help file expect a message in the prompter and nothing in
 * opened.
 */
#include <QApplication>
#include <QGroupBox>
#include <QSpinBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <QKeyEvent>
#include <QListWidget>

#include "ui_test_env.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/foundation/ui/win_help.h"

namespace {

class UiHelpTest : public UiTest::UiEnv {
 protected:
  void SetUp() override {
    UiEnv::SetUp();
    // Pages are expected in a folder beside this file, named like it without the extension:
    // Velkar.hlp leads to Velkar/85.html.
    Globals::S().HelpFile = ProgramDir() / "Velkar.hlp";
    WINHELP::SetViewer([this](const QUrl& url) {
      opened.push_back(url.toLocalFile().toStdString());
      return true;
    });
  }
  void TearDown() override {
    // The viewer lambda captures this, so it must be taken out before the fixture is destroyed.
    WINHELP::SetViewer(nullptr);
    UiEnv::TearDown();
  }
  std::string Page(const std::string& name) { return (ProgramDir() / "Velkar" / name).string(); }
  // Has to write to the same folder that Page names, or the installed pages would not be found.
  void Install(const std::string& name) { WriteFile("program/Velkar/" + name, "<html></html>"); }
  std::vector<std::string> opened;
};

TEST_F(UiHelpTest, ContextFromControlThenWindow) {
  Install("85.html");
  Install("120.html");
  Install("index.html");
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* plain = new QLineEdit(&window);
  auto* numbered = new QLineEdit(&window);
  layout->addWidget(plain);
  layout->addWidget(numbered);
  WINHELP::SetHelpContext(&window, 85);
  WINHELP::SetHelpContext(numbered, 120);
  window.show();
  // Keyboard focus goes only to widgets in the active window, so this comes before the setFocus
  // calls.
  QApplication::setActiveWindow(&window);

  plain->setFocus();
  EXPECT_EQ(WINHELP::ContextNumberFor(&window), 85);
  WINHELP::ShowContextHelp(&window);
  numbered->setFocus();
  WINHELP::ShowContextHelp(&window);
  // Zero takes the window's number away, so with the focus on the plain edit there is nothing left
  // to fall back on.
  WINHELP::SetHelpContext(&window, 0);
  plain->setFocus();
  WINHELP::ShowContextHelp(&window);  // no number anywhere: the finder (contents)
  EXPECT_EQ(opened, (std::vector<std::string>{Page("85.html"), Page("120.html"), Page("index.html")}));
  EXPECT_TRUE(Prompter().Records().empty());
}

// Only the focused control and the window count: a frame around the control
// does not, a spin box whose inner edit has the focus does.
TEST_F(UiHelpTest, ContextSkipsContainers) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* group = new QGroupBox(QStringLiteral("Frame"), &window);
  auto* inner = new QVBoxLayout(group);
  auto* edit = new QLineEdit(group);
  auto* spin = new QSpinBox(group);
  inner->addWidget(edit);
  inner->addWidget(spin);
  layout->addWidget(group);
  WINHELP::SetHelpContext(&window, 85);
  WINHELP::SetHelpContext(group, 50);
  WINHELP::SetHelpContext(spin, 77);
  window.show();
  QApplication::setActiveWindow(&window);
  struct Case {
    QWidget* focus;
    int expected;
  } cases[] = {{edit, 85}, {spin, 77}};
  for (const Case& c : cases) {
    c.focus->setFocus();
    EXPECT_EQ(WINHELP::ContextNumberFor(&window), c.expected) << c.focus->metaObject()->className();
  }
}

// F1 pressed in the widget that has the focus, as the keyboard sends it.
void PressF1(QWidget* form) {
  form->show();
  QApplication::setActiveWindow(form);
  // focusWidget is null when no child has been given the focus, and then the form itself gets the
  // key.
  QWidget* target = form->focusWidget() ? form->focusWidget() : form;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent delivers at once, so the event can live on the stack and its effect is visible on
  // return.
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// A form that sets a context answers F1: the focused control's topic, else
// the form's; a form that sets none leaves F1 alone.
TEST_F(UiHelpTest, F1InFormsThatSetAContext) {
  Install("85.html");
  Install("120.html");
  Install("index.html");
  // Registered before ShowFrmList, which returns only after the form is closed; the lambda
  // therefore has to end with the click on ComCancel.
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmList*>(d);
    f->SelectionList()->setFocus();
    PressF1(f);  // the list has no number: the form's
    WINHELP::SetHelpContext(f->SelectionList(), 120);
    PressF1(f);  // now the list's own
    f->ComCancel()->click();
  });
  // The 85 is the form's context number, and a cancelled list returns -1.
  EXPECT_EQ(Common::ShowFrmList("Select Plan", {"Plan 1", "Plan 2"}, 85), -1);
  EXPECT_EQ(opened, (std::vector<std::string>{Page("85.html"), Page("120.html")}));

  opened.clear();
  OnForm([](QDialog* d) {
    auto* f = static_cast<Common::FrmList*>(d);
    f->SelectionList()->setFocus();
    PressF1(f);
    f->ComCancel()->click();
  });
  // No context number is passed here, so F1 must open no page.
  Common::ShowFrmList("Select", {"a"});
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(Prompter().Records().size() == 2u) << Prompter().Last().text;  // the two forms only
}

TEST_F(UiHelpTest, MenuCommands) {
  Install("index.html");
  Install("search.html");
  Install("helponhelp.html");
  WINHELP::ShowHelpContents();
  WINHELP::ShowHelpSearch();
  WINHELP::ShowHelpOnHelp();
  EXPECT_EQ(opened, (std::vector<std::string>{Page("index.html"), Page("search.html"),
                                              Page("helponhelp.html")}));
}

TEST_F(UiHelpTest, NotInstalledSaysSo) {
  // No page has been installed, so the message has to name the missing one, and the viewer is not
  // called.
  WINHELP::ShowHelpContents();
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Last().text.find("Help is not installed"), std::string::npos);
  EXPECT_NE(Prompter().Last().text.find("index.html"), std::string::npos);
  EXPECT_EQ(Prompter().Last().title, UiTest::kTitle);
}

TEST_F(UiHelpTest, HelpFileNotSet) {
  Globals::S().HelpFile.clear();
  // The page is there, so the empty HelpFile is the sole reason that nothing opens.
  Install("index.html");
  QWidget window;
  WINHELP::ShowContextHelp(&window);
  WINHELP::ShowHelpSearch();
  EXPECT_TRUE(opened.empty());
  // One message for each of the two calls.
  ASSERT_EQ(Prompter().Records().size(), 2u);
  for (const auto& r : Prompter().Records()) {
    EXPECT_EQ(r.text, "The HelpFile property has not been set for this project.");
    EXPECT_EQ(r.title, "Error!");
    EXPECT_EQ(r.flags, Platform::Mb::Exclamation);
  }
}

}  // namespace
