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
    std::int16_t spare = 0;
    std::int16_t flipBand = 0;
    float bandEnd[2] = {};
};

class UIItem_LinkStatus : public UIItem {
public:
    static constexpr std::uint32_t kSlots = 11;
    static constexpr std::uint32_t kMaxPages = 8;
    static constexpr std::uint32_t kPageCapacity = 16;
    // Where the bands meet, in the panel: the centre character's feet.
    static constexpr float kCentreX = 960.0f;
    static constexpr float kCentreY = 600.0f;

    ~UIItem_LinkStatus() override;
    static UIItem_LinkStatus* create(UIItem* parent, Zizuz::PRendering::PTexture2D* textureA,
                                     Zizuz::PRendering::PTexture2D* textureB);
    // The members of a page (at most 16 kept; a page lays out 1 to 11).
    void setPageMembers(std::uint32_t pageIndex, const std::uint16_t* ids, std::uint32_t count);
    // The centre character and the link data's camp pages that hold
    // someone, without the centre; then page 0.
    void loadCampPages(std::int16_t centre);
    // Lays out the faces of a page; false when its count has no
    // arrangement (logged) or the page does not exist.
    bool setPage(std::int32_t pageIndex);
    bool nextPage();
    // The place of face n of a page of count faces (count 1 to 11).
    static void facePlace(std::uint32_t count, std::uint32_t n, float* x, float* y);

    bool update(float dt) override;
    void render() override;

    Zizuz::PRendering::PTexture2D* textureA = nullptr;
    Zizuz::PRendering::PTexture2D* textureB = nullptr;
    std::int16_t centreId = -1;
    float pulse = 0.0f;
    UIItem_LinkStatusFace* faces[kSlots] = {};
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
    void drawPageIndicator();
};

class UIItem_LinkAbility : public UIItem {
public:
    static constexpr std::int32_t kRows = 7;

    ~UIItem_LinkAbility() override;
    static UIItem_LinkAbility* create(UIItem* parent, Zizuz::PRendering::PTexture2D* textureA,
                                      Zizuz::PRendering::PTexture2D* textureB);
    // The character, with the levels whose abilities are listed: its
    // highest link level with anyone, at least 1.
    void setCharacter(std::int16_t id);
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
    // The ability rows and the level digits at (x, y), rows at y + 40 +
    // 32 row, shared with the tactics panel.
    void drawRows(float x, float y, float rowY, const char* owner);
    // The frame from "I_LINKMENU" and the seven row lines at (lineX, 66 +
    // 32 row); owner names the class in the missing-texture warning.
    void buildPanel(Zizuz::PRendering::PTexture2D* textureA, Zizuz::PRendering::PTexture2D* textureB,
                    const char* owner, float lineX);
    // The portrait 512 x 256 at (x, y) when there is one and a character.
    void drawPortrait(float x, float y);
};
