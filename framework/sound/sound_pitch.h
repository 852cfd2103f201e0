// Semitones to a voice's frequency ratio, linear in semitones and bounded
// to one octave either way: 2.0 at +12 or more, 0.5 at -12 or less.
#pragma once

float semitonesToRatio(float semitones);
