// tmux's styles ("fg=black,bg=green,bold") as pens of adapter colours: the
// colours of the status line and of the pane borders a pop-up draws over.
#pragma once
#include <string_view>

#include "platform/resident/resident_capture.h"

namespace vel::resident {

// A tmux colour ("red", "brightblue", "colour123", "#ff8700"), as an adapter
// colour; -1 for "default", "terminal" and what is not a colour.
int TmuxColour(std::string_view name);

// Applies the words of a style, separated by blanks or commas, to pen.
// "default" and "none" go back to defaults; words that change no colour
// and no mode the adapter has (italics, ranges, alignments) are skipped.
void ApplyTmuxStyle(Pen& pen, std::string_view style, const Pen& defaults);

}  // namespace vel::resident
