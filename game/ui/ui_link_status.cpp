#include "game/ui/ui_link_status.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/rendering/renderer/renderer.h"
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

const LinkDataMgr* linkPanelData() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getLinkDataMgr() : nullptr;
}

void setLinkBlend(bool additive) {
    if (Zizuz::PRendering::PRenderer* renderer = getRenderer(); renderer != nullptr) {
        (void)renderer->setBlendMode(true, 6, additive ? 1 : 7);
    }
}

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
    if (high == low) {
        return 1.0f;
    }
    const float f = (static_cast<float>(exp) - static_cast<float>(low)) / static_cast<float>(high - low);
    return std::clamp(f, 0.0f, 1.0f);
}

void UIItem_LinkStatusFace::render() {
    const LinkDataMgr* links = linkPanelData();
    if (centreId == -1 || charId == -1 || getWorldAlpha(true) == 0.0f || links == nullptr) {
        return;
    }
    const auto a = static_cast<std::uint32_t>(static_cast<std::uint16_t>(centreId));
    const auto b = static_cast<std::uint32_t>(static_cast<std::uint16_t>(charId));
    const std::int32_t level = LinkDataMgr::getLinkLevel(links->levelMatrix(), a, b);
    if (links->isQuarrel(a, b) || level == 0) {
        return;
    }
    const float f = barFraction(level, links->getLinkExp(a, b));
    const Vector2 at = getWorldState().positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();

    // The band from the centre to the face, glowing.
    if (textureB != nullptr) {
        // From the centre towards the face's point 36 below its place.
        const float dx = x - bandEnd[0];
        const float dy = y + 36.0f - bandEnd[1];
        const float length = std::sqrt(dx * dx + dy * dy);
        // The renderer turns a quad's x axis to (cos a, -sin a).
        const float angle = std::atan2(-dy, dx);
        const float texW = UIDraw::textureWidth(textureB);
        const float texH = UIDraw::textureHeight(textureB);
        float v0 = static_cast<float>(level - 1) * 96.0f / texH;
        float v1 = static_cast<float>(level) * 96.0f / texH;
        if (flipBand != 0) {
            std::swap(v0, v1);
        }
        const float bandColour[4] = {0.686f, 0.973f, 1.0f, getWorldAlpha(true)};
        const float bandAdd[4] = {0.0f, 0.208f, 0.482f, 1.0f};
        setLinkBlend(true);
        (void)UIDraw::texture(textureB, bandEnd[0], bandEnd[1], 0.0f, -48.0f, length, 48.0f,
                              (337.0f - length * 0.5f) / texW, v0, (337.0f + length * 0.5f) / texW, v1, angle,
                              bandColour, bandAdd, 0);
        setLinkBlend(false);
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    drawTexelQuad(textureB, x - 112.0f, y + 54.0f, 224.0f, 48.0f, 800.0f, 0.0f, 224.0f, 48.0f, colour, add);
    CampMenu::renderChrFace(charId, x - 72.0f, y - 57.0f, colour, add, 0, 0.9f, 0.9f, false, 0);
    drawTexelQuad(textureB, x - 72.0f, y + 75.6f, 144.0f, 16.0f, 880.0f, 48.0f, 144.0f, 16.0f, colour, add);
    if (f > 0.0f) {
        drawTexelQuad(textureB, x - 68.0f, y + 75.6f, 136.0f * f, 16.0f, 884.0f, 64.0f, 136.0f * f, 16.0f, colour,
                      add);
    }
    drawTexelQuad(textureB, x - 80.0f, y + 61.6f, 48.0f, 16.0f, 752.0f, static_cast<float>(level - 1) * 16.0f, 48.0f,
                  16.0f, colour, add);
}

// ---- The link status panel ----

UIItem_LinkStatus::~UIItem_LinkStatus() {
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
    if (panel->picture != nullptr &&
        !panel->picture->init(panel, 0, 0, 2048, 2048, 0, 0, 32, 32, UIServices::defaultTexture())) {
        delete panel->picture;
        panel->picture = nullptr;
    }
    panel->setParent(parentItem);
    return panel;
}

void UIItem_LinkStatus::setPageMembers(std::uint32_t pageIndex, const std::uint16_t* ids, std::uint32_t count) {
    if (pageIndex >= kMaxPages) {
        Zizuz::logPrintf(1, "UIItem_LinkStatus::setPageMembers page over [%u]\n", pageIndex);
        return;
    }
    PageMembers& members = pages[pageIndex];
    members.count = std::min(count, kPageCapacity);
    std::copy(ids, ids + members.count, members.ids);
    pageCount = 0;
    for (const PageMembers& p : pages) {
        if (p.count != 0) {
            ++pageCount;
        }
    }
}

void UIItem_LinkStatus::loadCampPages(std::int16_t centre) {
    centreId = centre;
    for (PageMembers& members : pages) {
        members = PageMembers{};
    }
    pageCount = 0;
    const LinkDataMgr* links = linkPanelData();
    std::uint32_t filled = 0;
    for (std::int32_t campPage = 1; links != nullptr && campPage <= static_cast<std::int32_t>(LinkDataMgr::kCampPages);
         ++campPage) {
        std::uint16_t ids[kPageCapacity];
        std::uint32_t count = 0;
        const std::uint32_t held = links->getCampLinkPageCount(campPage);
        for (std::uint32_t slot = 0; slot < held && count < kPageCapacity; ++slot) {
            const std::uint16_t id = links->getCampLinkPageId(campPage, slot);
            if (id != 0xFFFF && id != static_cast<std::uint16_t>(centre)) {
                ids[count++] = id;
            }
        }
        if (count != 0 && filled < kMaxPages) {
            setPageMembers(filled++, ids, count);
        }
    }
    page = 0;
    (void)setPage(0);
}

void UIItem_LinkStatus::facePlace(std::uint32_t count, std::uint32_t n, float* x, float* y) {
    // Round the centre on an arc above it, wider apart for few faces; the
    // faces of the last half of a large page step down a row.
    const float spread = count <= 1 ? 0.0f : std::min(180.0f, 30.0f * static_cast<float>(count - 1));
    const float step = count <= 1 ? 0.0f : spread / static_cast<float>(count - 1);
    const float degrees = 90.0f + spread * 0.5f - step * static_cast<float>(n);
    const float radians = degrees * 3.14159265f / 180.0f;
    *x = kCentreX + 640.0f * std::cos(radians);
    *y = kCentreY - 120.0f - 360.0f * std::sin(radians);
}

bool UIItem_LinkStatus::setPage(std::int32_t pageIndex) {
    (void)pageItems.reset();
    (void)updateItems.reset();
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        for (UIItem_LinkStatusFace* face : {faces[n], mirrorFaces[n]}) {
            if (face != nullptr) {
                face->charId = -1;
                face->centreId = -1;
            }
        }
    }
    if (pageIndex < 0 || pageIndex >= static_cast<std::int32_t>(kMaxPages)) {
        return false;
    }
    const PageMembers& members = pages[pageIndex];
    if (members.count < 1 || members.count > kSlots) {
        Zizuz::logPrintf(1, "UIItem_LinkStatus::setPage １ページあたりの登録人数が危険値です。[%d]\n",
                         static_cast<int>(members.count));
        return false;
    }
    // The bands meet at the centre character's feet, on the screen.
    const Vector2 origin = getTargetWorldPosition(true, true);
    for (std::uint32_t n = 0; n < members.count; ++n) {
        float x = 0.0f;
        float y = 0.0f;
        facePlace(members.count, n, &x, &y);
        UIItem_LinkStatusFace* face = faces[n];
        UIItem_LinkStatusFace* mirror = mirrorFaces[n];
        if (face == nullptr) {
            continue;
        }
        face->charId = static_cast<std::int16_t>(members.ids[n]);
        face->centreId = centreId;
        face->bandEnd[0] = origin.getX() + kCentreX;
        face->bandEnd[1] = origin.getY() + kCentreY;
        face->flipBand = x < kCentreX ? 1 : 0;
        face->moveTo(x, y, 0.0f, 0);
        face->fadeTo(1.0f, 0.0f, 0);
        (void)pageItems.pushBack(face);
        (void)updateItems.pushBack(face);
        if (mirror != nullptr) {
            // The copy stays hidden; it keeps the face's place for the
            // page's turn.
            mirror->charId = face->charId;
            mirror->centreId = centreId;
            mirror->bandEnd[0] = face->bandEnd[0];
            mirror->bandEnd[1] = face->bandEnd[1];
            mirror->flipBand = face->flipBand;
            mirror->moveTo(x, y, 0.0f, 0);
            (void)updateItems.pushBack(mirror);
        }
    }
    return true;
}

bool UIItem_LinkStatus::nextPage() {
    if (pageCount <= 0) {
        return false;
    }
    const std::int16_t next = static_cast<std::int16_t>(page + 1 >= pageCount ? 0 : page + 1);
    if (next == page) {
        return false;
    }
    page = next;
    (void)setPage(page);
    return true;
}

bool UIItem_LinkStatus::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    advancePulse(pulse, dt);
    const float g = pulseValue(pulse, 0.3f, 0.6f);
    addColorTo(g, g, g, g, 0.0f, 0);
    for (UIItem* item : updateItems) {
        (void)item->update(dt);
    }
    for (UIItem* item : pageItems) {
        bool counted = false;
        for (UIItem* updated : updateItems) {
            counted = counted || updated == item;
        }
        if (!counted) {
            (void)item->update(dt);
        }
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
    for (UIItem* item : pageItems) {
        item->render();
    }
    if (centreId != -1) {
        if (ringSprite != nullptr) {
            setLinkBlend(true);
            ringSprite->render();
            setLinkBlend(false);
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
        const float u = (i == page ? 1472.0f : 1216.0f) + 32.0f * static_cast<float>(i);
        drawTexelQuad(sheet, 1350.0f + 42.0f * static_cast<float>(i), 190.0f, 32.0f, 40.0f, u, 936.0f, 32.0f, 40.0f,
                      colour, add);
    }
}

// ---- The link ability list ----

UIItem_LinkAbility::~UIItem_LinkAbility() {
    delete frame;
    for (UIItem_Sprite*& line : rowLines) {
        delete line;
        line = nullptr;
    }
}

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

void UIItem_LinkAbility::setCharacter(std::int16_t id) {
    m_charid = id;
    const LinkDataMgr* links = linkPanelData();
    m_linkMaxLv = static_cast<std::int16_t>(
        id >= 0 && links != nullptr ? links->getHighestLinkLevel(static_cast<std::uint32_t>(id)) : 1);
    if (selectedRow >= m_linkMaxLv) {
        selectedRow = static_cast<std::int16_t>(m_linkMaxLv - 1);
    }
}

UIItem::Vector2 UIItem_LinkAbility::getCursorPosition() const {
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
    selectedRow = static_cast<std::int16_t>(selectedRow + 1 >= m_linkMaxLv ? 0 : selectedRow + 1);
}

void UIItem_LinkAbility::cursorUp() {
    if (m_linkMaxLv < 1) {
        return;
    }
    selectedRow = static_cast<std::int16_t>(selectedRow - 1 < 0 ? m_linkMaxLv - 1 : selectedRow - 1);
}

void UIItem_LinkAbility::cursorFirst() { selectedRow = 0; }

void UIItem_LinkAbility::cursorLast() { selectedRow = static_cast<std::int16_t>(std::max(0, m_linkMaxLv - 1)); }

bool UIItem_LinkAbility::update(float dt) {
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

void UIItem_LinkAbility::drawRows(float x, float y, float rowY, const char* owner) {
    const KX3App* app = getApp();
    const LinkAbilityTable* table = app != nullptr ? app->getTables().linkAbility : nullptr;
    const LinkDataMgr* links = linkPanelData();
    const std::int32_t highest =
        m_charid >= 0 && links != nullptr ? links->getHighestLinkLevel(static_cast<std::uint32_t>(m_charid)) : 1;
    if (m_linkMaxLv < 1) {
        Zizuz::logPrintf(1, "%s::renderInfo m_linkMaxLv < 1 \n", owner);
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    const float grey[4] = {0.5f * colour[0], 0.5f * colour[1], 0.5f * colour[2], colour[3]};
    PTexture2D* menu = UIServices::systemTexture(UIServices::kImageLinkMenu);
    for (std::int32_t row = 0; row < kRows; ++row) {
        const bool locked = row >= highest;
        if (UIItem_Sprite* line = rowLines[row]; line != nullptr) {
            const float* tint = locked ? grey : colour;
            line->colorTo(tint[0], tint[1], tint[2], 1.0f, 0.0f, 0);
            line->render();
        }
        drawTexelQuad(menu, x - 28.0f, y + 54.0f + 32.0f * static_cast<float>(row), 48.0f, 16.0f, 752.0f,
                      16.0f * static_cast<float>(row), 48.0f, 16.0f, colour, add);
        if (row >= m_linkMaxLv) {
            continue;
        }
        const LinkAbilityTable::Ability* ability = table != nullptr ? table->findAbility(m_charid, row + 1) : nullptr;
        if (ability == nullptr) {
            Zizuz::logPrintf(1, "%s::renderInfo ability== null (%d), m_charid(%d) \n", owner, row, m_charid);
            continue;
        }
        const char* name = ability->name.text();
        if (name[0] == '\0') {
            const LinkAbilityTable::AbilityText* text = table->findText(ability->abilityId);
            name = text != nullptr ? text->name.text() : "";
        }
        UIDraw::text(x + 30.0f, y + rowY + 32.0f * static_cast<float>(row), name,
                     locked ? 0xFF808080u : 0xFFFFFFFFu, colour[3], 32.0f, 1.0f);
    }
}

void UIItem_LinkAbility::renderInfo() {
    const Vector2 at = getWorldState().positionWithOffset();
    drawRows(at.getX(), at.getY(), 40.0f, "UIItem_LinkAbility");
}

void UIItem_LinkAbility::drawPortrait(float x, float y) {
    if (portrait == nullptr || m_charid == -1) {
        return;
    }
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    drawTexelQuad(portrait, x, y, 512.0f, 256.0f, 0.0f, 0.0f, 512.0f, 256.0f, colour, nullptr);
}

void UIItem_LinkAbility::render() {
    if (isUIParentHidden(this) || (getFlags() & kHidden) != 0) {
        return;
    }
    const Vector2 at = getWorldState().positionWithOffset();
    drawPortrait(at.getX() - 70.0f, at.getY());
    if (frame != nullptr) {
        frame->render();
    }
    renderInfo();
}
