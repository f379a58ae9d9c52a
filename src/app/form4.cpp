/*
 * Builds the glossary window, which defines four quantities in fixed text. The window is set up as
 * a static window, and each term is a blue label. Below each term, the definition runs in black
 * labels, one label per printed row, indented further than the term. Close, or Escape through the
 * same button, only hides the window.
 */
#include "app/form4.h"

#include "app/static_window.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/geometry.h"

Form4::Form4(QWidget* parent) : QWidget(parent) {
  SetUpStaticWindow(this, QStringLiteral("   Meaning of the term"), 11325, 6330);

  // Terms and definitions share font and size and differ only in colour, so one style each serves
  // every row below.
  const LabelStyle term{kTimes, 15.75, kBlue};
  const LabelStyle text{kTimes, 15.75, kBlack};
  Label1 = MakeLabel(this, QStringLiteral("meaning of the term"), 360, 240, 3255, 465,
                     LabelStyle{kTimes, 20.25, kBlack});
  Label13 = MakeLabel(this, QStringLiteral("(cited from ICRU 37)"), 3960, 360, 2715, 345, text);
  Label4 = MakeLabel(this, QStringLiteral("collision stopping power"), 360, 840, 3090, 345, term);
  Label5 = MakeLabel(this,
                     QStringLiteral("the average energy loss per unit pathlength due to "
                                    "inelastic Coulomb collisions."),
                     720, 1200, 9840, 345, text);
  Label6 = MakeLabel(this, QStringLiteral("radiative stopping power"), 360, 1800, 3075, 345, term);
  Label7 = MakeLabel(this,
                     QStringLiteral("the average energy loss per init pathlength due to the "
                                    "emission of bremsstrahlung "),
                     720, 2160, 10065, 345, text);
  // This continues Label7's definition on the next row: y 2160 plus 360 gives 2520, the same row
  // step used for every two-row definition.
  Label8 = MakeLabel(
      this, QStringLiteral("in the field of the atomic nucleus and of the atomic electrons."), 720,
      2520, 7605, 345, text);
  Label2 = MakeLabel(this, QStringLiteral("csda range (continuous-slowing-down-approximation)"),
                     360, 3120, 6780, 345, term);
  Label9 = MakeLabel(this,
                     QStringLiteral("the average pathlength traveled by an electron as it slows "
                                    "down from an initial"),
                     720, 3480, 9630, 345, text);
  Label10 =
      MakeLabel(this, QStringLiteral("energy to a final energy."), 720, 3840, 2955, 345, text);
  Label3 = MakeLabel(this, QStringLiteral("radiation yield (bremsstrahlung efficiency)"), 360, 4440,
                     5265, 345, term);
  Label11 = MakeLabel(this,
                      QStringLiteral("the fraction of the initial energy of an electron that is "
                                     "converted to bremsstrahlung"),
                      720, 4800, 10125, 345, text);
  Label12 = MakeLabel(this, QStringLiteral("energy as the electron slows down to rest."), 720, 5160,
                      5160, 345, text);
  Command1 = MakeButton(this, QStringLiteral("Close"), 9840, 5520, 975, 495, 15.75);
  // Escape presses this button, so closing by keyboard also goes through Command1_Click.
  connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
  PressOnEscape(this, Command1);
}

// Hiding keeps the widget and its labels alive, so the window can be shown again without building
// it anew.
void Form4::Command1_Click() { hide(); }
