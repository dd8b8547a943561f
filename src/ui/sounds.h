// The five sounds, each silent when the configuration's sound switch is "N".
// A terminal has no speaker: tones are recorded by the scripted backend and
// silent on a terminal; the plain beep and the alarm ring the terminal bell.
#pragma once
#include "ui/ui_state.h"

namespace vel {

bool SoundsEnabled(const Ui& ui);
// One tone, whatever the sound switch says (the pick list's end tones).
void PlayToneAlways(Ui& ui, int hz, double ticks);
void PlayRisingSweep(Ui& ui);
void PlayAlarm(Ui& ui);
void PlayChime(Ui& ui);
void PlayClick(Ui& ui);
void PlayBeep(Ui& ui);

}  // namespace vel
