#pragma once

#include <QString>
#include <functional>

class QWidget;

// The file names the Compare window asks for: a file dialog, or where tests answer instead, a
// function.

enum class FileQuestion {
  OpenSpectrum,  // a spectrum file to read
  SaveCsv,       // the CSV file of the curves
  SaveChart,     // the chart's picture, PNG or SVG by the name's extension
};

// The path chosen, "" when the question was cancelled. A name given without an extension gets
// the question's (.csv; .png for a picture).
QString AskFileName(QWidget* parent, FileQuestion question);

// Where the questions go instead of a dialog (tests). An empty function restores the dialogs.
using FileAnswer = std::function<QString(FileQuestion)>;
void SetFileAnswer(FileAnswer answer);
