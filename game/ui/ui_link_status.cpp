/*
 * Shows a character's links as faces laid round it, page by page, and its link abilities as a
 * list. UIItem_LinkStatus sorts the characters into pages from the link data; setPage hands one
 * page's members to a fixed pool of faces, and each face reads its own level and experience when
 * it draws. The character has to be chosen first: setPage and setCharImage work from centreId, and
 * the ability list draws no rows while m_charid is -1. Link data and tables are fetched through
 * the app at each use and may be absent.
 */
#include "game/ui/ui_link_status.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/field_menus.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_char_image.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

using Zizuz::PRendering::PTexture2D;

namespace {

// Null when there is no app or it has no link data; the callers test for it and then draw or list
// nothing, or fall back to level 1.
const LinkDataMgr* linkPanelData() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getLinkDataMgr() : nullptr;
}

// The clamp comes before the narrowing to 8 bits, where 256 would otherwise wrap to level 0.
// Without a table each threshold is 0, which barFraction meets as two equal thresholds.
std::int32_t linkLevelThreshold(std::int32_t level) {
    const KX3App* app = getApp();
    const LinkAbilityTable* table = app != nullptr ? app->getTables().linkAbility : nullptr;
    return table != nullptr ? table->getLevelExp(static_cast<std::uint8_t>(std::clamp(level, 0, 255))) : 0;
}

}  // namespace

// ---- One linked character ----

UIItem_LinkStatusFace* UIItem_LinkStatusFace::create(UIItem* parentItem, PTexture2D* first, PTexture2D* second) {
    UIItem_LinkStatusFace* face = new UIItem_LinkStatusFace;
    if (face == nullptr) {
        return nullptr;
    }
    face->textureA = first;
    face->textureB = second;
    // Missing textures are logged, but the face is still made and returned.
    if (first == nullptr || second == nullptr) {
        Zizuz::logPrintf(1, "UIItem_LinkStatusFace::create Texture not find\n");
    }
    face->setParent(parentItem);
    return face;
}

float UIItem_LinkStatusFace::barFraction(std::int32_t level, std::uint32_t exp) {
    if (level >= kTopLevel) {
        return 1.0f;
    }
    const std::int32_t low = linkLevelThreshold(level);
    const std::int32_t high = linkLevelThreshold(level + 1);
    // Equal thresholds would divide by zero below; the bar counts as full instead.
    if (high == low) {
        return 1.0f;
    }
    // Both values become float before the subtraction, so experience below the threshold gives a
    // negative share, clamped to 0, where unsigned arithmetic would wrap to a huge one. With
    // thresholds 100 and 300, an experience of 150 gives 50 / 200 = 0.25.
    const float f = (static_cast<float>(exp) - static_cast<float>(low)) / static_cast<float>(high - low);
    return std::clamp(f, 0.0f, 1.0f);
}

// Draws one link in the order band, plate, face, empty bar, bar fill, level label, so that the
// later parts lie on the earlier ones. A face not on the page has charId -1 and draws nothing.
void UIItem_LinkStatusFace::render() {
    const LinkDataMgr* links = linkPanelData();
    if (centreId == -1 || charId == -1 || getWorldAlpha(true) == 0.0f || links == nullptr) {
        return;
    }
    // Going through 16 bits unsigned keeps a negative id from being sign-extended: -2 becomes
    // 65534, not 4294967294.
    const auto a = static_cast<std::uint32_t>(static_cast<std::uint16_t>(centreId));
    const auto b = static_cast<std::uint32_t>(static_cast<std::uint16_t>(charId));
    const std::int32_t level = links->getLinkLevel(a, b);
    // Level 0 has to stop here, since the texture rows of the band and the label are picked with
    // level - 1.
    if (links->getRestriction(a, b) != 0 || level == 0) {
        return;
    }
    const float f = barFraction(level, links->getLinkExp(a, b));
    const Vector2 at = getWorldState().positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();
    // bandEnd is in the parent's space, while this face's own position is already a world
    // position, so the parent's world position is added to bring both ends of the band into one
    // space.
    const Vector2 origin = getParent() != nullptr ? getParent()->getWorldPosition(true, true) : Vector2(0.0f, 0.0f);
    const float startX = origin.getX() + bandEnd[0];
    const float startY = origin.getY() + bandEnd[1];

    // The band from the centre to the face, glowing.
    if (textureB != nullptr) {
        // From the centre towards the face's point 36 below its place.
        const float dx = x - startX;
        const float dy = y + 36.0f - startY;
        const float length = std::sqrt(dx * dx + dy * dy);
        // The renderer turns a quad's x axis to (cos a, -sin a).
        const float angle = std::atan2(-dy, dx);
        // The sizes turn texels into texture coordinates. The band's u range is centred on texel
        // 337 and as wide as the band is long, so a length of 400 takes texels 137 to 537: a
        // longer band shows more of the strip and is not stretched.
        const float texW = UIDraw::textureWidth(textureB);
        const float texH = UIDraw::textureHeight(textureB);
        // Each level has a strip 96 texels high: level 3 uses texels 192 to 288. Swapping the two
        // edges turns the strip upside down for faces on the right.
        float v0 = static_cast<float>(level - 1) * 96.0f / texH;
        float v1 = static_cast<float>(level) * 96.0f / texH;
        if (flipBand != 0) {
            std::swap(v0, v1);
        }
        const float bandColour[4] = {0.686f, 0.973f, 1.0f, getWorldAlpha(true)};
        const float bandAdd[4] = {0.0f, 0.208f, 0.482f, 1.0f};
        // Additive blending is switched on for the band alone and has to be off again before the
        // plate and face are drawn.
        setPanelAdditiveBlend(true);
        (void)UIDraw::texture(textureB, startX, startY, 0.0f, -48.0f, length, 48.0f,
                              (337.0f - length * 0.5f) / texW, v0, (337.0f + length * 0.5f) / texW, v1, angle,
                              bandColour, bandAdd, 0);
        setPanelAdditiveBlend(false);
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    drawTexelQuad(textureB, x - 112.0f, y + 54.0f, 224.0f, 48.0f, 800.0f, 0.0f, 224.0f, 48.0f, colour, add);
    CampMenu::renderChrFace(charId, x - 72.0f, y - 57.0f, colour, add, 0, 0.9f, 0.9f, false, 0);
    drawTexelQuad(textureB, x - 72.0f, y + 75.6f, 144.0f, 16.0f, 880.0f, 48.0f, 144.0f, 16.0f, colour, add);
    // The width on screen and the width in the texture shrink together, so the fill is cut off
    // rather than squeezed: a share of 0.25 draws 34 of the 136 texels. An empty bar draws no
    // quad.
    if (f > 0.0f) {
        drawTexelQuad(textureB, x - 68.0f, y + 75.6f, 136.0f * f, 16.0f, 884.0f, 64.0f, 136.0f * f, 16.0f, colour,
                      add);
    }
    // The level labels are stacked 16 texels apart, level 1 at the top, so level 3 starts at texel
    // 32.
    drawTexelQuad(textureB, x - 80.0f, y + 61.6f, 48.0f, 16.0f, 752.0f, static_cast<float>(level - 1) * 16.0f, 48.0f,
                  16.0f, colour, add);
}

// ---- The link status panel ----

UIItem_LinkStatus::~UIItem_LinkStatus() {
    // The panel owns its faces through these two arrays. pageItems and updateItems hold further
    // pointers to the same faces, so nothing may be deleted through them.
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        delete faces[n];
        delete mirrorFaces[n];
        faces[n] = mirrorFaces[n] = nullptr;
    }
    (void)pageItems.reset();
    (void)updateItems.reset();
    delete ringSprite;
    delete picture;
}

UIItem_LinkStatus* UIItem_LinkStatus::create(UIItem* parentItem, PTexture2D* first, PTexture2D* second) {
    UIItem_LinkStatus* panel = new UIItem_LinkStatus;
    if (panel == nullptr) {
        return nullptr;
    }
    if (first == nullptr || second == nullptr) {
        Zizuz::logPrintf(1, "UIItem_LinkStatus::create Texture not find\n");
    }
    panel->textureA = first;
    panel->textureB = second;
    // The full pool of faces is made once here; setPage later only reassigns them, so changing the
    // page creates and deletes no items.
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        panel->faces[n] = UIItem_LinkStatusFace::create(panel, first, second);
        if (panel->faces[n] != nullptr) {
            panel->faces[n]->addFlags(kParentAddColour);
        }
        panel->mirrorFaces[n] = UIItem_LinkStatusFace::create(panel, first, second);
        if (panel->mirrorFaces[n] != nullptr) {
            panel->mirrorFaces[n]->setFlags(kHidden);
            panel->mirrorFaces[n]->addFlags(kParentAddColour);
        }
    }
    panel->ringSprite = UIItem_Sprite2::create(panel, -208, 0, 208, 272, 0, 752, 416, 1024, 960, 330, second, 1.0f);
    panel->picture = new UIItem_CampCharImage;
    // A picture that fails to initialise is dropped, and the panel goes on without it; this is why
    // later uses of picture test for null.
    if (panel->picture != nullptr &&
        !panel->picture->init(panel, 0, 0, 2048, 2048, 0, 0, 32, 32, UIServices::defaultTexture())) {
        delete panel->picture;
        panel->picture = nullptr;
    }
    panel->setParent(parentItem);
    return panel;
}

// Counts the pages with members. nextPage and the page indicator take the result as the upper
// bound of the page index, so it has to be renewed whenever pages change.
void UIItem_LinkStatus::countPages() {
    pageCount = 0;
    for (const PageMembers& p : pages) {
        if (p.count != 0) {
            ++pageCount;
        }
    }
}

// Stores the members without laying them out; they show after the next setPage. setCharacter
// rebuilds the pages from the link data and so overwrites what was set here.
void UIItem_LinkStatus::setPageMembers(std::uint32_t pageIndex, const std::uint16_t* ids, std::uint32_t count) {
    if (pageIndex >= kMaxPages) {
        Zizuz::logPrintf(1, "UIItem_LinkStatus::setPageMembers page over [%u]\n", pageIndex);
        return;
    }
    PageMembers& members = pages[pageIndex];
    // The cap comes before the copy, which would otherwise run past the 16 entries: of 20 ids the
    // first 16 are kept.
    members.count = std::min(count, kPageCapacity);
    std::copy(ids, ids + members.count, members.ids);
    countPages();
}

void UIItem_LinkStatus::buildPages() {
    // The loop below appends, so old members have to go first. If a table or the link data is
    // absent, the pages stay empty and the count becomes 0.
    for (PageMembers& members : pages) {
        members = PageMembers{};
    }
    const KX3App* app = getApp();
    const CharDataTable* chars = app != nullptr ? app->getTables().charData : nullptr;
    const LinkDataMgr* links = linkPanelData();
    for (std::int32_t display = 0; chars != nullptr && links != nullptr && display < 64; ++display) {
        const std::uint16_t id = chars->findIdByOrder(display);
        // A display position without a character is skipped and does not end the search, so gaps
        // in the order do no harm.
        if (id == 0xFFFF) {
            continue;
        }
        const auto p = static_cast<std::int32_t>(links->findCampLinkPage(id));
        // Link pages are numbered from 1, the array from 0: page 3 goes to pages[2]. Characters
        // with a page outside 1 to 7 are left out, as are those past the 16th on a page.
        if (p >= 1 && p <= static_cast<std::int32_t>(kMaxPages)) {
            PageMembers& members = pages[p - 1];
            if (members.count < kPageCapacity) {
                members.ids[members.count++] = id;
            }
        }
    }
    countPages();
}

// centreId has to be set before setPage, which leaves the middle character out of the ring and
// copies its id into the faces.
void UIItem_LinkStatus::setCharacter(std::int16_t id) {
    buildPages();
    centreId = id;
    (void)setPage(page);
}

namespace {

// A point in the panel's space, used both for a face and for the start of its band.
struct FaceSpot {
    float x;
    float y;
};

// The faces' places by page size: the left column fills first, faces right
// of the centre (x > 960) have their bands mirrored. Each face's band
// starts at its own point beside the middle picture.
constexpr FaceSpot kLeft[6] = {{364, 161}, {285, 297}, {234, 427}, {196, 568}, {187, 700}, {204, 860}};
// Matches kLeft entry by entry: the band of the face at kLeft[i] starts at kLeftStart[i].
constexpr FaceSpot kLeftStart[6] = {{807, 383}, {792, 410}, {783, 450}, {791, 489}, {810, 520}, {810, 520}};

// One page size's places. face[k] and start[k] belong together; entries past the page size are
// left zero.
struct PageLayout {
    FaceSpot face[11];
    FaceSpot start[11];
};

// Entry n - 1 serves a page of n faces and must fill exactly n places in both lists, the left
// column before the right. Pages of 9 and 10 use the first five shared left places, a page of 11
// all six.
constexpr PageLayout kLayouts[11] = {
    {{{225, 454}}, {{783, 450}}},
    {{{225, 454}, {1681, 466}}, {{783, 450}, {1137, 464}}},
    {{{268, 335}, {190, 582}, {1681, 466}}, {{786, 423}, {787, 483}, {1137, 464}}},
    {{{268, 335}, {190, 582}, {1711, 329}, {1593, 628}}, {{786, 423}, {787, 483}, {1134, 441}, {1116, 509}}},
    {{{268, 335}, {190, 582}, {1736, 250}, {1681, 466}, {1607, 646}},
     {{786, 423}, {787, 483}, {1127, 409}, {1137, 464}, {1126, 500}}},
    {{{286, 300}, {225, 454}, {196, 598}, {1736, 250}, {1681, 466}, {1607, 646}},
     {{792, 410}, {783, 450}, {791, 489}, {1127, 409}, {1137, 464}, {1126, 500}}},
    {{{311, 226}, {259, 375}, {203, 523}, {188, 672}, {1736, 250}, {1681, 466}, {1607, 646}},
     {{799, 393}, {784, 430}, {784, 471}, {802, 511}, {1127, 409}, {1137, 464}, {1126, 500}}},
    {{{311, 226}, {259, 375}, {203, 523}, {188, 672}, {1727, 263}, {1692, 410}, {1632, 560}, {1552, 711}},
     {{799, 393}, {784, 430}, {784, 471}, {802, 511}, {1133, 423}, {1136, 456}, {1128, 489}, {1106, 520}}},
    {{kLeft[0], kLeft[1], kLeft[2], kLeft[3], kLeft[4], {1727, 263}, {1692, 410}, {1642, 570}, {1560, 720}},
     {kLeftStart[0], kLeftStart[1], kLeftStart[2], kLeftStart[3], kLeftStart[4], {1133, 423}, {1136, 456},
      {1128, 489}, {1106, 520}}},
    {{kLeft[0], kLeft[1], kLeft[2], kLeft[3], kLeft[4], {1734, 178}, {1715, 314}, {1679, 457}, {1620, 611},
      {1533, 747}},
     {kLeftStart[0], kLeftStart[1], kLeftStart[2], kLeftStart[3], kLeftStart[4], {1128, 408}, {1134, 441},
      {1136, 469}, {1116, 509}, {1092, 532}}},
    {{kLeft[0], kLeft[1], kLeft[2], kLeft[3], kLeft[4], kLeft[5], {1734, 178}, {1715, 314}, {1679, 457},
      {1620, 611}, {1533, 747}},
     {kLeftStart[0], kLeftStart[1], kLeftStart[2], kLeftStart[3], kLeftStart[4], kLeftStart[5], {1128, 408},
      {1134, 441}, {1136, 469}, {1116, 509}, {1092, 532}}},
};

}  // namespace

// Both arguments are forced into the table, so the zero entries past a page's size are not
// returned. For n = 3 and k = 5 the index becomes 2, giving the face (1681, 466) and the band
// start (1137, 464).
void UIItem_LinkStatus::faceLayout(std::uint32_t n, std::uint32_t k, float face[2], float lineStart[2]) {
    const std::uint32_t size = std::clamp<std::uint32_t>(n, 1, kSlots);
    const std::uint32_t index = std::min(k, size - 1);
    face[0] = kLayouts[size - 1].face[index].x;
    face[1] = kLayouts[size - 1].face[index].y;
    lineStart[0] = kLayouts[size - 1].start[index].x;
    lineStart[1] = kLayouts[size - 1].start[index].y;
}

// Leaves page itself unchanged; a caller that switches pages sets it as well, since the indicator
// marks page. An index out of range is treated as an empty page and refused.
bool UIItem_LinkStatus::setPage(std::int32_t pageIndex) {
    const PageMembers empty;
    const PageMembers& members =
        pageIndex >= 0 && pageIndex < static_cast<std::int32_t>(kMaxPages) ? pages[pageIndex] : empty;
    const auto middle = static_cast<std::uint16_t>(centreId);
    // The size is counted before anything is placed, because the layout depends on it. The middle
    // character does not count: 12 members including it make 11 faces, which still fit.
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < members.count; ++i) {
        n += members.ids[i] != middle ? 1 : 0;
    }
    // Refusing here, before the first face is touched, keeps the old page whole and keeps k below
    // within the pool.
    if (n < 1 || n > kSlots) {
        Zizuz::logPrintf(1, "UIItem_LinkStatus::setPage １ページあたりの登録人数が危険値です。[%d]\n",
                         static_cast<int>(n));
        return false;
    }
    // The whole pool is cleared first, since a smaller page would otherwise leave faces of the
    // last one behind.
    for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
        for (UIItem_LinkStatusFace* face : {faces[slot], mirrorFaces[slot]}) {
            if (face != nullptr) {
                face->centreId = -1;
                face->charId = -1;
                face->order = -1;
            }
        }
    }
    std::uint32_t k = 0;
    for (std::uint32_t i = 0; i < members.count; ++i) {
        if (members.ids[i] == middle) {
            continue;
        }
        UIItem_LinkStatusFace* face = faces[k];
        float at[2];
        float start[2];
        faceLayout(n, k, at, start);
        if (face != nullptr) {
            face->centreId = centreId;
            face->charId = static_cast<std::int16_t>(members.ids[i]);
            // Flies in from a quarter of the way along its band.
            face->moveTo(start[0] + (at[0] - start[0]) * 0.75f, start[1] + (at[1] - start[1]) * 0.75f, 0.0f, 0);
            // The instant move sets the starting point, and this one eases from there. On a page
            // of one, the band starts at (783, 450) and the place is (225, 454), so the face sets
            // out from (364.5, 453) and covers the last quarter of the way while it fades in.
            face->moveTo(at[0], at[1], kFlyInTime, 3);
            face->fadeTo(0.0f, 0.0f, 0);
            face->fadeTo(1.0f, kFlyInTime, 3);
            face->bandEnd[0] = start[0];
            face->bandEnd[1] = start[1];
            face->order = static_cast<std::int16_t>(k);
            face->flipBand = at[0] > 960.0f ? 1 : 0;
        }
        // Advances even if the slot has no face, so the other members keep the places meant for
        // them.
        ++k;
    }
    (void)pageItems.reset();
    (void)updateItems.reset();
    // Collects the faces by their order; unused ones have -1 and match no pass.
    for (std::int16_t order = 0; order < static_cast<std::int16_t>(kSlots); ++order) {
        for (UIItem_LinkStatusFace* face : faces) {
            if (face != nullptr && face->order == order) {
                (void)pageItems.pushBack(face);
                (void)updateItems.pushBack(face);
            }
        }
    }
    return true;
}

bool UIItem_LinkStatus::nextPage() {
    if (pageCount <= 0) {
        return false;
    }
    // Wraps after the last page: with 3 pages, 2 is followed by 0. With a single page the next is
    // the current one, and returning false spares the faces a repeated fly-in.
    const std::int16_t next = static_cast<std::int16_t>(page + 1 >= pageCount ? 0 : page + 1);
    if (next == page) {
        return false;
    }
    page = next;
    (void)setPage(page);
    return true;
}

void UIItem_LinkStatus::setCharImage(PTexture2D* texture) {
    if (picture == nullptr) {
        return;
    }
    // The sprite gets the new texture even when it is null, so that a hidden picture does not keep
    // pointing at the old one.
    if (CustomSprite* sprite = picture->getSprite(); sprite != nullptr) {
        sprite->setTexture(texture);
    }
    if (texture == nullptr) {
        picture->hide();
        return;
    }
    const KX3App* app = getApp();
    const CharDataTable* chars = app != nullptr ? app->getTables().charData : nullptr;
    // The height is looked up by centreId, so the character has to be set before its picture.
    // Without a row the offset is 0 and the picture stands at -6.
    const CharDataTable::CharData* row = chars != nullptr ? chars->find(centreId) : nullptr;
    const float offset = row != nullptr ? CharDataTable::pictureOffset(*row) : 0.0f;
    picture->moveTo(kPictureX, offset - 6.0f, 0.0f, 0);
    picture->scaleTo(kPictureScale, kPictureScale, 0.0f, 0);
    picture->show();
}

bool UIItem_LinkStatus::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    advancePulse(pulse, dt);
    const float g = pulseValue(pulse, 0.25f, 0.6f);
    // Duration 0 makes the pulse's value this frame's add colour at once, before the faces and
    // sprites below are updated.
    addColorTo(g, g, g, g, 0.0f, 0);
    for (UIItem* item : updateItems) {
        (void)item->update(dt);
    }
    if (ringSprite != nullptr) {
        (void)ringSprite->update(dt);
    }
    if (picture != nullptr) {
        (void)picture->update(dt);
    }
    return true;
}

void UIItem_LinkStatus::render() {
    // The faces and their bands come first, so that the ring and the picture cover the inner ends
    // of the bands.
    for (UIItem* item : pageItems) {
        item->render();
    }
    if (centreId != -1) {
        if (ringSprite != nullptr) {
            setPanelAdditiveBlend(true);
            ringSprite->render();
            setPanelAdditiveBlend(false);
        }
        if (picture != nullptr) {
            picture->render();
        }
    }
    if (pageCount >= 2) {
        drawPageIndicator();
    }
}

void UIItem_LinkStatus::drawPageIndicator() {
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow5);
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    drawTexelQuad(sheet, 1170.0f, 190.0f, 512.0f, 44.0f, 1216.0f, 976.0f, 512.0f, 44.0f, colour, add);
    for (std::int32_t i = 0; i < pageCount; ++i) {
        // The sheet holds two rows of numerals 32 texels apart, the current page's from 1472 and
        // the others' from 1216. The second numeral is at 1504 when current and at 1248 otherwise;
        // it is drawn at x = 1392. These are fixed screen places, independent of the panel's
        // position.
        const float u = (i == page ? 1472.0f : 1216.0f) + 32.0f * static_cast<float>(i);
        drawTexelQuad(sheet, 1350.0f + 42.0f * static_cast<float>(i), 190.0f, 32.0f, 40.0f, u, 936.0f, 32.0f, 40.0f,
                      colour, add);
    }
}

// ---- The link ability list ----

UIItem_LinkAbility::~UIItem_LinkAbility() {
    // Deletes what buildPanel made. The portrait and the textures are merely pointed to and stay
    // alive.
    delete frame;
    for (UIItem_Sprite*& line : rowLines) {
        delete line;
        line = nullptr;
    }
}

// Makes the parts and clears the character, but does not attach the panel; the caller places the
// frame and sets the parent afterwards.
void UIItem_LinkAbility::buildPanel(PTexture2D* first, PTexture2D* second, const char* owner, float lineX) {
    if (first == nullptr || second == nullptr) {
        Zizuz::logPrintf(1, "%s::create Texture not find\n", owner);
    }
    textureA = first;
    textureB = second;
    PTexture2D* menu = UIServices::systemTexture(UIServices::kImageLinkMenu);
    frame = UIItem_Frame::create(this, 512, 320, 512, 768, 200, 200, 80, 80, 112, 96, menu, true);
    if (frame != nullptr) {
        frame->show();
        frame->fadeTo(1.0f, 0.0f, 0);
    }
    for (std::int32_t row = 0; row < kRows; ++row) {
        rowLines[row] = UIItem_Sprite::create(this, 0, 0, 272, 8, 680, 612, 952, 620, lineX,
                                              66.0f + 32.0f * static_cast<float>(row), menu, 0.0f);
    }
    m_charid = -1;
    m_linkMaxLv = 1;
}

UIItem_LinkAbility* UIItem_LinkAbility::create(UIItem* parentItem, PTexture2D* first, PTexture2D* second) {
    UIItem_LinkAbility* panel = new UIItem_LinkAbility;
    if (panel == nullptr) {
        return nullptr;
    }
    panel->buildPanel(first, second, "UIItem_LinkAbility", -30.0f);
    if (panel->frame != nullptr) {
        panel->frame->moveTo(-70.0f, 0.0f, 0.0f, 0);
    }
    panel->setParent(parentItem);
    return panel;
}

std::int32_t UIItem_LinkAbility::setCharacter(std::int16_t id) {
    m_charid = id;
    const LinkDataMgr* links = linkPanelData();
    // Kept until the next call: it limits both the rows that get a name and the cursor's range.
    m_linkMaxLv = static_cast<std::int16_t>(
        links != nullptr ? links->getHighestLinkLevel(static_cast<std::uint32_t>(static_cast<std::uint16_t>(id))) : 1);
    // Back to the top, as the old row may lie past the new character's last one.
    selectedRow = 0;
    return 0;
}

UIItem::Vector2 UIItem_LinkAbility::getCursorPosition() const {
    // Before a character is set the row is -1, and the range test keeps it from indexing the
    // array.
    if (selectedRow >= 0 && selectedRow < kRows && rowLines[selectedRow] != nullptr) {
        const Vector2 at = rowLines[selectedRow]->getWorldPosition(true, true);
        return Vector2(at.getX(), at.getY() - 11.0f);
    }
    return Vector2(0.0f, 0.0f);
}

void UIItem_LinkAbility::cursorDown() {
    if (m_linkMaxLv < 1) {
        return;
    }
    // With 4 levels, row 3 is followed by 0, and cursorUp goes from 0 to 3.
    selectedRow = static_cast<std::int16_t>(selectedRow + 1 >= m_linkMaxLv ? 0 : selectedRow + 1);
}

void UIItem_LinkAbility::cursorUp() {
    // With no levels the wrap would give row -1.
    if (m_linkMaxLv < 1) {
        return;
    }
    selectedRow = static_cast<std::int16_t>(selectedRow - 1 < 0 ? m_linkMaxLv - 1 : selectedRow - 1);
}

void UIItem_LinkAbility::cursorFirst() { selectedRow = 0; }

void UIItem_LinkAbility::cursorLast() { selectedRow = static_cast<std::int16_t>(std::max(0, m_linkMaxLv - 1)); }

bool UIItem_LinkAbility::update(float dt) {
    // While hidden, the frame and the lines stand still and go on from the same state when shown
    // again.
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0) {
        return true;
    }
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    for (UIItem_Sprite* line : rowLines) {
        if (line != nullptr) {
            (void)line->update(dt);
        }
    }
    return true;
}

// Two limits apply: reached decides what is lit, m_linkMaxLv which rows have a name. With reached
// at 3, rows 0 to 2 are lit and 3 to 6 grey; plates and labels are drawn for rows without a name
// too.
void UIItem_LinkAbility::drawRows(float x, float y, std::int32_t reached, float labelX, float nameX, bool quiet) {
    const KX3App* app = getApp();
    const LinkAbilityTable* table = app != nullptr ? app->getTables().linkAbility : nullptr;
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    // Takes the panel's alpha, so that locked labels fade together with the rest.
    const float grey[4] = {0.5f, 0.5f, 0.5f, colour[3]};
    PTexture2D* menu = UIServices::systemTexture(UIServices::kImageLinkMenu);
    for (std::int32_t row = 0; row < kRows; ++row) {
        const bool locked = row >= reached;
        UIItem_Sprite* line = rowLines[row];
        // When quiet, a row without a line is dropped whole; otherwise its label and name are
        // still drawn.
        if (line == nullptr && quiet) {
            continue;
        }
        if (line != nullptr) {
            const float plate = locked ? 0.5f : 1.0f;
            // Set with duration 0 just before drawing, so the plate shows the state of this very
            // call.
            line->colorTo(plate, plate, plate, 1.0f, 0.0f, 0);
            line->render();
        }
        const float rowOffset = 32.0f * static_cast<float>(row);
        drawTexelQuad(menu, x + labelX, y + 54.0f + rowOffset, 48.0f, 16.0f, 752.0f, 16.0f * static_cast<float>(row),
                      48.0f, 16.0f, locked ? grey : colour, add);
        if (row >= m_linkMaxLv) {
            continue;
        }
        // Rows count from 0, link levels from 1: row 0 asks for the ability of level 1.
        const LinkAbilityTable::Ability* ability = table != nullptr ? table->findAbility(m_charid, row + 1) : nullptr;
        const char* name = nullptr;
        if (ability != nullptr) {
            name = ability->name.text();
            // An ability without a name of its own takes the one listed under its abilityId, or an
            // empty one. name stays null only if there is no ability at all.
            if (name[0] == '\0') {
                const LinkAbilityTable::AbilityText* text = table->findText(ability->abilityId);
                name = text != nullptr ? text->name.text() : "";
            }
        }
        if (ability == nullptr && !quiet) {
            Zizuz::logPrintf(1, "UIItem_LinkAbility::renderInfo ability== null (%d), m_charid(%d) \n", row, m_charid);
        }
        if (name == nullptr || (quiet && name[0] == '\0')) {
            continue;
        }
        UIDraw::text(x + nameX, y + 40.0f + rowOffset, name, locked ? 0xFF808080u : 0xFFFFFFFFu, colour[3], 31.0f,
                     1.0f, 0xFF201000u);
    }
}

void UIItem_LinkAbility::renderInfo() {
    if (m_charid == -1) {
        return;
    }
    const LinkDataMgr* links = linkPanelData();
    // Read anew at each draw, so a level gained while the list is open changes the lit rows, while
    // m_linkMaxLv waits for setCharacter.
    const std::int32_t reached =
        links != nullptr ? links->getHighestLinkLevel(static_cast<std::uint32_t>(static_cast<std::uint16_t>(m_charid)))
                         : 1;
    if (m_linkMaxLv < 1) {
        Zizuz::logPrintf(1, "UIItem_LinkAbility::renderInfo m_linkMaxLv < 1 \n");
    }
    const Vector2 at = getWorldState().positionWithOffset();
    drawRows(at.getX(), at.getY(), reached, -28.0f, 30.0f, false);
}

void UIItem_LinkAbility::drawPortrait(float x, float y) {
    if (portrait == nullptr || m_charid == -1) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    // The portrait takes the panel's colour and alpha but is given no add colour.
    drawTexelQuad(portrait, x, y, 512.0f, 256.0f, 0.0f, 0.0f, 512.0f, 256.0f, colour, nullptr);
}

void UIItem_LinkAbility::render() {
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0) {
        return;
    }
    const Vector2 at = getWorldState().positionWithOffset();
    // The shift of -70 matches the frame's own place from create. The portrait is drawn first and
    // so lies under the frame, and the rows come last, on top of both.
    drawPortrait(at.getX() - 70.0f, at.getY());
    if (frame != nullptr) {
        frame->render();
    }
    renderInfo();
}
