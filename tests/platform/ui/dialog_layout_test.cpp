// The grow-to-fit layout on small fixtures of a dialog's rows, columns and
// group boxes (pixel places, as the dialog layer hands them over).
#include "platform/ui/dialog_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::Ui::LayoutBox;
using Platform::Ui::layOutToFit;

LayoutBox box(int x, int y, int width, int height, int needed = 0) {
    LayoutBox made;
    made.x = x;
    made.y = y;
    made.width = width;
    made.height = height;
    made.needed = needed;
    return made;
}

LayoutBox group(int x, int y, int width, int height) {
    LayoutBox made = box(x, y, width, height);
    made.group = true;
    return made;
}

TEST(DialogLayout, TextsThatFitKeepTheTemplatesPlaces) {
    std::vector<LayoutBox> boxes = {group(10, 10, 200, 100), box(20, 30, 60, 12, 50), box(90, 30, 100, 12, 100)};
    EXPECT_EQ(layOutToFit(boxes, 230), 230);
    for (const LayoutBox& laid : boxes) {
        EXPECT_EQ(laid.laidX, laid.x);
        EXPECT_EQ(laid.laidWidth, laid.width);
    }
}

// A label, the list right of it and a check box under both, in a group box
// beside another group box; the label's text needs 30 more.
TEST(DialogLayout, AGrownControlMovesItsRowAndWidensItsGroupAndTheDialog) {
    std::vector<LayoutBox> boxes = {
        group(10, 10, 200, 100),    // 0
        box(20, 30, 60, 12, 90),    // 1: the label
        box(90, 30, 110, 12, 80),   // 2: the list right of it
        box(20, 60, 100, 12, 40),   // 3: below, in other rows
        group(220, 10, 100, 100),   // 4: the group beside
        box(230, 30, 80, 12, 60),   // 5: inside it
        group(10, 120, 310, 40),    // 6: below both groups
    };
    const int width = layOutToFit(boxes, 330);
    EXPECT_EQ(boxes[1].laidWidth, 90);
    EXPECT_EQ(boxes[2].laidX, 120) << "moved over by the label's growth";
    EXPECT_EQ(boxes[3].laidX, 20) << "not in the label's rows";
    EXPECT_EQ(boxes[0].laidWidth, 230) << "holds the moved list with the template's margin of 10";
    EXPECT_EQ(boxes[4].laidX, 250);
    EXPECT_EQ(boxes[5].laidX, 260);
    EXPECT_EQ(boxes[6].laidX, 10);
    EXPECT_EQ(boxes[6].laidWidth, 310) << "below the grown rows";
    EXPECT_EQ(width, 360) << "the right margin of 10 kept";
}

TEST(DialogLayout, AColumnGrowsAsOneAndHiddenBoxesPushNothing) {
    std::vector<LayoutBox> boxes = {
        box(10, 10, 80, 12, 120),   // 0: the longest text of the column
        box(10, 30, 80, 12, 50),    // 1: same column
        box(10, 50, 80, 12, 300),   // 2: same column, hidden
        box(100, 30, 50, 12, 50),   // 3: right of box 1
        box(100, 50, 60, 12, 50),   // 4: right of the hidden box (a column of its own)
    };
    boxes[2].shown = false;
    layOutToFit(boxes, 180);
    EXPECT_EQ(boxes[0].laidWidth, 120);
    EXPECT_EQ(boxes[1].laidWidth, 120);
    EXPECT_EQ(boxes[2].laidWidth, 120) << "a hidden box lines up with its column";
    EXPECT_EQ(boxes[3].laidX, 140);
    EXPECT_EQ(boxes[4].laidX, 100) << "what the hidden box would need moves nothing";
}

// Two group boxes of one column (one above the other) stay aligned when only
// the upper one's content grows, and so does their content.
TEST(DialogLayout, GroupBoxesOfAColumnKeepTheirEdgesInLine) {
    std::vector<LayoutBox> boxes = {
        group(10, 10, 100, 50),   // 0: left column, upper
        box(20, 20, 80, 12, 140), // 1: grows by 60
        group(10, 70, 100, 50),   // 2: left column, lower
        box(20, 80, 80, 12, 40),
        group(120, 10, 100, 50),  // 4: right column, upper
        group(120, 70, 100, 50),  // 5: right column, lower
        box(130, 80, 80, 12, 40), // 6: inside the lower right group
    };
    layOutToFit(boxes, 230);
    EXPECT_EQ(boxes[0].laidWidth, 160);
    EXPECT_EQ(boxes[2].laidWidth, 160) << "the lower group of the column widens with the upper one";
    EXPECT_EQ(boxes[4].laidX, 180);
    EXPECT_EQ(boxes[5].laidX, 180) << "the right column moves as one";
    EXPECT_EQ(boxes[6].laidX, 190) << "and its content with it";
}

}  // namespace
