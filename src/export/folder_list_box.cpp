/*
 * Builds a folder tree as a flat list, with indentation standing in for depth. Each row keeps its
 * folder's absolute path in its UserRole data, and activating a row, pathAt and rowOf all read
 * that data. The visible text is only indentation and a name. setPath normalises the path,
 * rebuilds every row, and then emits pathChanged.
 */
#include "export/folder_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace {
// Two spaces for each level: depth 3 gives six spaces.
QString Indent(int depth) { return QString(qsizetype{2} * depth, QLatin1Char(' ')); }

QString DisplayName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  // A root has an empty file name, so it is shown as its native path, such as "/" or "C:\".
  return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}
}  // namespace

FolderListBox::FolderListBox(QWidget* parent) : FramedList(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { setPath(item->data(Qt::UserRole).toString()); });
}

void FolderListBox::setPath(const QString& path) {
  // The path is made absolute and cleaned, as in rowOf, so stored paths and lookups compare equal;
  // "a/../b" becomes the absolute path of "b".
  path_ = QDir::cleanPath(QDir(path).absolutePath());
  refresh();
  emit pathChanged(path_);
}

QString FolderListBox::pathAt(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->data(Qt::UserRole).toString() : QString();
}

int FolderListBox::rowOf(const QString& path) const {
  const QString wanted = QDir::cleanPath(QDir(path).absolutePath());
  for (int row = 0; row < count(); ++row) {
    if (pathAt(row) == wanted) return row;
  }
  return -1;
}

void FolderListBox::refresh() {
  clear();
  QStringList chain;
  QDir dir(path_);
  // The current folder goes in first, then each parent until cdUp fails at the root; prepending
  // puts the root at row 0.
  do {
    chain.prepend(dir.absolutePath());
  } while (dir.cdUp());

  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto add = [this](const QIcon& icon, int depth, const QString& folder) {
    auto* it = new QListWidgetItem(icon, Indent(depth) + DisplayName(folder), this);
    it->setData(Qt::UserRole, folder);
  };
  for (int depth = 0; depth < chain.size(); ++depth) add(open, depth, chain[depth]);
  // The row selected is the current folder, which is the last one in the chain.
  setCurrentRow(static_cast<int>(chain.size()) - 1);

  const QDir current(path_);
  const QStringList subfolders = current.entryList(
      QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  for (const QString& name : subfolders) {
    // QDir::Dirs also lets through links to what is no folder (a device, a file): only
    // folders, and links that lead to one, can be entered.
    const QString folder = current.absoluteFilePath(name);
    // Subfolders sit one level deeper than the current folder, whose depth is chain.size() - 1.
    if (QFileInfo(folder).isDir()) add(closed, static_cast<int>(chain.size()), folder);
  }
}
