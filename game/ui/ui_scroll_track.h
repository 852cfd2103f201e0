// The lists' scroll bar on the common window sheet: a 24-texel track of
// two caps and a stretched middle, and a thumb of the same three pieces at
// its place along the track.
#pragma once

class UIItem;

namespace UIScrollTrack {

// In the list's world colour and added colour: the track from (x, y) down
// length, the thumb from thumbY with a middle piece of thumbMiddle.
void draw(const UIItem& list, float x, float y, float length, float thumbY, float thumbMiddle);

}  // namespace UIScrollTrack
