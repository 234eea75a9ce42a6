/*
 * Chooses by error number between showing an error and logging it.
 */
#include "platform/error_once.h"

#include <QDebug>

#include "platform/text.h"

namespace Platform {

void ErrorOnce::Report(const VbError& error) {
  // The number is recorded before showing, so the same error arriving while m_show runs is only
  // logged.
  if (m_shown.insert(error.number).second) {
    if (m_show)
      m_show(error);
    else
      ReportToTail(m_procedure, error);
    return;
  }
  qWarning().noquote() << Text::FromCp1252(m_procedure) << "error" << error.number
                       << Text::FromCp1252(error.description) << "(again)";
}

}  // namespace Platform
