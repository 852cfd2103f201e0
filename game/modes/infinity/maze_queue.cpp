// The search ring and its visited bits, and the path measures over node links.
#include "game/modes/infinity/maze_queue.h"

#include "framework/core/text_helpers.h"

namespace {

// More links than a grid of 255 x 255 has nodes: the chain repeats.
constexpr std::uint32_t kLongestChain = 65536;

// The column picks the word and the row the bit: row 5, column 3 gives word 3 and bit 32. Outside
// the range, word and bit are left unset.
bool visitedBit(std::uint32_t row, std::uint32_t column, std::uint32_t& word, std::uint32_t& bit) {
    if (row >= 32 || column >= MazeQueue::kVisitedWords) {
        return false;
    }
    word = column;
    bit = 1u << row;
    return true;
}

}  // namespace

// Follows parent links from the given node until it meets this one. The result 0 means either the
// same node or no link between them.
std::uint32_t MazeNode::stepsFrom(const MazeNode* from) const {
    std::uint32_t steps = 0;
    for (const MazeNode* node = from; node != nullptr; node = node->parent) {
        if (node == this) {
            return steps;
        }
        if (++steps > kLongestChain) {
            return 0;
        }
    }
    return 0;
}

// Without a list this is the grid distance: 3 rows and 4 columns apart give 7, whatever the
// parents. With a list it follows parents and collects the nodes from the start up to, but not
// including, this one; failure leaves the list empty.
std::uint8_t MazeNode::pathLength(const MazeNode* from, Zizuz::PArray<MazeNode*>* list) const {
    if (list == nullptr) {
        if (from == nullptr) {
            return 0;
        }
        const std::int32_t rows = static_cast<std::int32_t>(row) - from->row;
        const std::int32_t columns = static_cast<std::int32_t>(column) - from->column;
        return static_cast<std::uint8_t>((rows < 0 ? -rows : rows) + (columns < 0 ? -columns : columns));
    }
    list->reset();
    std::uint32_t steps = 0;
    for (MazeNode* node = const_cast<MazeNode*>(from); node != nullptr; node = node->parent) {
        if (node == this) {
            return static_cast<std::uint8_t>(steps);
        }
        if (++steps > kLongestChain) {
            break;
        }
        (void)list->pushBack(node);
    }
    list->reset();
    return 0;
}

void MazeQueue::reset() {
    // Slots outside head..tail are never read, so they keep their bytes.
    head = tail = 0;
    for (std::uint32_t& word : visited) {
        word = 0;
    }
    ++resets;
}

void MazeQueue::refuse() { frameworkLog(1, "ippai\n"); }

// Cells outside the bit field are ignored.
void MazeQueue::clearVisited(std::uint32_t row, std::uint32_t column) {
    std::uint32_t word = 0, bit = 0;
    if (visitedBit(row, column, word, bit)) {
        visited[word] &= ~bit;
    }
}

void MazeQueue::pending(Zizuz::PArray<MazeNode*>& out) {
    out.reset();
    for (std::uint32_t at = tail; at != head;) {
        // Adding kSlots - 1 steps back without going below zero, so the newest entry comes first.
        // The list points into the ring's own slots.
        at = (at + kSlots - 1) % kSlots;
        (void)out.pushBack(&entries[at]);
    }
}

// Refuses a step straight back to the parent, or to a cell already waiting with state 0. Visited
// bits are not consulted.
bool MazeQueue::isNewTarget(const MazeNode& entry, const MazeQueue& queue, std::uint32_t row,
                                  std::uint32_t column) {
    if (entry.parent != nullptr && entry.parent->row == row && entry.parent->column == column) {
        return false;
    }
    for (std::uint32_t at = queue.head; at != queue.tail; at = (at + 1) % kSlots) {
        const MazeNode& waiting = queue.entries[at];
        if (waiting.row == row && waiting.column == column && waiting.state == 0) {
            return false;
        }
    }
    return true;
}
