#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "ui/fonts.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  // Like the program, the application takes the user's locale from the environment.
  QApplication app(argc, argv);
  // A run meant for a desktop whose decimal point is another (VESTREL_TEST_DECIMAL_POINT=,)
  // proves nothing unless the C library really works in that locale now.
  const QByteArray decimalPoint = qgetenv("VESTREL_TEST_DECIMAL_POINT");
  if (!decimalPoint.isEmpty() &&
      std::strcmp(std::localeconv()->decimal_point, decimalPoint.constData()) != 0) {
    std::fprintf(stderr,
                 "The locale of this run (LC_ALL=%s, LOCPATH=%s) is not in effect: the decimal "
                 "point is \"%s\", not \"%s\".\n",
                 qgetenv("LC_ALL").constData(), qgetenv("LOCPATH").constData(),
                 std::localeconv()->decimal_point, decimalPoint.constData());
    return 1;
  }
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallFontSubstitutions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
