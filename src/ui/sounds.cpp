/*
 * Turns the program's sounds into tones and bells on the Io; all but PlayToneAlways first ask
 * SoundsEnabled.
 */
#include "ui/sounds.h"

namespace vel {

namespace {
constexpr double kSweepTicks = 0.05;

void Sweep(Ui& ui, int from, int to, int step) {
  // The upper end sounds only if a step meets it: 100 to 3000 by 150 plays 20 tones and stops at
  // 2950. The step must be positive.
  for (int hz = from; hz <= to; hz += step) ui.io->PlayTone(hz, kSweepTicks);
}
}  // namespace

bool SoundsEnabled(const Ui& ui) { return ui.soundSwitch == nullptr || *ui.soundSwitch != 'N'; }

void PlayToneAlways(Ui& ui, int hz, double ticks) { ui.io->PlayTone(hz, ticks); }

void PlayRisingSweep(Ui& ui) {
  if (SoundsEnabled(ui)) Sweep(ui, 100, 3000, 150);
}

void PlayAlarm(Ui& ui) {
  if (!SoundsEnabled(ui)) return;
  for (int step : {150, 250, 150, 150}) Sweep(ui, 100, 3000, step);
  ui.io->Bell();
}

void PlayChime(Ui& ui) {
  if (!SoundsEnabled(ui)) return;
  for (int hz : {1000, 2000, 3000}) ui.io->PlayTone(hz, 1);
}

void PlayClick(Ui& ui) {
  if (SoundsEnabled(ui)) ui.io->PlayTone(100, 1);
}

void PlayBeep(Ui& ui) {
  if (SoundsEnabled(ui)) ui.io->Bell();
}

}  // namespace vel
