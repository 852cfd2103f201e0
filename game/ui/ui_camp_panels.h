// The small panels of the camp, shop and battle-result screens: the strip
// of a character's four attack-type levels, the row of supporter faces at
// the right screen edge, the framed two-column list of a character's arts,
// the name plate, and the two boxes behind the master-quartz result.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/ui/ui_item.h"

class UIItem_Frame;
class UIItem_Sprite;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_AttackLevelInfo : public UIItem {
public:
    ~UIItem_AttackLevelInfo() override;
    // The frame from "I_WINDOW1" sized to the strip; the icons come from
    // the sheet.
    static UIItem_AttackLevelInfo* create(UIItem* parent, Zizuz::PRendering::PTexture2D* sheet);
    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    UIItem_Frame* frame = nullptr;
    std::int16_t charId = -1;
};

class UIItem_SupportList : public UIItem {
public:
    static constexpr std::int32_t kShownMode = 1;
    static constexpr std::uint32_t kCapacity = 64;

    ~UIItem_SupportList() override;
    // At most kCapacity (more are cut with a log line).
    void setSupporters(const std::uint16_t* ids, std::uint32_t count);
    // The members again from the camp's member list: selection flags 36 for
    // the second list (listKind 1), 2 for the first.
    void refresh();
    // The row's left edge and face spacing for n supporters at alpha a.
    static float leftEdge(std::uint32_t count, float alpha);
    static float spacing(std::uint32_t count);
    void render() override;

    std::int32_t mode = 0;
    std::int32_t listKind = 0;
    Zizuz::PArray<std::uint16_t> supporters;
};

class UIItem_ArtsCatalog : public UIItem {
public:
    struct Art {
        std::uint16_t id = 0;
        // What an exchange of quartz would do to it: 0 nothing, 1 gained,
        // 2 lost, 3 granted by the new quartz and known already.
        std::int16_t state = 0;
    };
    static constexpr std::uint32_t kRows = 14;
    static constexpr std::uint32_t kShown = 28;
    // The arts of one item counted in an exchange.
    static constexpr std::uint32_t kItemArts = 6;
    static constexpr std::uint16_t kNoItem = 9999;

    ~UIItem_ArtsCatalog() override;
    static UIItem_ArtsCatalog* create(UIItem* parent, Zizuz::PRendering::PTexture2D* textureA,
                                      Zizuz::PRendering::PTexture2D* textureB);
    bool update(float dt) override;
    void render() override;

    // The character's known arts, unmarked; only for another character
    // below 64 unless forced.
    void setCharacter(std::int16_t chara, bool force);
    // Marks what exchanging the outgoing quartz for the incoming one would
    // change: arts the incoming one adds are appended; a preview of the
    // same two items again does nothing until the character is set anew.
    void previewEquip(std::uint16_t outgoing, std::uint16_t incoming);

    Zizuz::PRendering::PTexture2D* textureA = nullptr;
    Zizuz::PRendering::PTexture2D* textureB = nullptr;
    UIItem_Frame* frame = nullptr;
    std::int16_t charId = -1;
    Zizuz::PArray<Art> arts;
    std::uint16_t previewOut = kNoItem;
    std::uint16_t previewIn = kNoItem;
    std::uint8_t dirty = 0;

    // Two columns of fourteen: the entries with a magic row, their
    // markers, icons and names; nothing without a character (-1).
    void drawEntries();
};

class UIItem_CampCharName : public UIItem {
public:
    ~UIItem_CampCharName() override;
    // The plate sprite (384 x 80 from texels (832, 576) of the texture).
    void init(Zizuz::PRendering::PTexture2D* texture);

    Zizuz::PRendering::PTexture2D* texture = nullptr;
    UIItem_Sprite* plate = nullptr;
};

