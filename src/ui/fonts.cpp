/*
 * Maps the layout's face names onto substitute faces and builds fonts from a face, a point size
 * and bold and italic flags. MakeRowListFont adds no-shaping to MakeFont's MS Gothic.
 */
#include "ui/fonts.h"

#include <QStringList>

void InstallFontSubstitutions() {
  QFont::insertSubstitutions(kTimes, QStringList{QStringLiteral("Liberation Serif")});
  QFont::insertSubstitutions(
      kMsGothic, QStringList{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
  QFont::insertSubstitutions(
      kMsPGothic, QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
  QFont::insertSubstitutions(kMeiryo, QStringList{QStringLiteral("Noto Sans CJK JP")});
}

QFont MakeFont(const QString& face, double points, bool bold, bool italic) {
  QFont font(face);
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  // Asks Qt to fall back to a monospaced face when none of the MS Gothic substitutes is installed.
  if (face == kMsGothic) font.setStyleHint(QFont::Monospace);
  return font;
}

QFont MakeRowListFont(double points) {
  QFont font = MakeFont(kMsGothic, points);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}
