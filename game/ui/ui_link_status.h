// The link panels of the camp menu: one character in the middle over a
// glowing ring with up to 11 others per page around it, each joined to the
// centre by a band whose look shows the link level, with its plate, face,
// experience bar and level; and the list of a character's seven link-level
// abilities, the locked ones greyed.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/ui/ui_item.h"

class UIItem_CampCharImage;
class UIItem_Frame;
class UIItem_Sprite;
class UIItem_Sprite2;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_LinkStatusFace : public UIItem {
public:
    static constexpr std::int32_t kTopLevel = 7;

    static UIItem_LinkStatusFace* create(UIItem* parent, Zizuz::PRendering::PTexture2D* textureA,
                                         Zizuz::PRendering::PTexture2D* textureB);
    // The experience bar's fill for a level and experience: the share of
    // the way from its threshold to the next, full at the top level.
    static float barFraction(std::int32_t level, std::uint32_t exp);
    void render() override;

    Zizuz::PRendering::PTexture2D* textureA = nullptr;
    Zizuz::PRendering::PTexture2D* textureB = nullptr;
    std::int16_t centreId = -1;
    std::int16_t charId = -1;
    // The face's place on its page; -1 not on the page.
    std::int16_t order = -1;
    // 1 for a face right of the screen's centre: its band is mirrored.
    std::int16_t flipBand = 0;
    // Where the band starts, in the panel's space (the parent's).
    float bandEnd[2] = {};
};

class UIItem_LinkStatus : public UIItem {
public:
    static constexpr std::uint32_t kSlots = 11;
    static constexpr std::uint32_t kMaxPages = 7;
    static constexpr std::uint32_t kPageCapacity = 16;
    // The standing picture's place and scale (the single-precision values
    // 0x43B9B6DC and 0x3F15F15F).
    static constexpr float kPictureX = 371.42859f;
    static constexpr float kPictureScale = 0.58571428f;
    static constexpr float kFlyInTime = 0.25f;

    ~UIItem_LinkStatus() override;
    static UIItem_LinkStatus* create(UIItem* parent, Zizuz::PRendering::PTexture2D* textureA,
                                     Zizuz::PRendering::PTexture2D* textureB);
    // The members of a page in display order (at most 16 kept).
    void setPageMembers(std::uint32_t pageIndex, const std::uint16_t* ids, std::uint32_t count);
    // The pages from the link data: every character of the character table
    // in display order goes to the page that lists it.
    void buildPages();
    // The pages rebuilt, the character in the middle, the current page laid
    // out again.
    void setCharacter(std::int16_t id);
    // Lays out the faces of a page round the middle character; a page with
    // no other character or more than eleven is logged and changes nothing
    // (false).
    bool setPage(std::int32_t pageIndex);
    bool nextPage();
    // The standing picture of the middle character; null clears it.
    void setCharImage(Zizuz::PRendering::PTexture2D* texture);
    // Face k's place and the start of its band for a page of n faces (1 to
    // 11), in the panel's space.
    static void faceLayout(std::uint32_t n, std::uint32_t k, float face[2], float lineStart[2]);

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* textureA = nullptr;
    Zizuz::PRendering::PTexture2D* textureB = nullptr;
    std::int16_t centreId = -1;
    float pulse = 0.0f;
    UIItem_LinkStatusFace* faces[kSlots] = {};
    // The faces in use, in display order: updated and drawn in this order.
    Zizuz::PArray<UIItem*> pageItems;
    UIItem_LinkStatusFace* mirrorFaces[kSlots] = {};
    Zizuz::PArray<UIItem*> updateItems;
    UIItem_Sprite2* ringSprite = nullptr;
    UIItem_CampCharImage* picture = nullptr;
    std::int16_t pageCount = 0;
    std::int16_t page = 0;
    struct PageMembers {
        std::uint16_t ids[kPageCapacity] = {};
        std::uint32_t count = 0;
    };
    PageMembers pages[kMaxPages];

private:
    void countPages();
    void drawPageIndicator();
};

class UIItem_LinkAbility : public UIItem {
public:
    static constexpr std::int32_t kRows = 7;

    ~UIItem_LinkAbility() override;
    static UIItem_LinkAbility* create(UIItem* parent, Zizuz::PRendering::PTexture2D* textureA,
                                      Zizuz::PRendering::PTexture2D* textureB);
    // The character, with the levels whose abilities are listed: its
    // highest link level with anyone, at least 1; the row cursor to the
    // first row. 0.
    std::int32_t setCharacter(std::int16_t id);
    Vector2 getCursorPosition() const override;
    void cursorDown();
    void cursorUp();
    void cursorFirst();
    void cursorLast();
    void renderInfo();

    bool update(float dt) override;
    void render() override;

    UIItem_Frame* frame = nullptr;
    UIItem_Sprite* rowLines[kRows] = {};
    Zizuz::PRendering::PTexture2D* portrait = nullptr;
    Zizuz::PRendering::PTexture2D* textureA = nullptr;
    Zizuz::PRendering::PTexture2D* textureB = nullptr;
    std::int16_t m_charid = -1;
    std::int16_t m_linkMaxLv = 1;
    std::int16_t selectedRow = -1;

protected:
    // The seven rows at (x, y): plates white up to the reached level and
    // grey past it, the level labels at labelX, the ability names at nameX
    // for the rows below m_linkMaxLv. Unless quiet, missing rows are logged.
    void drawRows(float x, float y, std::int32_t reached, float labelX, float nameX, bool quiet);
    // The frame from "I_LINKMENU" and the seven row lines at (lineX, 66 +
    // 32 row); owner names the class in the missing-texture warning.
    void buildPanel(Zizuz::PRendering::PTexture2D* textureA, Zizuz::PRendering::PTexture2D* textureB,
                    const char* owner, float lineX);
    // The portrait 512 x 256 at (x, y) when there is one and a character.
    void drawPortrait(float x, float y);
};
