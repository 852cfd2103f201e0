// A character's equipment board in the menu: the board model in a 3D model
// widget, the quartz models set into its core and slot nodes and the line
// pieces between them, with the selected slot highlighted.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class ObjectUI;
class UIItem_3D;
struct TextureEntry;

class UIItem_Lumicore : public UIItem {
public:
    static constexpr std::uint32_t kSlots = 9;
    static constexpr std::uint32_t kMaxLines = 16;
    static constexpr const char* kBoardModel = "I_3D_TELLAR";
    static constexpr const char* kQuartzModel = "I_3D_QUARTZ8";

    UIItem_Lumicore() = default;
    ~UIItem_Lumicore() override;

    static UIItem_Lumicore* create(UIItem* parent);
    void createHolder();
    // Loads the character's board into the holder, a quartz model on each
    // core and slot node that holds a quartz and the line pieces of the
    // character's board lines; false when the board cannot be loaded.
    bool loadBoard(std::int16_t character);
    // The board node of a slot: "Core1", "Core2", then "slot1"-"slot7".
    static void slotNodeName(std::uint32_t slot, char* out, std::uint32_t size);
    // The line node joining two slots of a line (slot 0 the board's centre,
    // where every line starts): nodes 1-7 run from slots 2-8 to the centre,
    // 8-13 from a slot to the next; a pair the other way round gives the
    // node negated (its piece is turned round), a pair the board cannot join
    // 0. The piece's stretch along its length goes to scaleY.
    static std::int32_t connectionNode(std::int32_t from, std::int32_t to, float* scaleY);
    // The model a board slot shows: at an opened level the quartz's by its
    // element ("I_3D_QUARTZ%d", 10-15 as 9) or, on a core, the master
    // quartz's by its model number ("I_3D_MQUARTZ%02d"), none for an empty
    // slot (false); a closed slot the sealed look, the second core's half as
    // big again (scale).
    static bool quartzModelFor(std::uint32_t slot, std::uint16_t level, std::uint16_t quartz, std::uint8_t element,
                               std::uint16_t modelNumber, char* name, std::uint32_t size, float* scale);
    // The nodes of a line's pieces, walking its slots (-1 ends them) from the
    // centre; the count written (at most seven).
    static std::uint32_t lineNodes(const std::int16_t slots[7], std::int32_t nodes[7], float scales[7]);
    // Plays a named clip of the board.
    void playAnimation(const char* name);
    void selectSlot(std::int16_t slot);
    // The highlight a slot's quartz shows (1 for the selected core, 0.65 for
    // a selected slot, 0 otherwise).
    float slotHighlight(std::uint32_t slot) const;
    void releasePieces();
    // Everything the board holds, the holder kept for the next board.
    void releaseModel();
    void destroyModel();
    std::uint32_t quartzCount() const { return quartzObjects; }
    std::uint32_t lineCount() const { return linePieces; }

    void* getObject3D() override;
    bool update(float dt) override;
    void render3D() override;
    void render() override;

    UIItem_3D* holder = nullptr;
    ObjectUI* boardLines = nullptr;
    ObjectUI* lines[kMaxLines] = {};
    std::uint32_t linePieces = 0;
    ObjectUI* pieces[kMaxLines] = {};
    std::uint32_t pieceCount = 0;
    ObjectUI* quartz[kSlots] = {};
    std::uint32_t quartzObjects = 0;
    std::uint64_t spare[2] = {};
    TextureEntry* boardTexture = nullptr;
    std::int16_t charId = -1;
    std::int16_t selectedSlot = 0;
    char animationName[32] = {};
};
