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

 protected:
  // Centres the form over the main window and gives it the program icon.
  void StandardLoad();
  // Fixed size from twips.
  void SetFormSize(int widthTwips, int heightTwips);

 private:
  std::string m_tag;
};

}  // namespace Common
