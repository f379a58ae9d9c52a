#pragma once

#include <QString>

#include "ui/list_box.h"

// A list of the files in one folder that match a pattern (without regard to case), sorted
// like a file dialog. Re-read on demand; re-reading clears the selection. A click on a
// name (or moving the selection with the keys) reports that name.
class FileListBox : public ListBox {
  Q_OBJECT
 public:
  explicit FileListBox(QWidget* parent = nullptr);

  void setPattern(const QString& pattern) { pattern_ = pattern; }
  const QString& pattern() const { return pattern_; }
  void setPath(const QString& path);
  const QString& path() const { return path_; }
  // Re-reads the folder.
  void refresh();
  // True when the folder exists.
  bool folderExists() const;
  // The file names listed, in order.
  QStringList fileNames() const;
  // Selects the named file as a click would; false when it is not listed.
  bool selectFile(const QString& name);
  // Shows the named file selected without reporting a click; nothing selected when the
  // name is empty or not listed.
  void showSelected(const QString& name);

 signals:
  void fileClicked(const QString& name);

 private:
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
};
