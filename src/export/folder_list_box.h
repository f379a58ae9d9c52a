#pragma once

#include <QString>

#include "ui/list_box.h"

// The folder list of the export dialogs: the chain of folders from the root down to the
// current folder, then the current folder's subfolders, indented by depth. Double-clicking
// a folder (or Enter on it) makes it the current folder and reports pathChanged.
class FolderListBox : public FramedList {
  Q_OBJECT
 public:
  explicit FolderListBox(QWidget* parent = nullptr);

  const QString& path() const { return path_; }
  // Makes `path` the current folder, re-reads it and reports pathChanged.
  void setPath(const QString& path);
  // The folder a row stands for.
  QString pathAt(int row) const;
  // The row of a folder, -1 when not listed.
  int rowOf(const QString& path) const;

 signals:
  void pathChanged(const QString& path);

 private:
  void refresh();
  QString path_;
};
