/*
 * Builds the start window: a generated background picture, a shadowed title and five buttons. The
 * first two buttons open the working windows and hide this one. The reference and Compare buttons
 * open their windows beside it. Exit, or closing the window, ends the program. The data folder
 * given at construction is passed on only to the restricted window.
 */
#include "app/form6.h"

#include <QCloseEvent>
#include <QPixmap>

#include "app/start_picture.h"
#include "compare/compare_window.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/geometry.h"
#include "ui/registry.h"
#include "windows/openers.h"

Form6::Form6(const QString& dataFolder, QWidget* parent)
    : QWidget(parent), dataFolder_(dataFolder) {
  setWindowTitle(QStringLiteral("  Vestrel   ( 2026 version )"));
  SetClientTwips(this, 14565, 8790);

  // The background is a plain label sized to the picture, created first so that every later child
  // lies above it.
  Background = new QLabel(this);
  const QImage picture = StartPicture();
  Background->setPixmap(QPixmap::fromImage(picture));
  Background->setGeometry(0, 0, picture.width(), picture.height());

  LabelStyle title{kTimes, 48, kRed};
  title.italic = true;
  // The red title is offset 30 twips left and up of the yellow one created after it, so the red
  // shows as a shadow behind the yellow.
  Label1 = MakeLabel(this, QStringLiteral("Vestrel"), 1650, 1530, 11520, 1095, title);
  title.colour = kYellow;
  Label2 = MakeLabel(this, QStringLiteral("Vestrel"), 1680, 1560, 11520, 1095, title);
  // Without a background of their own, both titles let the picture show through around their
  // letters.
  for (QLabel* label : {Label1, Label2}) label->setAttribute(Qt::WA_TranslucentBackground);

  Command1 = MakeButton(this, QStringLiteral("Mass stopping power"), 840, 4080, 3975, 855, 15.75);
  Command2 = MakeButton(this, QStringLiteral("Restricted mass collision stopping power"), 840, 5160,
                        3975, 855, 15.75);
  Command4 =
      MakeButton(this, QStringLiteral("Data sources, Reference"), 840, 6240, 3975, 615, 15.75);
  Command3 = MakeButton(this, QStringLiteral("Exit"), 840, 7200, 1200, 600, 15.75, kLightYellow,
                        QStringLiteral(" bye "));
  // Tab order runs Command1, Command2, Exit, the reference button, then Compare, whatever the
  // creation order.
  setTabOrder(Command1, Command2);
  setTabOrder(Command2, Command3);
  Command5 = MakeButton(this, QStringLiteral("Compare materials"), 5040, 4080, 3975, 855, 15.75);
  setTabOrder(Command3, Command4);
  setTabOrder(Command4, Command5);

  connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form6::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form6::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form6::Command5_Click);
}

void Form6::Command1_Click() {
  OpenForm1(this);
  // This window is hidden unconditionally, unlike Command2_Click.
  hide();
}

void Form6::Command2_Click() {
  // The start window stays visible when the restricted window fails to open.
  if (OpenForm7(this, dataFolder_)) hide();
}

void Form6::Command3_Click() { EndProgram(); }

void Form6::Command4_Click() { ShowInFront(Window(WindowId::Form3)); }

void Form6::Command5_Click() { OpenCompareWindow(this); }

// Closing from the title bar is accepted and then ends the program, exactly as Exit does.
void Form6::closeEvent(QCloseEvent* event) {
  event->accept();
  EndProgram();
}
