// Placing a dialog's controls so that every text shows whole: a template's
// places are the least each control gets; a control whose text needs more
// grows to the right, the controls of its column grow with it (so that
// columns stay straight), what stands to its right in the same rows moves
// over by as much, group boxes widen to hold what they enclose, and the
// dialog widens to hold them all. A group box also grows to show its own title.
#pragma once

#include <vector>

namespace Platform::Ui {

struct LayoutBox {
    // In: the template's place in pixels (a drop-down list with its closed
    // height), and the width its text needs (0 for none).
    int x = 0, y = 0, width = 0, height = 0;
    int needed = 0;
    bool group = false;  // a group box: encloses the boxes inside its place
    bool shown = true;   // hidden boxes follow the others and push nothing
    // Out: where the box goes and how wide it is.
    int laidX = 0, laidWidth = 0;
};

// Lays the boxes out and returns the client width: at least the template's,
// with the template's margin right of the rightmost box kept.
int layOutToFit(std::vector<LayoutBox>& boxes, int templateClientWidth);

}  // namespace Platform::Ui
