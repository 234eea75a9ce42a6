/*
 * Tests the two ways a question to the user gets answered. The scripted prompter, reached through
 * GetPrompter, takes queued answers in order, records each question, and falls back to fixed
 * defaults when the queue is empty. QtPrompter shows real dialogs that block until closed, so
 * those tests arm WhenShown first and then ask; its callback inspects and closes the dialog from
 * inside the nested event loop. Program text is Windows-1252 bytes, while Qt holds Unicode, so
 * several cases check the conversion both ways.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "testenv/test_env.h"

namespace {

using namespace Platform;

class ScriptedPrompterTest : public TestSupport::TestEnv {};

TEST_F(ScriptedPrompterTest, AnswersInOrderAndRecordsEachQuestion) {
  // The answers must be queued in the order the questions come below, each of the fitting kind: a
  // button for a message box, text for an input box or file dialog, a number for a list, and a
  // function for a form.
  Prompter().QueueMsgBox(Mb::No);
  Prompter().QueueText("Baltic \xB0");
  Prompter().Queue(2);
  Prompter().QueueText("/data/route.rte");
  Prompter().QueueForm([](QDialog* d) {
    d->accept();
    return d->result();
  });

  // The type is qualified because inside the fixture the plain name Prompter finds the member
  // function that returns the scripted prompter.
  Platform::Prompter& p = GetPrompter();
  EXPECT_EQ(p.MsgBox("Save changes?", Mb::YesNoCancel | Mb::Question, "Routes"), Mb::No);
  EXPECT_EQ(p.InputBox("Name:", "New route", "Route 1"), "Baltic \xB0");
  EXPECT_EQ(p.ListPick("Port:", "Ports", {"Kiel", "Rostock", "Gdansk"}), 2);
  EXPECT_EQ(p.OpenFile("Open route", "/data", "Routes (*.rte)"), "/data/route.rte");
  QDialog dialog;
  dialog.setWindowTitle("Settings");
  EXPECT_EQ(p.ShowModal(&dialog, "frmSettings"), QDialog::Accepted);

  const auto& r = Prompter().Records();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].kind, "MsgBox");
  EXPECT_EQ(r[0].text, "Save changes?");
  EXPECT_EQ(r[0].title, "Routes");
  EXPECT_EQ(r[0].flags, Mb::YesNoCancel | Mb::Question);
  EXPECT_EQ(r[1].kind, "InputBox");
  EXPECT_EQ(r[1].defaultText, "Route 1");
  EXPECT_EQ(r[2].kind, "ListPick");
  EXPECT_EQ(r[2].items, (std::vector<std::string>{"Kiel", "Rostock", "Gdansk"}));
  EXPECT_EQ(r[3].kind, "OpenFile");
  EXPECT_EQ(r[3].title, "Open route");
  EXPECT_EQ(r[3].defaultText, "/data");
  EXPECT_EQ(r[3].items, (std::vector<std::string>{"Routes (*.rte)"}));
  EXPECT_EQ(r[4].kind, "Form");
  EXPECT_EQ(r[4].text, "frmSettings");
  EXPECT_EQ(r[4].title, "Settings");
  EXPECT_EQ(Prompter().Unanswered(), 0);
  EXPECT_EQ(Prompter().Pending(), 0u);
}

TEST_F(ScriptedPrompterTest, AStepRunsWhenItsQuestionComesBeforeTheAnswer) {
  std::vector<std::string> seen;
  Prompter().QueueMsgBox(Mb::OK);
  // The function runs at the moment this question is asked and before its answer is returned, so a
  // test can change the surroundings, such as putting a file in place, just in time.
  Prompter().QueueAfter([&] { seen.push_back("inserted"); }, std::string("/media/cd/"));
  Prompter().QueueMsgBox(Mb::Cancel);
  Platform::Prompter& p = GetPrompter();
  p.MsgBox("First", Mb::OKOnly, "T");
  EXPECT_TRUE(seen.empty());  // not at the question before its own
  EXPECT_EQ(p.InputBox("Insert RC2 into your CD drive.", "T", ""), "/media/cd/");
  EXPECT_EQ(seen, std::vector<std::string>{"inserted"});
  EXPECT_EQ(p.MsgBox("Last", Mb::OKCancel, "T"), Mb::Cancel);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScriptedPrompterTest, UnansweredQuestionsGetTheDefault) {
  Platform::Prompter& p = GetPrompter();
  struct Case { int buttons; int result; };
  const Case cases[] = {{Mb::OKOnly, Mb::OK},     {Mb::OKCancel, Mb::OK}, {Mb::AbortRetryIgnore, Mb::Abort},
                        {Mb::YesNoCancel, Mb::Yes}, {Mb::YesNo, Mb::Yes}, {Mb::RetryCancel, Mb::Retry}};
  // The default is the first button of each set, even with DefaultButton2 in the flags: OKCancel
  // gives OK and AbortRetryIgnore gives Abort.
  for (const auto& c : cases)
    EXPECT_EQ(p.MsgBox("?", c.buttons | Mb::Exclamation | Mb::DefaultButton2, ""), c.result) << c.buttons;
  // An unanswered input box behaves as cancelled: it returns an empty string, not the default text
  // it was offered.
  EXPECT_EQ(p.InputBox("Name:", "", "default"), "");
  EXPECT_EQ(p.ListPick("Pick", "", {"a"}), -1);
  EXPECT_EQ(p.SaveFile("Save", "", ""), "");
  EXPECT_EQ(p.ChooseFolder("Folder", "/tmp"), "");
  QDialog dialog;
  EXPECT_EQ(p.ShowModal(&dialog, "frmX"), QDialog::Rejected);
  // Six message boxes and five other questions make 11. The folder question is the tenth asked and
  // so has index 9.
  EXPECT_EQ(Prompter().Unanswered(), 11);
  EXPECT_EQ(Prompter().Records().size(), 11u);
  EXPECT_EQ(Prompter().Last().kind, "Form");
  EXPECT_EQ(Prompter().Records()[9].kind, "Folder");
  EXPECT_EQ(Prompter().Records()[9].defaultText, "/tmp");
}

TEST_F(ScriptedPrompterTest, AWrongScriptIsATestError) {
  Platform::Prompter& p = GetPrompter();
  // Each block queues one answer that does not fit the question that follows. The answer is taken
  // off the queue even though the call throws; otherwise it would be met by the next question, and
  // Pending would not be 0 at the end.
  Prompter().QueueText("yes");
  EXPECT_THROW(p.MsgBox("?", Mb::YesNo, ""), std::logic_error);
  Prompter().Queue(Mb::OK);
  EXPECT_THROW(p.InputBox("?", "", ""), std::logic_error);
  Prompter().Queue(Mb::Cancel);  // a YesNo box has no Cancel
  EXPECT_THROW(p.MsgBox("?", Mb::YesNo, ""), std::logic_error);
  Prompter().Queue(3);  // only three items: 0..2
  EXPECT_THROW(p.ListPick("?", "", {"a", "b", "c"}), std::logic_error);
  Prompter().Queue(1);
  QDialog dialog;
  EXPECT_THROW(p.ShowModal(&dialog, "frmX"), std::logic_error);
  Prompter().QueueForm([](QDialog*) { return 1; });
  EXPECT_THROW(p.ChooseFolder("?", ""), std::logic_error);
  EXPECT_EQ(Prompter().Pending(), 0u);
}

// The Qt prompter: press a button of the real box and read the result back.
class QtPrompterTest : public TestSupport::TestEnv {
 protected:
  // Runs `act` on the modal dialog as soon as it is shown.
  void WhenShown(std::function<void(QWidget*)> act) {
    // Must be called before the question is asked, since the asking call does not return until the
    // dialog closes. The timer polls every 5 ms from the dialog's own event loop, and `act` is
    // captured by value because this function has long returned by then.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        // Stopped before `act` runs, so that an event loop turned inside it cannot fire the timer
        // again. deleteLater is used because the timer is still emitting its signal here.
        timer->stop();
        timer->deleteLater();
        act(w);
      }
    });
    timer->start();
  }
  static QAbstractButton* Button(QWidget* box, const QString& text) {
    // Button labels may contain an ampersand that marks the shortcut key, so "&No" has to match
    // "No". The result is null when no label matches.
    for (auto* b : box->findChildren<QAbstractButton*>())
      if (b->text().remove('&') == text) return b;
    return nullptr;
  }
};

TEST_F(QtPrompterTest, MessageBoxButtonsIconAndTextMapBack) {
  QtPrompter qt;
  QString seenText, seenTitle;
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  int buttons = 0;
  // The lambda may capture locals by reference, as MsgBox does not return before the box is
  // closed. An ASSERT that fails in here leaves only the lambda, not the test.
  WhenShown([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    seenText = box->text();
    seenTitle = box->windowTitle();
    seenIcon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    Button(box, "No")->click();
  });
  // In Windows-1252 B0 is the degree sign, 97 the em dash, and AB and BB the angle quotes. The
  // title literal is split after \xAB because the A behind it is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(qt.MsgBox("Depth 5\xB0 \x97 ok?", Mb::YesNoCancel | Mb::Exclamation, "Chart \xAB" "A\xBB"), Mb::No);
  EXPECT_EQ(seenText, QString::fromUtf8("Depth 5\u00B0 \u2014 ok?"));
  EXPECT_EQ(seenTitle, QString::fromUtf8("Chart \u00ABA\u00BB"));
  EXPECT_EQ(seenIcon, QMessageBox::Warning);
  EXPECT_EQ(buttons, 3);

  WhenShown([&](QWidget* w) { Button(w, "Retry")->click(); });
  EXPECT_EQ(qt.MsgBox("Drive not ready", Mb::RetryCancel | Mb::Critical, "x"), Mb::Retry);

  // Escape on an OK/Cancel box answers Cancel.
  WhenShown([&](QWidget* w) { qobject_cast<QMessageBox*>(w)->reject(); });
  EXPECT_EQ(qt.MsgBox("Delete?", Mb::OKCancel, "x"), Mb::Cancel);
}

TEST_F(QtPrompterTest, InputBoxTextAndCancel) {
  QtPrompter qt;
  WhenShown([&](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // The default text given as the byte B0 must show as a degree sign in the dialog. The new text
    // makes the way back and is compared as single bytes again.
    EXPECT_EQ(dialog->textValue(), QString::fromUtf8("52\u00B0"));
    dialog->setTextValue(QString::fromUtf8("53\u00B0 \u00AB"));
    dialog->accept();
  });
  EXPECT_EQ(qt.InputBox("Latitude", "Position", "52\xB0"), "53\xB0 \xAB");
  WhenShown([&](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  // Cancelling gives an empty string although the box offered "52", so a caller cannot tell it
  // from an empty entry.
  EXPECT_EQ(qt.InputBox("Latitude", "Position", "52"), "");
}

TEST_F(QtPrompterTest, ListPickGivesTheRowOrMinusOne) {
  QtPrompter qt;
  QStringList shown;
  WhenShown([&](QWidget* w) {
    auto* list = w->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    // Rows count from 0, so row 2 is the third entry, "Gdansk", and the call returns 2. Cancelling
    // gives -1, which no row can have.
    list->setCurrentRow(2);
    qobject_cast<QDialog*>(w)->accept();
  });
  EXPECT_EQ(qt.ListPick("Port:", "Ports", {"Kiel", "L\xFC" "beck", "Gdansk"}), 2);
  EXPECT_EQ(shown, (QStringList{"Kiel", QString::fromUtf8("L\u00FCbeck"), "Gdansk"}));
  WhenShown([&](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(qt.ListPick("Port:", "Ports", {"Kiel"}), -1);
}

// Every box, pick and file dialog is owned by the window that asked: the
// active window, or the open form, so the window manager keeps it over that
// window (transient for it), never for a hidden window of its own.
TEST_F(QtPrompterTest, EachBoxIsTransientForTheAskingWindow) {
  QWidget mainWindow;
  mainWindow.setWindowTitle("Main");
  mainWindow.resize(400, 300);
  mainWindow.show();
  QDialog form;  // a form made without a parent, as the program's forms are
  form.setWindowTitle("Form");
  form.resize(200, 100);
  QtPrompter qt;
  const std::string folder = Home().string();
  const std::vector<std::pair<const char*, std::function<void()>>> asks = {
      {"MsgBox", [&] { qt.MsgBox("Question?", Mb::OKCancel, "x"); }},
      {"InputBox", [&] { qt.InputBox("Name", "x", ""); }},
      {"ListPick", [&] { qt.ListPick("Port:", "x", {"Kiel"}); }},
      {"OpenFile", [&] { qt.OpenFile("Open", folder, "Routes (*.rte)"); }},
      {"SaveFile", [&] { qt.SaveFile("Save", folder, "Routes (*.rte)"); }},
      {"ChooseFolder", [&] { qt.ChooseFolder("Folder", folder); }},
      {"ShowModal", [&] {
         // Made without a parent, so the owner checked below can only come from ShowModal itself.
         QDialog orphan;
         qt.ShowModal(&orphan, "Orphan");
       }},
  };
  for (QWidget* asking : {static_cast<QWidget*>(&mainWindow), static_cast<QWidget*>(&form)}) {
    // The form stays hidden during the first round, leaving the main window as the one to ask; in
    // the second round both are visible and the active form must be chosen.
    if (asking == &form) form.show();
    asking->activateWindow();
    // Activation is carried out through the event loop and not at once, so events are processed
    // until it takes effect, for at most 50 passes. Without it the prompter would see the wrong
    // active window.
    for (int i = 0; i < 50 && QApplication::activeWindow() != asking; ++i) QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), asking);
    for (const auto& [kind, ask] : asks) {
      SCOPED_TRACE(std::string(kind) + " asked by " + asking->windowTitle().toStdString());
      const QWindow* owner = nullptr;
      bool shown = false;
      WhenShown([&](QWidget* w) {
        shown = true;
        // Read while the dialog is open, because its window may be gone once ask() returns. The
        // owner itself belongs to the asking window, which lives on, so the pointer can be
        // compared afterwards.
        owner = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
        qobject_cast<QDialog*>(w)->reject();
      });
      ask();
      EXPECT_TRUE(shown);
      ASSERT_NE(owner, nullptr);
      EXPECT_EQ(owner, asking->windowHandle()) << owner->title().toStdString();
    }
  }
}

}  // namespace
