// The breadth-first searches of a generated floor: the node every cell has
// (the cell a search reached it from) and the fixed ring of 1,024 entries
// with one visited bit per cell that every search of the floor runs on.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

// One node per cell: the node a breadth-first search reached it from. A
// queued entry has the same form, linked to the node of its parent cell.
struct MazeNode {
    // With a list: the steps from `from` along the links until this node,
    // each node passed appended (from first, this node not); 0 when the
    // chain ends or repeats first. Without one: the Manhattan distance
    // between the two nodes. A byte, as the searches keep it.
    std::uint8_t pathLength(const MazeNode* from, Zizuz::PArray<MazeNode*>* list) const;
    // The same walk without collecting: the steps from `from`, 0 when the
    // chain ends or repeats first.
    std::uint32_t stepsFrom(const MazeNode* from) const;

    std::uint8_t row = 0;
    std::uint8_t column = 0;
    // The re-entry flag and orientation of a queued entry.
    std::uint16_t state = 0;
    MazeNode* parent = nullptr;
};

class MazeQueue {
public:
    static constexpr std::uint32_t kSlots = 1024;
    static constexpr std::uint32_t kVisitedWords = 33;

    // Empty, every visited bit clear; counts the searches begun.
    void reset();
    // Queues a copy of the node and marks its cell visited; a full ring
    // ("ippai") keeps the mark but drops the entry. False when dropped.
    bool push(const MazeNode& node) {
        if (node.row < 32 && node.column < kVisitedWords) {
            visited[node.column] |= 1u << node.row;
        }
        if ((tail + 1) % kSlots == head) {
            refuse();
            return false;
        }
        entries[tail] = node;
        tail = (tail + 1) % kSlots;
        return true;
    }
    // The oldest entry; valid until the ring overwrites its slot. Only
    // called on a queue that is not empty.
    MazeNode* pop() {
        MazeNode* entry = &entries[head];
        head = (head + 1) % kSlots;
        return entry;
    }
    std::uint32_t size() const { return tail >= head ? tail - head : tail + kSlots - head; }
    bool empty() const { return head == tail; }
    // Cells outside the bit map count as visited, so no search enters them.
    bool isVisited(std::uint32_t row, std::uint32_t column) const {
        return row >= 32 || column >= kVisitedWords || (visited[column] & 1u << row) != 0;
    }
    void clearVisited(std::uint32_t row, std::uint32_t column);
    // The queued entries, newest first.
    void pending(Zizuz::PArray<MazeNode*>& out);
    // A search filter: false for the entry's parent cell and for a cell that
    // already waits in the queue as a first entry (its state 0).
    static bool isNewTarget(const MazeNode& entry, const MazeQueue& queue, std::uint32_t row,
                            std::uint32_t column);

    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    // Bit column x 32 + row.
    std::uint32_t visited[kVisitedWords] = {};
    MazeNode entries[kSlots];
    // The searches run on this queue.
    std::uint64_t resets = 0;

private:
    // The log line of a full ring.
    static void refuse();
};

// Which neighbours a search step may enter besides the open sides.
using MazeQueueFilter = bool (*)(const MazeNode& entry, const MazeQueue& queue, std::uint32_t row,
                                  std::uint32_t column);
