/*
 * Lists the readable files of path_ that match pattern_, hidden ones included, sorted by name
 * without regard to case and in locale order, and passes each rowChosen on as fileClicked with
 * that row's text. refresh and showSelected set quiet_ around their row changes so that nothing is
 * reported. selectFile leaves quiet_ clear, so a change of row it makes is reported as a click.
 */
#include "ui/file_list_box.h"

#include <QDir>

FileListBox::FileListBox(QWidget* parent) : ListBox(parent) {
  connect(this, &ListBox::rowChosen, this,
          [this](int row) { emit fileClicked(item(row)->text()); });
}

void FileListBox::setPath(const QString& path) {
  path_ = path;
  refresh();
}

bool FileListBox::folderExists() const { return QDir(path_).exists(); }

void FileListBox::refresh() {
  quiet_ = true;
  clear();
  QDir dir(path_);
  if (dir.exists()) {
    const QStringList names = dir.entryList({pattern_}, QDir::Files | QDir::Readable | QDir::Hidden,
                                            QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    addItems(names);
  }
  setCurrentRow(-1);
  quiet_ = false;
}

QStringList FileListBox::fileNames() const {
  QStringList names;
  for (int i = 0; i < count(); ++i) names << item(i)->text();
  return names;
}

void FileListBox::showSelected(const QString& name) {
  quiet_ = true;
  // An empty name skips the search, so it always gives an empty selection.
  const auto found = name.isEmpty() ? QList<QListWidgetItem*>() : findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) {
    setCurrentRow(-1);
    clearSelection();
  } else {
    setCurrentItem(found.first());
  }
  quiet_ = false;
}

bool FileListBox::selectFile(const QString& name) {
  const auto found = findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  setCurrentItem(found.first());
  return true;
}
