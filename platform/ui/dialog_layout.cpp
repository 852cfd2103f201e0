// The grow-to-fit layout of dialog controls. Boxes are placed from left to
// right, a column (boxes of one kind with the same template left edge and
// width) at a time: each moves over by the most that a box left of it in the
// same rows, or the group box holding it, has moved or grown.
#include "platform/ui/dialog_layout.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace Platform::Ui {
namespace {

int right(const LayoutBox& box) { return box.x + box.width; }
int bottom(const LayoutBox& box) { return box.y + box.height; }

bool rowsOverlap(const LayoutBox& a, const LayoutBox& b) { return a.y < bottom(b) && b.y < bottom(a); }

bool encloses(const LayoutBox& group, const LayoutBox& box) {
    return group.group && &group != &box && box.x >= group.x && box.y >= group.y && right(box) <= right(group) &&
           bottom(box) <= bottom(group);
}

bool sameColumn(const LayoutBox& a, const LayoutBox& b) { return a.x == b.x && a.width == b.width && a.group == b.group; }

class Layout {
public:
    explicit Layout(std::vector<LayoutBox>& boxes)
        : m_boxes(boxes), m_grown(boxes.size()), m_groupWidth(boxes.size(), -1), m_done(boxes.size(), false) {}

    void run() {
        growColumns();
        std::vector<std::size_t> order(m_boxes.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Left to right; at one left edge group boxes before what they hold, columns together.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const LayoutBox& first = m_boxes[a];
            const LayoutBox& second = m_boxes[b];
            return std::make_tuple(first.x, !first.group, first.width) < std::make_tuple(second.x, !second.group, second.width);
        });
        for (std::size_t start = 0; start < order.size();) {
            std::size_t end = start + 1;
            while (end < order.size() && sameColumn(m_boxes[order[start]], m_boxes[order[end]])) {
                ++end;
            }
            placeColumn(order, start, end);
            start = end;
        }
        for (std::size_t i = 0; i < m_boxes.size(); ++i) {
            m_boxes[i].laidWidth = laidRight(i) - m_boxes[i].laidX;
        }
    }

    // Where the box's right edge ends up.
    int laidRight(std::size_t index) {
        const LayoutBox& box = m_boxes[index];
        if (!box.group) {
            return box.laidX + m_grown[index];
        }
        // A group box is as wide as the widest group box of its column needs
        // to be. Asked only once everything it holds is placed, so it is kept.
        if (m_groupWidth[index] < 0) {
            int width = 0;
            for (std::size_t other = 0; other < m_boxes.size(); ++other) {
                if (sameColumn(m_boxes[other], box) && m_done[other]) {
                    width = std::max(width, groupRight(other) - m_boxes[other].laidX);
                }
            }
            m_groupWidth[index] = width;
        }
        return box.laidX + m_groupWidth[index];
    }

private:
    // Controls are as wide as their text needs and as the widest text of their column.
    void growColumns() {
        for (std::size_t i = 0; i < m_boxes.size(); ++i) {
            const LayoutBox& box = m_boxes[i];
            m_grown[i] = box.group || !box.shown ? box.width : std::max(box.width, box.needed);
        }
        for (std::size_t i = 0; i < m_boxes.size(); ++i) {
            for (std::size_t j = 0; j < m_boxes.size(); ++j) {
                if (!m_boxes[i].group && m_boxes[j].shown && sameColumn(m_boxes[i], m_boxes[j])) {
                    m_grown[i] = std::max(m_grown[i], m_grown[j]);
                }
            }
        }
    }

    // The right edge a group box needs: its own, or that of what it holds with
    // the narrowest margin the template left between them.
    int groupRight(std::size_t index) {
        const LayoutBox& group = m_boxes[index];
        int margin = -1;
        for (const LayoutBox& box : m_boxes) {
            if (encloses(group, box)) {
                margin = margin < 0 ? right(group) - right(box) : std::min(margin, right(group) - right(box));
            }
        }
        int edge = group.laidX + std::max(group.width, group.shown ? group.needed : 0);
        for (std::size_t i = 0; i < m_boxes.size(); ++i) {
            if (m_boxes[i].shown && m_done[i] && encloses(group, m_boxes[i])) {
                edge = std::max(edge, laidRight(i) + std::max(margin, 0));
            }
        }
        return edge;
    }

    void placeColumn(const std::vector<std::size_t>& order, std::size_t start, std::size_t end) {
        int shift = 0;
        for (std::size_t k = start; k < end; ++k) {
            const LayoutBox& box = m_boxes[order[k]];
            for (std::size_t other = 0; other < m_boxes.size(); ++other) {
                const LayoutBox& before = m_boxes[other];
                if (!m_done[other]) {
                    continue;
                }
                if (encloses(before, box)) {
                    shift = std::max(shift, before.laidX - before.x);
                } else if (before.shown && right(before) <= box.x && rowsOverlap(before, box)) {
                    shift = std::max(shift, laidRight(other) - right(before));
                }
            }
        }
        for (std::size_t k = start; k < end; ++k) {
            m_boxes[order[k]].laidX = m_boxes[order[k]].x + shift;
            m_done[order[k]] = true;
        }
    }

    std::vector<LayoutBox>& m_boxes;
    std::vector<int> m_grown;
    std::vector<int> m_groupWidth;  // -1 until asked
    std::vector<bool> m_done;
};

}  // namespace

int layOutToFit(std::vector<LayoutBox>& boxes, int templateClientWidth) {
    Layout layout(boxes);
    layout.run();
    int templateRight = 0;
    int laidRight = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        templateRight = std::max(templateRight, right(boxes[i]));
        if (boxes[i].shown) {
            laidRight = std::max(laidRight, boxes[i].laidX + boxes[i].laidWidth);
        }
    }
    return std::max(templateClientWidth, laidRight + std::max(0, templateClientWidth - templateRight));
}

}  // namespace Platform::Ui
