/*
 * The first error of each number is handed on to be shown and a repeat goes to the log, until the
 * set of shown numbers is emptied.
 */
#include "velkar/vessel/error_once.h"

#include <QDebug>

#include "platform/text.h"

namespace Vessel {

void ErrorOnce::Report(const Platform::VbError& error) {
  if (m_shown.insert(error.number).second) {
    if (m_show)
      m_show(error);
    else
      Platform::ReportToTail(m_procedure, error);
    return;
  }
  qWarning().noquote() << Platform::Text::FromCp1252(m_procedure) << "error" << error.number
                       << Platform::Text::FromCp1252(error.description) << "(again)";
}

}  // namespace Vessel
