/*
 * Puts the terms that go with the tidal data before the user and reports whether they were
 * accepted. DoModal makes the controls and the notice once, fills them with text, then runs the
 * window through the prompter. The notice is put together from numbered strings that the host
 * program supplies through one source shared by every instance, so that source has to be set
 * before the first DoModal of a dialog. The tick box drives the visibility of OK.
 */
#include "tide/tide_disclaimer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "common/controls/my_button.h"
#include "common/controls/text_box.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "tide/engine/np159.h"

namespace {

CTideDisclaimer::StringSource& Source() {
  // Constructed on first use, so a caller may set the source from its own static initialiser
  // whatever the order in which files are initialised.
  static CTideDisclaimer::StringSource source;
  return source;
}

// With no source set, every id reads as empty text, and the notice is still built from its fixed
// sentences.
std::string LoadText(int id) { return Source() ? Source()(id) : std::string(); }

QString FromCp1252(const std::string& text) { return Platform::Text::FromCp1252(text); }

constexpr int kAuthorities[] = {CTideDisclaimer::kAuthority1, CTideDisclaimer::kAuthority2,
                                CTideDisclaimer::kAuthority3, CTideDisclaimer::kAuthority4,
                                CTideDisclaimer::kAuthority5};

}  // namespace

void CTideDisclaimer::SetStringSource(StringSource source) { Source() = std::move(source); }

CTideDisclaimer::CTideDisclaimer(int flags, QWidget* parent) : QDialog(parent), m_flags(flags) {
  setObjectName(QStringLiteral("CTideDisclaimer"));
  setWindowTitle(QStringLiteral("Tidal Data Disclaimer"));
}

CTideDisclaimer::~CTideDisclaimer() = default;

void CTideDisclaimer::BuildNotice() {
  // The first string is joined directly to "and the following", so any space or line break between
  // them has to come from the string itself.
  std::string notice = LoadText(kDataSources) + "and the following authorities:\r\n\r\n";
  for (const int id : kAuthorities) notice += LoadText(id) + "\r\n";
  notice += "\r\n";
  for (const int id : kAuthorities) {
    const std::string authority = LoadText(id);
    // An authority without text gets no rights sentence, though the loop above has still written a
    // blank line for it.
    if (authority.empty()) continue;
    notice += "Data of " + authority +
              ": the rights in these data remain with their owner; they are reproduced under licence and "
              "may not be copied, sold or passed on from this program.\r\n";
  }
  notice +=
      "\r\nNOTICE: The data provider (the hydrographic office) and its licensors make no warranties or "
      "representations, express or implied, about this product, and have not verified or quality assured "
      "the information it holds. The predictions are no substitute for the official tide tables and must "
      "not be relied on alone for navigation.\r\n\r\n";
  m_notice = notice;
}

int CTideDisclaimer::OnCreate() {
  // DoModal calls this each time; a second pass would stack another layout and set of controls on
  // the same window. The notice is therefore also fixed at the first call.
  if (m_created) return 0;
  m_created = true;
  auto* outer = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("19204"));
  icon->setPixmap(windowIcon().pixmap(32, 32));
  head->addWidget(icon, 0, Qt::AlignTop);
  m_titleBox = new CTextBox(this);
  m_titleBox->setObjectName(QStringLiteral("32246"));
  m_titleBox->SetControlId(32246);
  m_titleBox->setText(QStringLiteral("Tides"));
  m_titleBox->setMinimumHeight(56);
  head->addWidget(m_titleBox, 1);
  outer->addLayout(head);
  m_readCarefully = new QLabel(this);
  m_readCarefully->setObjectName(QStringLiteral("19722"));
  m_readCarefully->setWordWrap(true);
  outer->addWidget(m_readCarefully);
  auto* please = new QLabel(QStringLiteral("Please read carefully"), this);
  outer->addWidget(please);
  m_noticeEdit = new QPlainTextEdit(this);
  m_noticeEdit->setObjectName(QStringLiteral("19439"));
  m_noticeEdit->setReadOnly(true);
  m_noticeEdit->setMinimumSize(480, 220);
  outer->addWidget(m_noticeEdit, 1);
  m_folder = new QLabel(this);
  m_folder->setObjectName(QStringLiteral("32184"));
  m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  outer->addWidget(m_folder);
  m_accept = new QCheckBox(QStringLiteral("I have read and accept these notices."), this);
  m_accept->setObjectName(QStringLiteral("19400"));
  m_accept->hide();
  outer->addWidget(m_accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_ok = new CIconButton(this);
  m_ok->setObjectName(QStringLiteral("1"));
  m_ok->SetIconIds(30568, 0);
  m_ok->SetToolTipId(41516);
  m_ok->setText(QStringLiteral("OK"));
  m_cancel = new CIconButton(this);
  m_cancel->setObjectName(QStringLiteral("2"));
  m_cancel->SetIconIds(30509, 0);
  m_cancel->SetToolTipId(40469);
  m_cancel->setText(QStringLiteral("Cancel"));
  m_cancel->hide();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  outer->addLayout(buttons);
  connect(m_accept, &QCheckBox::toggled, this, [this] { OnAcceptCheckBox(); });
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  BuildNotice();
  return 0;
}

bool CTideDisclaimer::OnInitDialog() {
  // The control pointers are null until OnCreate has run, so this must come after it.
  m_ok->SetIcon();
  m_cancel->SetIcon();
  m_titleBox->PreSubclassWindow();
  m_titleBox->SetStyle(1);
  m_titleBox->SetFontSize(48);
  m_titleBox->SetFontWeight(700);
  if (!m_title.empty()) m_titleBox->SetText(m_title);
  m_readCarefully->setText(FromCp1252(LoadText(kReadCarefully)));
  m_folder->setText(QString::fromStdString(GetTideDataPath()));
  // m_notice stays in Windows-1252, as the strings arrive; it is converted only here, for display.
  m_noticeEdit->setPlainText(FromCp1252(m_notice));
  // The flags are compared as a whole, not bit by bit: the value must be exactly 1.
  if (m_flags == kShowAccept) {
    m_accept->show();
    m_cancel->show();
  }
  m_ok->hide();
  return true;
}

void CTideDisclaimer::OnAcceptCheckBox() { m_ok->setVisible(m_accept->isChecked()); }

int CTideDisclaimer::DoModal() {
  OnCreate();
  OnInitDialog();
  const int result = Platform::GetPrompter().ShowModal(this, "CTideDisclaimer");
  // Anything but acceptance, closing the window with Escape included, comes back as 2.
  return result == QDialog::Accepted ? 1 : 2;
}
