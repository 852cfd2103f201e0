// The notebook's character lists that choose who cooks and who fishes: a
// list widget with its texture and the notebook's data, filled from the
// system script's flag hooks and the cooking table.
#pragma once

#include <cstdint>

class UIItem_List;

namespace Zizuz::PRendering {
class PTexture2D;
}

class NoteCharList {
public:
    static constexpr std::uint32_t kCanCook = 0x200;
    static constexpr std::uint32_t kCanFish = 0x2;
    static constexpr std::uint16_t kEmptyRow = 0xFFFF;

    // Runs "FC_SetCookCharFlag", then lists every character of the cooking
    // table's voice entries that may cook, once each, and opens the list.
    void fillCookChars();
    // Runs "FC_SetFishCharFlag", then lists the fixed fishing candidates
    // that may fish, padded with empty rows to six, and opens the list.
    void fillFishChars();
    UIItem_List* list = nullptr;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    void* noteData = nullptr;

private:
    // The list window's rows, size and place, opened with input.
    void openList(std::int16_t maxRows, float width, float x, float y);
};
