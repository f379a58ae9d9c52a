/*
 * Builds the static data-reference window as a fixed white window with a title and close button,
 * citation lines as labels, red bullet circles beside three entries, and a Close button.
 * SetUpStaticWindow does the shared window setup, and all positions and sizes are given in twips.
 */
#include "app/form3.h"

#include <QPainter>

#include "app/version.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/geometry.h"

// Fills an antialiased ellipse in the whole widget rect with no outline, so the bullet's size is
// whatever PlaceTwips gives the widget.
void Bullet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour_);
  p.drawEllipse(rect());
}

void SetUpStaticWindow(QWidget* w, const QString& caption, int width, int height) {
  // CustomizeWindowHint drops the default decorations, so only the title bar and close button
  // listed here remain, with no minimise or maximise.
  w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint);
  w->setWindowTitle(caption);
  SetClientTwips(w, width, height);
  // The palette's Window colour is painted only because autoFillBackground is switched on below.
  QPalette p = w->palette();
  p.setColor(QPalette::Window, kWhite);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

Form3::Form3(QWidget* parent) : QWidget(parent) {
  SetUpStaticWindow(this, QStringLiteral("    Data reference"), 10980, 4605);
  const LabelStyle heading{kTimes, 18, kBlack};
  const LabelStyle text{kTimes, 15.75, kBlack};
  Label1 = MakeLabel(this, QStringLiteral("Reference"), 600, 240, 1485, 405, heading);
  Shape1 = new Bullet(this, kRed);
  // The 135-twip bullet is centred on its 345-twip text line: the label spans 720–1065 (centre
  // 892.5), and the bullet spans 840–975 (centre 907.5).
  PlaceTwips(Shape1, 600, 840, 135, 135);
  Label3 = MakeLabel(
      this,
      QStringLiteral("Stopping-power and range tables for electrons, protons, and Helium ions."),
      840, 720, 9075, 345, text);
  Label4 = MakeLabel(this, QStringLiteral("M. J. Berger, J. S. Coursey, M. A. Zucker and J. Chang"),
                     840, 1080, 5100, 345, text);
  Label5 =
      MakeLabel(this, QStringLiteral("NIST standard reference database 124, NISTIR 4999, (2017)."),
                840, 1440, 7620, 345, text);
  Shape2 = new Bullet(this, kRed);
  PlaceTwips(Shape2, 600, 2100, 135, 135);
  Label6 = MakeLabel(this,
                     QStringLiteral("ICRU Report 37 : Stopping powers for electrons and "
                                    "positrons.. ICRU, (1984)."),
                     840, 2040, 9840, 345, text);
  Shape3 = new Bullet(this, kRed);
  PlaceTwips(Shape3, 600, 2805, 135, 135);
  // The version number is substituted into %1 at construction.
  Label2 = MakeLabel(
      this, QStringLiteral("Vestrel %1: the tables are computed by its own").arg(kVestrelVersion),
      840, 2760, 7950, 345, text);
  Label9 =
      MakeLabel(this, QStringLiteral("generator from the evaluated data of the database above."),
                840, 3120, 7230, 345, text);
  Label10 = MakeLabel(this, QStringLiteral("The Vestrel developers."), 840, 3480, 5640, 345, text);
  Label11 =
      MakeLabel(this, QStringLiteral("Not published in a journal."), 840, 3840, 5760, 345, text);
  Command1 = MakeButton(this, QStringLiteral("Close"), 9120, 3720, 1335, 495, 15.75);
  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
  // Escape triggers Close as well.
  PressOnEscape(this, Command1);
}

// Only hides the window, so the same object and its labels stay alive to be shown again.
void Form3::Command1_Click() { hide(); }
