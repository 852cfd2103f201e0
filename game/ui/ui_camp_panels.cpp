/*
 * Builds and draws four camp panels: attack-level icons, a row of supporter faces, a list of arts
 * and a name plate. The two framed panels get their frame in create, pass updates on to it and
 * draw it before their own content, which therefore lies on top. Drawing starts from the item's
 * world position and colours and stops early when the item or a parent is hidden. The character id
 * and the lists must be set beforehand, while levels and art rows are looked up again at each
 * draw. For the supporters, one alpha drives both the fade and the slide from the right edge.
 */
#include "game/ui/ui_camp_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_camp_queries.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

using Zizuz::PRendering::PTexture2D;

namespace {

bool isCampPanelHidden(const UIItem& item) {
    return isUIParentHidden(&item) || (item.getFlags() & UIItem::kHidden) != 0;
}

}  // namespace

// ---- Attack levels ----

UIItem_AttackLevelInfo::~UIItem_AttackLevelInfo() { delete frame; }

UIItem_AttackLevelInfo* UIItem_AttackLevelInfo::create(UIItem* parentItem, PTexture2D* sheetTexture) {
    UIItem_AttackLevelInfo* panel = new UIItem_AttackLevelInfo;
    if (panel == nullptr) {
        return nullptr;
    }
    panel->sheet = sheetTexture;
    // The panel owns this frame and deletes it in its destructor. A failed creation is tolerated:
    // update and render test for null, and the panel then shows its icons without a backdrop.
    panel->frame = UIItem_Frame::create(panel, 144, 144, 0, 0, 48, 48, 48, 48, 48, 48,
                                        UIServices::systemTexture(UIServices::kImageWindow1), true);
    if (panel->frame != nullptr) {
        panel->frame->addFlags(kParentAddColour);
        panel->frame->sizeTo(388, 86, 0.0f, 0);
    }
    panel->setParent(parentItem);
    return panel;
}

bool UIItem_AttackLevelInfo::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    return true;
}

void UIItem_AttackLevelInfo::render() {
    if (isCampPanelHidden(*this)) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    // The test must precede the lookup, because the cast to an unsigned 16-bit value would turn -1
    // into 65535.
    if (charId == -1) {
        return;
    }
    std::uint8_t levels[4] = {};
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr || !items->getStatusRow(static_cast<std::uint16_t>(charId), 2, levels)) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const Vector2 at = getWorldState().positionWithOffset();
    // A level above 5 takes no place: the next icon moves into it.
    std::uint32_t place = 0;
    for (std::uint8_t level : levels) {
        if (level > 5) {
            continue;
        }
        // Level 0 draws nothing but keeps its place, leaving a gap. Levels {2, 0, 7, 4} put icons
        // at places 0 and 2: the 0 holds place 1 and the 7 is passed over.
        if (level != 0) {
            // The icons run leftwards in the sheet, 48 texels apart: level 1 is at 1024, level 3
            // at 928 and level 5 at 832. Place 2 lands 226 units right of the panel.
            drawTexelQuad(sheet, at.getX() + 62.0f + 82.0f * static_cast<float>(place), at.getY() + 27.0f, 48.0f, 32.0f,
                     1072.0f - 48.0f * static_cast<float>(level), 656.0f, 48.0f, 32.0f, colour, add);
        }
        ++place;
    }
}

// ---- Supporters ----

UIItem_SupportList::~UIItem_SupportList() { (void)supporters.reset(); }

void UIItem_SupportList::refresh() {
    CharacterList members;
    getUICampQueries().buildMemberList(members, listKind != 0 ? 36u : 2u);
    setSupporters(members.m_ids, members.m_count);
}

void UIItem_SupportList::setSupporters(const std::uint16_t* ids, std::uint32_t count) {
    (void)supporters.reset();
    // Cutting the count, rather than refusing the call, keeps the first 64 ids.
    if (count > kCapacity) {
        Zizuz::logPrintf(1, "UIItem_SupportList::setSupporters count over [%u]\n", count);
        count = kCapacity;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        // A failed append ends the fill, and the supporters added so far stay listed.
        if (supporters.pushBack(ids[n]) != Zizuz::ZE_RESULT_NO_ERROR) {
            break;
        }
    }
}

float UIItem_SupportList::leftEdge(std::uint32_t count, float alpha) {
    // The row widens with its faces only within limits: one face gives 1678, held to 1650, two
    // give 1600, and three give 1522, held to 1570.
    const float b = std::clamp(1756.0f - 78.0f * static_cast<float>(count), 1570.0f, 1650.0f);
    // At alpha 1 the edge is b, at alpha 0 it is 1920, the right screen edge. Two faces at alpha
    // 0.5 start at 1760.
    return b + (1.0f - alpha) * (1920.0f - b);
}

float UIItem_SupportList::spacing(std::uint32_t count) {
    // An empty list returns the widest step and avoids dividing by zero.
    if (count == 0) {
        return 42.0f;
    }
    // Five faces give 39.6, floored to 39. Four or fewer are held to 42 and twelve or more to 18.
    return std::clamp(std::floor(198.0f / static_cast<float>(count)), 18.0f, 42.0f);
}

void UIItem_SupportList::render() {
    const std::uint32_t n = supporters.count();
    // The empty check also protects the unsigned n - 1 below, which would wrap round for an empty
    // list.
    if (isCampPanelHidden(*this) || n == 0 || mode != kShownMode) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const float y = getWorldState().positionWithOffset().getY();
    const float a = colour[3];
    const float b = leftEdge(n, a);
    const float s = spacing(n);
    const UICampQueries& camp = getUICampQueries();
    // The pen starts at the last face. The first twelve are a full step apart, later ones 6 units:
    // with 15 faces the step is 18, so the last stands at b + 198 + 18.
    float x = n <= 12 ? b + s * static_cast<float>(n - 1) : b + 11.0f * s + 6.0f * static_cast<float>(n - 12);
    // Going from last to first lets each face overlap the one on its right. The test comes before
    // the decrement, so the unsigned index ends cleanly after 0.
    for (std::uint32_t i = n; i-- > 0;) {
        const std::uint16_t id = supporters[i];
        // A refused supporter does not move the pen, so the faces before it close up to the right.
        // The row's edge and step still count it.
        if (!camp.acceptsSupporter(id)) {
            continue;
        }
        if (i < 12) {
            CampMenu::renderChrFace(static_cast<std::int16_t>(id), x, y + 38.0f, colour, add, 2, 0.75f, 0.75f, false,
                                    0);
            x -= s;
        } else {
            // Faces past the twelfth grow fainter by 0.14 each: at full alpha index 12 gets 0.86
            // and index 18 gets 0.02. Their tint is plain white, not the item's colour.
            const float faded[4] = {1.0f, 1.0f, 1.0f, a - 0.14f * static_cast<float>(i - 11)};
            CampMenu::renderChrFace(static_cast<std::int16_t>(id), x, y + 38.0f, faded, add, 2, 0.75f, 0.75f, false,
                                    0);
            x -= 6.0f;
        }
    }
    // The heading strip is drawn after the faces and so covers them where they meet.
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow4);
    UIDraw::threeSlice(sheet, b + 20.0f, y + 6.0f, 1920.0f - b, 48.0f, 1928.0f, 144.0f, 44.0f, 8.0f, 44.0f, colour,
                       add, 48.0f, 1.0f, 0);
    drawTexelQuad(sheet, b + 31.0f, y + 14.0f, 153.6f, 28.8f, 1312.0f, 752.0f, 256.0f, 48.0f, colour, add);
    // The number appears only once faces are packed at the narrow step. setSupporters stops at 64,
    // so it has two digits: 15 takes the cells at texels 368 and 432.
    if (n > 12) {
        char count[16];
        std::snprintf(count, sizeof count, "%2d", static_cast<int>(n));
        drawBitmapTextSimple(b + 208.0f, y + 18.0f, count, 352.0f, 884.0f, 16.0f, 20.0f, 14.0f, 0, sheet, colour, add);
        drawTexelQuad(sheet, b + 194.0f, y + 24.0f, 12.8f, 16.0f, 624.0f, 884.0f, 16.0f, 20.0f, colour, add);
        drawTexelQuad(sheet, b + 238.0f, y + 18.0f, 16.0f, 20.0f, 336.0f, 884.0f, 16.0f, 20.0f, colour, add);
    }
}

// ---- Arts catalogue ----

UIItem_ArtsCatalog::~UIItem_ArtsCatalog() {
    delete frame;
    (void)arts.reset();
}

UIItem_ArtsCatalog* UIItem_ArtsCatalog::create(UIItem* parentItem, PTexture2D* first, PTexture2D* second) {
    UIItem_ArtsCatalog* panel = new UIItem_ArtsCatalog;
    if (panel == nullptr) {
        return nullptr;
    }
    // Missing textures are only logged and the panel is still made; drawEntries takes its markers
    // from a system sheet instead of these two.
    if (first == nullptr || second == nullptr) {
        Zizuz::logPrintf(1, "UIItem_ArtsCatalog::create Texture not find\n");
    }
    panel->textureA = first;
    panel->textureB = second;
    panel->frame = UIItem_Frame::create(panel, 228, 172, 0, 0, 36, 36, 36, 36, 72, 72,
                                        UIServices::systemTexture(UIServices::kImageWindow1), false);
    if (panel->frame != nullptr) {
        panel->frame->addFlags(kParentAddColour);
        panel->frame->sizeTo(757, 450, 0.0f, 0);
    }
    // With -1 the panel shows just its frame until setCharacter supplies a character.
    panel->charId = -1;
    panel->setParent(parentItem);
    return panel;
}

bool UIItem_ArtsCatalog::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    return true;
}

void UIItem_ArtsCatalog::render() {
    // A wholly transparent panel skips the table lookups and text drawing too.
    if (isCampPanelHidden(*this) || getWorldAlpha(true) <= 0.0f) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    drawEntries();
}

void UIItem_ArtsCatalog::drawEntries() {
    if (charId == -1) {
        return;
    }
    const KX3App* app = getApp();
    const MagicTable* table = app != nullptr ? app->getTables().magic : nullptr;
    if (table == nullptr) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const Vector2 at = getWorldState().positionWithOffset();
    PTexture2D* marks = UIServices::systemTexture(UIServices::kImageWindow5);
    // Both tables are indexed by an art's state, so their order must follow Art::state: gained is
    // green, lost red, already known yellow. Row 0 of the markers is never read, since state 0
    // draws none.
    static constexpr float kMarkRows[4] = {0.0f, 760.0f, 784.0f, 736.0f};
    static constexpr float kTints[4][3] = {
        {1.0f, 1.0f, 1.0f}, {0.557f, 0.996f, 0.557f}, {0.976f, 0.514f, 0.514f}, {0.992f, 0.945f, 0.608f}};
    std::uint32_t shown = 0;
    // Two counters are needed: i walks the list, while shown counts only entries with a magic row,
    // so a skipped art leaves no gap and uses up none of the 28 places.
    for (std::uint32_t i = 0; i < arts.count() && shown < kShown; ++i) {
        const Art& art = arts[i];
        const MagicRow* row = table->find(art.id, 0, static_cast<std::uint16_t>(charId));
        if (row == nullptr) {
            continue;
        }
        // The list fills downwards first: the sixteenth entry (shown = 15) goes to column 1, row
        // 1, at 445 across and 52 down from the panel.
        const float x = at.getX() + 40.0f + 405.0f * static_cast<float>(shown / kRows);
        const float y = at.getY() + 18.0f + 34.0f * static_cast<float>(shown % kRows);
        ++shown;
        // A state outside 0 to 3 is drawn as unmarked, which keeps both table lookups in range.
        const std::int32_t state = art.state >= 0 && art.state <= 3 ? art.state : 0;
        if (state != 0) {
            drawTexelQuad(marks, x - 18.0f, y + 4.0f, 24.0f, 24.0f, 1184.0f, kMarkRows[state], 24.0f, 24.0f, colour, add);
        }
        float nameX = x;
        // A negative icon id means no icon, and the name then starts at x itself. Otherwise it
        // moves 39 units right to clear the icon.
        if (const std::int32_t icon = ItemManager::getMagicIconId(row); icon >= 0 && app != nullptr) {
            float iconColour[4] = {colour[0], colour[1], colour[2], colour[3]};
            (void)const_cast<KX3App*>(app)->drawIcon(icon, x, y, 48.0f, 48.0f, iconColour, 0.75f, add);
            nameX += 39.0f;
        }
        // The tint's own alpha stays 1 because the panel's alpha goes to the text call separately;
        // putting it in both would hand over the fade twice.
        const float tint[4] = {kTints[state][0] * colour[0], kTints[state][1] * colour[1], kTints[state][2] * colour[2],
                               1.0f};
        UIDraw::text(nameX, y, row->action.name.text(), packColourWord(tint), colour[3], 32.0f, 1.0f);
    }
}

// ---- Name plate ----

UIItem_CampCharName::~UIItem_CampCharName() { delete plate; }

void UIItem_CampCharName::init(PTexture2D* plateTexture) {
    texture = plateTexture;
    // Deleting the old plate first lets init be called again with another texture without leaking
    // the sprite.
    delete plate;
    // The source runs from (832, 576) to (1216, 656), exactly 384 x 80, so texels map one to one
    // onto the plate.
    plate = UIItem_Sprite::create(this, 0, 0, 384, 80, 832, 576, 1216, 656, 0, 0, plateTexture, 1.0f);
    if (plate != nullptr) {
        plate->addFlags(kParentAddColour);
    }
}

