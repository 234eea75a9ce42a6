// The text field for names and codes: characters from chosen classes (see
// EditEntry::TextClasses), typed in overtype up to a maximum length, at
// which the parent is told UM_EDIT_FINISH.
#pragma once

#include <string>

#include "common/controls/my_edit.h"

class CTextEdit : public CMyEdit {
  Q_OBJECT

 public:
  explicit CTextEdit(QWidget* parent = nullptr);

  void SetText(const std::string& text);
  // The window's text; a disabled field's "N/A" is not read back.
  const std::string& GetText();
  void SetEnabled(int enabled) override;
  bool IsCharAllowed(char ch) const;
  void Cut() override;
  void Paste() override;

  void SetCharacterClasses(int classes) { m_characterClasses = classes; }
  int CharacterClasses() const { return m_characterClasses; }
  void SetMaximumLength(int length) { m_maxLength = std::max(length, 0); }
  int MaximumLength() const { return m_maxLength; }

 protected:
  void OnChar(char ch) override;
  void OnDeleteKey() override;
  bool CopyWhileReadOnly() const override { return false; }
  void ApplyPendingState() override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  void Changed();
};
