/*
 * Packs the message number and control id into the wParam posted.
 */
#include "common/controls/registered_messages.h"

bool PostEditMessage(QObject* parent, unsigned message, int controlId) {
  return Platform::Messages::Post(parent, message, EditWParam(message, controlId), 0);
}
