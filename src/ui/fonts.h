#pragma once

#include <QFont>
#include <QString>

// Face names as the layout names them; InstallFontSubstitutions maps them onto the faces
// installed here (Liberation Serif, IPAGothic, IPAPGothic, Noto Sans CJK JP).
inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kMsGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kMsPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kMeiryo = QStringLiteral("メイリオ");

// Registers the substitutes once; safe to call again.
void InstallFontSubstitutions();

QFont MakeFont(const QString& face, double points, bool bold = false, bool italic = false);

// The face of the lists of table rows, MS Gothic at `points`, drawn without text shaping:
// the rows are numbers in ASCII in a monospaced face, which shaping leaves as they are, and
// shaping every visible row took most of the time of painting a full list.
QFont MakeRowListFont(double points);
