/*
 * Holds the work both working windows share, driven by each window's WindowBindings. OK runs
 * LoadChosenTable, BeginTableDisplay and then EndTableDisplay, which sets the window's
 * TableSet.chartFlags element. ReadOffChart checks that element and picks a table row, and the row
 * display then calls ShowReading. ResetWindow clears the flag again and unlocks the file lists.
 */
#include "windows/working_window.h"

#include <cmath>

#include "charts/chart_image.h"
#include "charts/nearest_row.h"
#include "data/table_set.h"
#include "data/vocabulary_qt.h"
#include "evaluation/evaluate.h"
#include "numbers/numbers_qt.h"
#include "ui/fonts.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "windows/openers.h"

namespace {

const QString kNoData = QStringLiteral("no data");

void SetBoxText(TextBox* box, const QString& text, BoxUpdate update) {
  if (update == BoxUpdate::Always) {
    box->setText(text);
  } else {
    box->showText(text);
  }
}

void PlaceLine(const ValueBinding& v, double value) {
  // On a log axis the line sits at ln(value) + offset. With offset 4.606, an energy of 1 MeV gives
  // x = 4.606 and 100 MeV gives about 9.211. A linear value such as a ratio of 1.06 is placed at y
  // = 1.06.
  const float at = static_cast<float>(v.linear ? value : std::log(value) + v.offset);
  if (v.value == kEnergyValue) {
    v.line->setX(at);
  } else {
    v.line->setY(at);
  }
  v.line->show();
}

// The box that shows the energy and takes a typed one.
TextBox* EnergyBox(const WindowBindings& b) {
  // The first binding with the energy index and a box is returned, or nullptr if there is none.
  // StartTyping and ShowTypedEnergy dereference the result, so a window needs such a binding.
  for (const ValueBinding& v : b.values) {
    if (v.value == kEnergyValue && v.box) return v.box;
  }
  return nullptr;
}

}  // namespace

FileListBox* MakeFileList(QWidget* parent, TableFolder folder, int left, int top, int width,
                          int height, const QFont& font) {
  auto* list = new FileListBox(parent);
  list->setPattern(FilePattern(folder));
  PlaceTwips(list, left, top, width, height);
  list->setFont(font);
  return list;
}

ListBox* MakeTableList(QWidget* parent, int left, int top, int width, int height) {
  auto* list = new ListBox(parent);
  list->setFont(MakeRowListFont(12));
  list->setUniformItemSizes(true);
  PlaceTwips(list, left, top, width, height);
  return list;
}

ChartSurface* MakeChart(QWidget* parent, const ChartLayout& layout, const QString& dataFolder) {
  auto* chart = new ChartSurface(parent);
  PlaceTwips(chart, layout.left, layout.top, layout.width, layout.height);
  chart->setScale(layout.scaleLeft, layout.scaleTop, layout.scaleWidth, layout.scaleHeight);
  chart->setDesignFontSize(layout.designPoints);
  EnableChartImageMenu(chart, dataFolder);
  return chart;
}

void ShowReading(const WindowBindings& b, const Reading& reading, BoxUpdate update) {
  for (const ValueBinding& v : b.values) {
    // With AbsentValue::Unchanged, both the box and the line are skipped, so they keep what was
    // there before, such as a "---".
    if (v.optional && !reading.hasOptional) {
      if (b.absent == AbsentValue::NoData) {
        if (v.box) SetBoxText(v.box, kNoData, update);
        if (v.line) v.line->hide();
      }
      continue;
    }
    const double value = reading.values[v.value];
    if (v.line) PlaceLine(v, value);
    // Each box formats its value through its own mask, "0.000E+00" unless the binding gives
    // another.
    if (v.box) SetBoxText(v.box, FormatMask(value, v.mask), update);
  }
}

void HideMarkerLines(const WindowBindings& b) {
  for (const ValueBinding& v : b.values) {
    if (v.line) v.line->hide();
  }
}

void EmptyValueBoxes(const WindowBindings& b) {
  for (const ValueBinding& v : b.values) {
    if (v.box) v.box->clear();
  }
}

void StartTyping(const WindowBindings& b) {
  EmptyValueBoxes(b);
  EnergyBox(b)->setFocus();
}

void ShowTypedEnergy(const WindowBindings& b, bool inRange, const Reading& reading) {
  if (inRange) {
    ShowReading(b, reading, BoxUpdate::Always);
    return;
  }
  ShowWarning(b.window, kOutOfRangeMessage);
  EnergyBox(b)->clear();
}

void ReadOffChart(const WindowBindings& b, ChartSurface& chart, float x, float y) {
  // Until OK sets this flag, pointer movement over the charts changes nothing.
  if (TableSet.chartFlags[b.chartFlag] == 0) return;
  const ChartReadout& area = b.readout;
  // Both limits are exclusive. With plotRight 11.5, x = 11.5 already counts as outside and hides
  // every marker line.
  if (!(x > 0.0f && x < area.plotRight && y > 0.0f && y < area.plotTop)) {
    chart.unsetCursor();
    HideMarkerLines(b);
    return;
  }
  chart.setCursor(Qt::CrossCursor);
  // Choosing the row runs the row display, which places the marker lines.
  b.rows->chooseRow(NearestRow(x, area.energyOffset, area.lastRow) - 1);
}

void ResetWindow(const WindowBindings& b) {
  for (FileListBox* files : {b.elementFiles, b.compoundFiles}) {
    files->setEnabled(true);
    files->refresh();
  }
  b.rows->clear();
  for (TextBox* box : b.textBoxes) box->clear();
  for (QWidget* button : b.tableButtons) button->setEnabled(false);
  // Clearing the flag turns off the chart readout until the next OK.
  TableSet.chartFlags[b.chartFlag] = 0;
}

void OpenWorkingWindow(const WindowBindings& b, const std::function<void()>& drawFrames) {
  // The window is emptied before the frames are drawn and before it is shown, so no earlier table
  // appears.
  ResetWindow(b);
  TableSet.CurrentDataFile.clear();
  drawFrames();
  b.window->show();
  b.window->activateWindow();
  // The warning comes after show(), so its parent window is already on screen.
  WarnAboutMissingFolders(b.window, {b.elementFiles, b.compoundFiles});
}

bool LoadChosenTable(const WindowBindings& b, const QString& nothingChosen,
                     const std::function<bool(LoadError*)>& load) {
  if (TableSet.CurrentDataFile.isEmpty()) {
    ShowWarning(b.window, nothingChosen);
    return false;
  }
  // The table is read first: a file that cannot be used leaves the window as it was.
  LoadError error;
  if (!load(&error)) {
    ShowWarning(b.window, error.message());
    return false;
  }
  return true;
}

void BeginTableDisplay(const WindowBindings& b) {
  for (QWidget* button : b.tableButtons) button->setEnabled(true);
  EmptyValueBoxes(b);
  b.rows->clear();
}

void EndTableDisplay(const WindowBindings& b) {
  // The file lists stay disabled until ResetWindow enables them, so the loaded table and the
  // chosen file cannot drift apart.
  b.elementFiles->setEnabled(false);
  b.compoundFiles->setEnabled(false);
  TableSet.chartFlags[b.chartFlag] = 1;
}
