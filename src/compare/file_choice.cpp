/*
 * Answers the Compare window's file questions, either through Qt's non-native file dialogs or,
 * once SetFileAnswer has stored a function, through that function, and then gives a save path with
 * no extension a default one. AskFileName is the only entry: it picks the stored function or
 * Asked, then fixes the extension. Answer holds the stored function for the whole program.
 */
#include "compare/file_choice.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// A function-local static, so the stored answer exists before the first call and lasts until exit;
// an empty function means the dialogs are used.
FileAnswer& Answer() {
  static FileAnswer answer;
  return answer;
}

QString Asked(QWidget* parent, FileQuestion question) {
  const auto options = QFileDialog::DontUseNativeDialog;
  switch (question) {
    case FileQuestion::OpenSpectrum:
      return QFileDialog::getOpenFileName(parent, QStringLiteral("Load a spectrum"), QString(),
                                          QStringLiteral("Spectrum files (*.txt *.csv *.dat);;"
                                                         "All files (*)"),
                                          nullptr, options);
    case FileQuestion::SaveCsv:
      return QFileDialog::getSaveFileName(parent, QStringLiteral("Export the curves as CSV"),
                                          QString(), QStringLiteral("CSV file (*.csv)"), nullptr,
                                          options);
    case FileQuestion::SaveChart: {
      const QString svg = QStringLiteral("SVG image (*.svg)");
      QString chosen;
      QString path = QFileDialog::getSaveFileName(
          parent, QStringLiteral("Save the chart"), QString(),
          QStringLiteral("PNG image (*.png);;") + svg, &chosen, options);
      // With the SVG filter chosen, a bare name gets ".svg" here; otherwise AskFileName would give
      // it ".png".
      if (!path.isEmpty() && chosen == svg && QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".svg");
      }
      return path;
    }
  }
  return QString();
}

}  // namespace

QString AskFileName(QWidget* parent, FileQuestion question) {
  QString path = Answer() ? Answer()(question) : Asked(parent, question);
  // An empty path means the question was cancelled and is returned as is; a spectrum to open keeps
  // its name untouched.
  if (path.isEmpty() || question == FileQuestion::OpenSpectrum) return path;
  if (QFileInfo(path).suffix().isEmpty()) {
    path += question == FileQuestion::SaveCsv ? QStringLiteral(".csv") : QStringLiteral(".png");
  }
  return path;
}

void SetFileAnswer(FileAnswer answer) { Answer() = std::move(answer); }
