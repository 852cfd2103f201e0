// A character's equipment board in the menu: the board model in a 3D model
// widget with its cover, the line and slot models of the character's board
// lines, a quartz model on each core and slot node and the cursor model on
// the selected one.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class ObjectUI;
class UIItem_3D;
struct TextureEntry;

class UIItem_Lumicore : public UIItem {
public:
    static constexpr std::uint32_t kSlots = 9;
    // Seven lines of up to seven slots.
    static constexpr std::uint32_t kMaxLines = 49;
    static constexpr std::uint32_t kBoardSlots = 7;
    static constexpr std::uint32_t kCoverMaterial = 10;
    static constexpr std::uint16_t kCoverCategory = 198;
    static constexpr const char* kBoardModel = "I_3D_TELLAR";
    static constexpr const char* kSealedModel = "I_3D_QUARTZ8";
    static constexpr const char* kCursorModel = "I_3D_CURSOR";

    UIItem_Lumicore() = default;
    ~UIItem_Lumicore() override;

    static UIItem_Lumicore* create(UIItem* parent);
    void createHolder();
    // The character shown; its board is built unless the character is -1
    // with item 9999.
    void setChr(std::int16_t character, std::uint16_t item);
    // The board model (once), its line and slot models, the quartz models,
    // the cover and the clip.
    void build();
    // The line models joining each line's slots from the centre and a slot
    // model on every board slot, with a new cursor model.
    void buildLinesAndSlots();
    // Each core and slot node's quartz model as the slot's level and quartz
    // say: none, the quartz's or master quartz's, or the sealed look.
    void refreshQuartzModels();
    // The cover texture of the item (9999: the one the character wears, else
    // its default) on the board's cover material; loaded once per cover.
    void setCover(std::uint16_t item);
    // The cursor model onto the slot's node (0-8).
    void setCursor(std::int16_t slot);
    // Keeps the clip name and plays it on the board.
    void setAnimation(const char* name);
    // The board's bust-shot target with the shared depth target, unless it
    // has one; release gives it back.
    void acquireRenderTarget();
    void releaseRenderTarget();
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
    void releasePieces();
    // Everything the board holds, the holder kept for the next board.
    void releaseModel();
    void destroyModel();
    std::uint32_t quartzCount() const { return quartzModelCount; }
    std::uint32_t lineCount() const { return lineModelCount; }

    void* getObject3D() override;
    bool update(float dt) override;
    void render3D() override;
    void render() override;

    UIItem_3D* holder = nullptr;
    ObjectUI* boardLines = nullptr;
    ObjectUI* lineModels[kMaxLines] = {};
    std::uint32_t lineModelCount = 0;
    ObjectUI* slotModels[kBoardSlots] = {};
    std::uint32_t slotModelCount = 0;
    ObjectUI* quartzModels[kSlots] = {};
    std::uint32_t quartzModelCount = 0;
    ObjectUI* cursorModel = nullptr;
    TextureEntry* coverTexture = nullptr;
    std::int16_t charId = -1;
    std::int16_t cursorSlot = 0;
    char animationName[32] = {};

private:
    // Takes a slot's quartz model off the board and lets its model go.
    void letGoQuartz(std::uint32_t slot);
};
