/*
 * Loads a strip's PNG from the Qt resources, but only for numbers listed in kStrips.
 */
#include "symbols/symbol_bitmaps.h"

#include <QString>

#include "symbols/strips.h"

QImage LoadSymbolBitmap(int id) {
  if (!SymbolStrips::Find(id)) return {};
  return QImage(QStringLiteral(":/symbols/%1.png").arg(id));
}
