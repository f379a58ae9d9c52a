/*
 * Formats a number through a display mask: leading blanks are copied, the zeros after the point
 * set the decimal count, and an 'E' anywhere selects scientific over fixed notation.
 */
#include "format_mask.h"

#include <cstdio>

QString FormatMask(double x, const QString& mask) {
  qsizetype lead = 0;
  while (lead < mask.size() && mask[lead] == QLatin1Char(' ')) ++lead;
  const QString body = mask.mid(lead);
  const qsizetype point = body.indexOf(QLatin1Char('.'));
  const qsizetype exponent = body.indexOf(QLatin1Char('E'));
  int decimals = 0;
  if (point >= 0) {
    for (qsizetype k = point + 1; k < body.size() && body[k] == QLatin1Char('0'); ++k) {
      ++decimals;
    }
  }
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, exponent >= 0 ? "%.*E" : "%.*f", decimals, x);
  return QString(lead, QLatin1Char(' ')) + QString::fromLatin1(buffer);
}
