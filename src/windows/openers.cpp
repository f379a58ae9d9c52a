#include "openers.h"

#include <QDir>

#include "form1.h"
#include "form7.h"
#include "loaders.h"
#include "messages.h"
#include "registry.h"

void OpenForm1(QWidget* /*startWindow*/) {
  WindowAs<Form1>(WindowId::Form1)->OpenFromStartWindow();
}

bool OpenForm7(QWidget* startWindow) {
  LoadError error;
  if (!LoadAirReference(&error)) {
    ShowWarning(startWindow,
                error.message() + QStringLiteral("\nThe restricted window needs this air "
                                                 "reference and is not opened."));
    return false;
  }
  TableSet.CurrentDataFile.clear();
  WindowAs<Form7>(WindowId::Form7)->OpenFromStartWindow();
  return true;
}

void WarnAboutMissingFolders(QWidget* parent, const QStringList& folders) {
  QStringList lines;
  for (const QString& folder : folders) {
    lines << QStringLiteral("The folder \"%1\" was not found in %2; its list stays empty.")
                 .arg(folder, QDir::currentPath());
  }
  ShowWarning(parent, lines.join(QLatin1Char('\n')));
}
