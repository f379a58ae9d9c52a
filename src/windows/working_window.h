#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "charts/chart_surface.h"
#include "data/loaders.h"
#include "data/vocabulary.h"
#include "ui/controls.h"
#include "ui/file_list_box.h"
#include "ui/list_box.h"

// What the two working windows share. Each window describes its own controls and constants
// in a WindowBindings: which value box and marker line show which value, with which chart
// offset and mask, and the plot area of its charts. Its handlers hand the common work to the
// functions below and keep only what is the window's own.

// ---- Building the controls both windows have ----

// A file list of the table files of `folder` (by their extension), at a twips position.
FileListBox* MakeFileList(QWidget* parent, TableFolder folder, int left, int top, int width,
                          int height, const QFont& font);
// The table list, at a twips position: one line a table row, in the fixed-pitch row font.
ListBox* MakeTableList(QWidget* parent, int left, int top, int width, int height);

// Where a chart lies (twips, outer size) and its coordinate system: the chart units of the
// left and top edges of its client area, and the client area's width and height in them.
struct ChartLayout {
  int left, top, width, height;
  float scaleLeft, scaleTop, scaleWidth, scaleHeight;
  double designPoints;  // font size of the design
};
// A chart laid out so, with the menu that saves it as an image (never over the tables of
// `dataFolder`).
ChartSurface* MakeChart(QWidget* parent, const ChartLayout& layout, const QString& dataFolder);

// Connects the controls every working window has, under the same names, to its handlers of
// the same names: File1, File2, Command1 (Exit), Command2 (OK), Command3 ("⇒"), Text3 (Click
// and Enter), Picture1 and Picture2.
template <typename Window>
void ConnectCommonHandlers(Window* w) {
  QObject::connect(w->File1, &FileListBox::fileClicked, w, &Window::File1_Click);
  QObject::connect(w->File2, &FileListBox::fileClicked, w, &Window::File2_Click);
  QObject::connect(w->Command1, &QPushButton::clicked, w, &Window::Command1_Click);
  QObject::connect(w->Command2, &QPushButton::clicked, w, &Window::Command2_Click);
  QObject::connect(w->Command3, &QPushButton::clicked, w, &Window::Command3_Click);
  QObject::connect(w->Text3, &TextBox::clicked, w, &Window::Text3_Click);
  QObject::connect(w->Text3, &QLineEdit::returnPressed, w, &Window::Text3_KeyPress);
  QObject::connect(w->Picture1, &ChartSurface::mouseMoved, w, &Window::Picture1_MouseMove);
  QObject::connect(w->Picture2, &ChartSurface::mouseMoved, w, &Window::Picture2_MouseMove);
}

// ---- The handlers' common work ----

// The values of one table row or one typed energy, in the order the window numbers them.
struct Reading {
  std::array<double, 6> values{};
  // Whether the values that the window shows only sometimes are there: the csda range and
  // the radiation yield (rows 17 and above), the ratio to air (compounds and mixtures).
  bool hasOptional = false;
};

// values[kEnergyValue] of every reading is the energy in MeV.
inline constexpr int kEnergyValue = 0;

// One value as a window shows it: in a value box through a mask, and by a marker line at
// ln(value) + offset in the units of the line's chart, or at the value itself on a linear
// axis. The energy's lines are vertical, all others horizontal.
struct ValueBinding {
  int value = kEnergyValue;    // index into Reading::values
  TextBox* box = nullptr;      // nullptr: shown by its marker line alone
  MarkerLine* line = nullptr;  // nullptr: shown in its box alone
  double offset = 0.0;
  bool linear = false;
  std::string_view mask = "0.000E+00";
  bool optional = false;  // shown only when the reading has its optional values
};

// What becomes of a value that a reading does not have.
enum class AbsentValue {
  NoData,     // its box says "no data" and its marker line is hidden
  Unchanged,  // its box and its marker line stay as they are
};

// The cursor readout of a window's charts: the pointer is in the plot area when
// 0 < x < plotRight and 0 < y < plotTop (in the units of the upper chart; the lower chart is
// tested alike), and rows are found by NearestRow with the energy offset and the last row.
struct ChartReadout {
  float plotRight = 0.0f, plotTop = 0.0f;
  double energyOffset = 0.0;
  int lastRow = 0;
};

// A working window's own controls and constants, by which the functions below serve either
// window.
struct WindowBindings {
  QWidget* window = nullptr;
  FileListBox* elementFiles = nullptr;   // File1
  FileListBox* compoundFiles = nullptr;  // File2
  ListBox* rows = nullptr;               // List1: row k of the table at index k - 1
  std::vector<TextBox*> textBoxes;       // all boxes the opening and Reset empty
  std::vector<QWidget*> tableButtons;    // "⇒" and the export button: enabled by OK
  int chartFlag = 0;                     // the window's element of TableSet.chartFlags
  std::vector<ValueBinding> values;      // in the order the boxes are emptied
  AbsentValue absent = AbsentValue::Unchanged;
  ChartReadout readout;
};

// How the boxes take their new texts.
enum class BoxUpdate {
  Always,       // a typed energy: every box is set
  WhenChanged,  // a table row: a box whose text is unchanged is left alone (no repaint)
};

// Places the marker lines and fills the value boxes for the reading, and shows the lines.
void ShowReading(const WindowBindings& b, const Reading& reading, BoxUpdate update);
// Hides every marker line of the window.
void HideMarkerLines(const WindowBindings& b);
// Empties the value boxes, in the order of the bindings.
void EmptyValueBoxes(const WindowBindings& b);
// "⇒": the value boxes emptied and the focus in the energy box, for a new energy.
void StartTyping(const WindowBindings& b);

// Enter in the energy box: an energy out of range gives the warning "This energy is out of
// range." and an empty energy box, and nothing else changes; otherwise the reading is shown.
void ShowTypedEnergy(const WindowBindings& b, bool inRange, const Reading& reading);

// A pointer movement over one of the window's charts, at (x, y) in its units. Nothing while
// the window's readout is off. Outside the plot area the chart gets the default pointer and
// every marker line is hidden; inside, the cross-hair, and the nearest table row is chosen in
// the table list, which runs the row display (also for the row already chosen).
void ReadOffChart(const WindowBindings& b, ChartSurface& chart, float x, float y);

// The file lists re-read and enabled, the table list and every box emptied, the table
// buttons disabled and the cursor readout off (Reset, and the start of the opening).
void ResetWindow(const WindowBindings& b);
// Opening from the start window: ResetWindow, no file chosen, the empty frames drawn by
// `drawFrames`, the window shown and brought forward, and a warning naming a missing folder.
void OpenWorkingWindow(const WindowBindings& b, const std::function<void()>& drawFrames);

// The first step of OK: with no file chosen the warning `nothingChosen`; otherwise `load`,
// whose failure is named in a warning. True when the table was loaded; otherwise nothing
// has changed.
bool LoadChosenTable(const WindowBindings& b, const QString& nothingChosen,
                     const std::function<bool(LoadError*)>& load);
// OK once the table is loaded: the table buttons enabled, the value boxes and the table list
// emptied.
void BeginTableDisplay(const WindowBindings& b);
// The last steps of OK: the file lists locked until Reset, the cursor readout on.
void EndTableDisplay(const WindowBindings& b);
