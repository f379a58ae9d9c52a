/*
 * Turns the classification from TableTargetOf into one warning sentence, or into an empty string
 * when writing is allowed.
 */
#include "ui/table_refusal.h"

#include <QDir>
#include <QFileInfo>

#include "data/table_target.h"
#include "data/vocabulary_qt.h"

QString TableWriteRefusal(const QString& path, const QString& dataFolder) {
  const TableTarget target = TableTargetOf(path, dataFolder);
  // Links count as followed when the resolved path differs from the given path made absolute.
  const bool throughLinks = target.resolved != QFileInfo(path).absoluteFilePath();
  switch (target.kind) {
    case TableTarget::Kind::None:
      return QString();
    case TableTarget::Kind::TableFile: {
      const QString extension = ExtensionText(target.folder);
      // The sentence says the path leads through links to a table only when the resolved target
      // itself ends in the folder's extension; otherwise it blames the name as given.
      const bool reached = target.resolved.endsWith(extension, Qt::CaseInsensitive);
      if (throughLinks && reached) {
        return QStringLiteral(
                   "It leads to %1, a table file (extension %2); the program never "
                   "writes over a table.")
            .arg(QDir::toNativeSeparators(target.resolved), extension);
      }
      return QStringLiteral(
                 "Its name is a table file's (extension %1); the program never writes "
                 "over a table.")
          .arg(extension);
    }
    case TableTarget::Kind::InTableFolder:
      return QStringLiteral(
                 "It %1 the table folder %2; the program never writes into its table "
                 "folders.")
          .arg(throughLinks ? QStringLiteral("leads into") : QStringLiteral("lies in"),
               QDir::toNativeSeparators(target.tableFolder));
  }
  // Reached only when kind holds a value that none of the cases lists.
  return QString();
}
