// The base of the main program's dialogs: a modal form that reports how it
// was left through its Tag, centres itself over the main window when it is
// loaded and carries the program icon.
//
// The protocol: a button sets the Tag and hides the form; the procedure that
// showed it (through Platform::GetPrompter().ShowModal) reads the Tag, or a
// control, and then destroys the form. Sizes given in twips by the layouts are
// turned into pixels at 15 twips a pixel.
#pragma once

#include <QDialog>
#include <QRect>
#include <string>
#include <utility>

class QPushButton;

namespace Common {

inline constexpr int TwipsPerPixel = 15;

class DialogForm : public QDialog {
  Q_OBJECT

 public:
  explicit DialogForm(QWidget* parent = nullptr);

  const std::string& Tag() const { return m_tag; }
  void SetTag(const std::string& tag) { m_tag = tag; }

  // A rectangle given in twips, in pixels.
  static QRect Twips(int left, int top, int width, int height);
  static int Px(int twips);

  // Escape: as the close box (see AddCancelOk).
  void reject() override;

 protected:
  // Centres the form over the main window and gives it the program icon.
  void StandardLoad();
  // Fixed size from twips.
  void SetFormSize(int widthTwips, int heightTwips);

  // The Cancel and OK buttons of the path and browse dialogs, 1200 twips wide
  // and `height` high at `top`: "ComCancel" (never the default button) at
  // `cancelLeft`, then "ComOK" (the default button) at `okLeft`. From then on
  // Cancel, Escape and the close box all set the Tag "Cancel" and hide the
  // form; what OK does is the form's own choice. Returns {Cancel, OK}.
  std::pair<QPushButton*, QPushButton*> AddCancelOk(int cancelLeft, int okLeft, int top,
                                                    int height = 375);

  void closeEvent(QCloseEvent* event) override;

 private:
  std::string m_tag;
  bool m_cancelOnClose = false;
};

}  // namespace Common
