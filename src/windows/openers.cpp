/*
 * Opens the two working windows from the start window. The restricted window needs the air
 * reference loaded from the data folder first; if that load fails, a warning is shown and the
 * window stays unopened. The missing-folder warning lists every absent table folder in one
 * message.
 */
#include "windows/openers.h"

#include <QDir>
#include <QFileInfo>

#include "data/loaders.h"
#include "ui/file_list_box.h"
#include "ui/messages.h"
#include "ui/registry.h"
#include "windows/form1.h"
#include "windows/form7.h"

void OpenForm1(QWidget* /*startWindow*/) {
  WindowAs<Form1>(WindowId::Form1)->OpenFromStartWindow();
}

bool OpenForm7(QWidget* startWindow, const QString& dataFolder) {
  LoadError error;
  if (!LoadAirReference(dataFolder, &error)) {
    ShowWarning(startWindow,
                error.message() + QStringLiteral("\nThe restricted window needs this air "
                                                 "reference and is not opened."));
    return false;
  }
  // No file is chosen yet, so OK warns until one is clicked.
  TableSet.CurrentDataFile.clear();
  WindowAs<Form7>(WindowId::Form7)->OpenFromStartWindow();
  return true;
}

void WarnAboutMissingFolders(QWidget* parent, std::initializer_list<const FileListBox*> lists) {
  QStringList lines;
  for (const FileListBox* list : lists) {
    if (list->folderExists()) continue;
    // For a list whose path ends in a folder named STC, the line names "STC" and the folder it was
    // expected in, with native separators.
    const QFileInfo folder(list->path());
    lines << QStringLiteral("The folder \"%1\" was not found in %2; its list stays empty.")
                 .arg(folder.fileName(), QDir::toNativeSeparators(folder.path()));
  }
  // All missing folders go into one warning; nothing is shown when every folder exists.
  if (!lines.isEmpty()) ShowWarning(parent, lines.join(QLatin1Char('\n')));
}
