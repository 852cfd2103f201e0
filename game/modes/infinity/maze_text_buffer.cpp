/*
 * Allocates and frees one fixed-size text block; create releases any earlier block first, so a
 * failed allocation leaves null text and zero sizes.
 */
#include "game/modes/infinity/maze_text_buffer.h"

#include "engine/core/memory_base.h"

void MazeTextBuffer::create() {
    release();
    text = static_cast<char*>(Zizuz::PMemoryBase::operator new[](kCapacity));
    if (text == nullptr) {
        return;
    }
    text[0] = '\0';
    capacity = kCapacity;
}

void MazeTextBuffer::release() {
    if (text != nullptr) {
        Zizuz::PMemoryBase::operator delete[](text);
    }
    text = nullptr;
    length = 0;
    capacity = 0;
}
