/*
 * Shows, one pair after another, how gained link experience raises the pair's level. update()
 * drives it by state: kStart fills the window for entries[current], kCounting runs the number and
 * gauge up, kMessage announces a rise, kAbilities opens two ability panels, and kNext waits for
 * the closing and returns to kStart until the entries run out. The states share timer, which holds
 * input back, and levelled, which decides whether a message follows. Items hang from root but are
 * faded, updated, drawn and deleted through explicit lists, so a new item has to be added to each
 * list that concerns it.
 */
#include "game/battle/link/link_exp_window.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/battle/link/link_data_services.h"
#include "game/draw/font_mgr.h"
#include "game/draw/windows/text_window.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/tables/battle_table.h"
#include "game/tables/character_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"

using Zizuz::PRendering::PTexture2D;

namespace {

using namespace BattleUiRows;

// From this level on there is no next step: the gauge stays full and the count goes straight to
// its target.
constexpr std::uint8_t kTopLevel = 7;
constexpr float kOpenFade = 0.2f;
constexpr float kCloseFade = 0.125f;
// Time of one counting step. A gain that crosses two thresholds takes three steps, one up to each
// threshold and one for the rest, so about three times this.
constexpr float kCountTime = 1.0f;
// Set when an entry or its message comes up; until it has run down, a press does not lead on to
// the next state.
constexpr float kInputWait = 0.75f;
constexpr float kAutoDelay = 1.5f;
constexpr float kOverlayAlpha = 0.6f;
constexpr float kDimmed = 0.4f;
constexpr std::uint16_t kPopSe = 35753;
constexpr std::uint16_t kTickSe = 35754;
constexpr std::uint16_t kPanelsSe = 35756;
constexpr std::uint16_t kConfirmSe = 35009;
constexpr std::int32_t kLevelUpText = 1035;
constexpr std::int32_t kTriggerMode = 1;
constexpr const char* kVardanVoiceHook = "BattleLinkLevelUpPavaneVoice";

// Experience of a link level (9999 without a row; levels past 7 read 7).
std::uint32_t linkLevelExp(std::uint32_t level) {
    // Callers ask for level + 1, so a pair at level 7 asks for 8, which min lets through. A
    // negative result becomes 0, as the cast would otherwise turn it into a huge threshold.
    const std::int32_t exp = getLinkDataServices().getLinkLevelExp(static_cast<std::uint8_t>(std::min(level, 8u)));
    return exp > 0 ? static_cast<std::uint32_t>(exp) : 0;
}

std::uint8_t linkMaxLevel() {
    KX3App* app = getApp();
    const LinkDataMgr* data = app != nullptr ? app->getLinkDataMgr() : nullptr;
    // Without link data the cap is 1, so a pair at level 1 or above cannot rise: a rise needs a
    // level below the cap.
    return data != nullptr ? data->getMaxLinkLevel() : 1;
}

bool anyPairAtTopLinkLevel() {
    KX3App* app = getApp();
    const LinkDataMgr* data = app != nullptr ? app->getLinkDataMgr() : nullptr;
    if (data == nullptr) {
        return false;
    }
    for (std::uint32_t a = 0; a < 64; ++a) {
        // Starting b above a looks up each pair of the 64 ids once and no id with itself, at most
        // 2016 lookups.
        for (std::uint32_t b = a + 1; b < 64; ++b) {
            if (data->getLinkLevel(a, b) >= kTopLevel) {
                return true;
            }
        }
    }
    return false;
}

void playLinkExpSe(std::uint16_t id) { getLinkDataServices().playSe(id); }

// Decides in startEntry() whether the counting is skipped. In a Vardan battle this is false, so
// the figures count up there as they do outside battle.
bool insideNormalBattle() {
    KX3App* app = getApp();
    const FieldScene* field = app != nullptr ? app->getFieldMap() : nullptr;
    return field != nullptr && field->isBattleRunning() && !getLinkDataServices().isVardanBattle();
}

PTexture2D* orDefaultTexture(PTexture2D* texture) { return texture != nullptr ? texture : UIServices::defaultTexture(); }

UIItem_Sprite* linkSheetSprite(UIItem* parent, float w, float h, float u0, float v0, float u1, float v1, float x, float y,
                           PTexture2D* texture) {
    return UIItem_Sprite::create(parent, 0.0f, 0.0f, w, h, u0, v0, u1, v1, x, y, texture, 0.0f);
}

// A label of a layout row on the window's image, at the row's position
// unless y is given.
UIItem_Sprite* linkRowSprite(const BattleTable* table, std::int32_t id, UIItem* parent, PTexture2D* texture,
                         const float* y) {
    const BattleUIData* row = find(table, id);
    // A missing row gives null instead of a sprite. build() copes with that because localAt(),
    // itemWidth() and itemHeight() read null as zero, and the item lists test for null.
    if (row == nullptr) {
        return nullptr;
    }
    const std::int16_t* l = row->layout;
    return UIItem_Sprite::create(parent, l[kLeft], l[kTop], l[kRight], l[kBottom], l[kSourceLeft], l[kSourceTop],
                                 l[kSourceRight], l[kSourceBottom], l[kPosX], y != nullptr ? *y : l[kPosY], texture,
                                 0.0f);
}

UIBtlNum* linkExpNumber(std::uint32_t digits, const BattleUIData* row, bool sign, PTexture2D* texture, UIItem* parent) {
    auto* n = new UIBtlNum(digits, row, sign, false, texture, nullptr);
    n->setParent(parent);
    // The number starts invisible; updateItems() gives it the window's alpha on each update.
    n->fadeTo(0.0f, 0.0f, 0);
    return n;
}

float itemWidth(const UIItem* item) { return item != nullptr ? item->getSize().getX() : 0.0f; }
float itemHeight(const UIItem* item) { return item != nullptr ? item->getSize().getY() : 0.0f; }
Zizuz::Math::Vector2 localAt(const UIItem* item) {
    return item != nullptr ? item->getLocalPosition(false) : Zizuz::Math::Vector2(0.0f, 0.0f);
}

LinkExpList* makeLinkExpWindowObject(bool embedded) { return new LinkExpWindow(embedded); }

}  // namespace

void installLinkExpWindow() { setLinkExpWindowMaker(&makeLinkExpWindowObject); }

// ---- LinkExpAbilityWindow ----

LinkExpAbilityWindow::LinkExpAbilityWindow() {
    uiTexture = UIServices::systemTexture(UIServices::kImageWindow4);
    frame = UIItem_Frame::create(this, 512, 320, 512, 768, 200, 200, 80, 80, 112, 96, uiTexture, false);
    if (frame != nullptr) {
        // The frame stays hidden until openAbilities() shows it. Its own alpha is already 1, so
        // fading the panel is enough to fade the frame.
        frame->hide();
        frame->fadeTo(1.0f, 0.0f, 0);
    }
    for (std::uint32_t i = 0; i < kRows; ++i) {
        // The bars hang from the frame, or from the panel itself when there is no frame. Rows are
        // 32 apart: the third bar sits at 66 + 64 = 130.
        rowBars[i] = linkSheetSprite(frame != nullptr ? static_cast<UIItem*>(frame) : this, 272.0f, 8.0f, 680.0f, 612.0f,
                                 952.0f, 620.0f, 32.0f, 66.0f + 32.0f * static_cast<float>(i), uiTexture);
    }
    pulse.set(1.0f, 0.0f, 0);
}

LinkExpAbilityWindow::~LinkExpAbilityWindow() {
    // The image group belongs to the panel and has to be given back here. The bars are then
    // deleted before the frame they hang from.
    releaseCharacterImage();
    for (UIItem_Sprite*& bar : rowBars) {
        delete bar;
        bar = nullptr;
    }
    delete frame;
    frame = nullptr;
}

void LinkExpAbilityWindow::loadCharacterImage() {
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    // No load is tried for an id without a name row. Getting past this test also means app is not
    // null, which the code below relies on.
    if (charId == -1 || names == nullptr || names->find(charId) == nullptr) {
        return;
    }
    // The earlier group is given back before the next load, so a panel holds one group at most. If
    // the load fails, the panel has no image and render() leaves it out.
    releaseCharacterImage();
    FAssetLoader* loader = app->getAssetLoader();
    char code[32] = {};
    getCharImageCode(nullptr, nullptr, charId, code, sizeof code, true, false, false);
    BoundedText<40> name;
    name.appendf("I_BTLLF%s", code);
    std::uint32_t group = 0;
    if (loader == nullptr || loader->load(name.c_str(), &group, nullptr, nullptr) != 0) {
        return;
    }
    imageGroup = group;
    image = findAssetObject<PTexture2D>(loader, name.c_str());
    imageCharId = charId;
}

void LinkExpAbilityWindow::releaseCharacterImage() {
    KX3App* app = getApp();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (imageGroup != 0 && loader != nullptr) {
        // The loader's deferral flag is switched off for this one unload and then put back as it
        // was, so other users of the loader keep their setting.
        const bool deferred = loader->m_deferUnloads;
        loader->m_deferUnloads = false;
        (void)loader->unload(imageGroup, 0);
        loader->m_deferUnloads = deferred;
    }
    // Clearing the group id turns a repeated call into a no-op. Loading, the kNext state and the
    // destructor can therefore all call this without tracking who came first.
    imageGroup = 0;
    image = nullptr;
    imageCharId = -1;
}

bool LinkExpAbilityWindow::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    const float worldAlpha = getWorldAlpha(true);
    for (std::uint32_t i = 0; i < kRows; ++i) {
        if (UIItem_Sprite* bar = rowBars[i]) {
            float shade = 1.0f;
            float alpha = 1.0f;
            // The bar takes its look from the same rowLook() that renderRows() uses for the icon
            // and name, which keeps the three in step.
            rowLook(i, worldAlpha, shade, alpha);
            bar->colorTo(shade, shade, shade, alpha, 0.0f, 0);
            bar->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
            (void)bar->update(dt);
        }
    }
    // Each time the value arrives it is sent back to the other end, 1 to 0 and 0 to 1 in 0.75
    // each, so one full beat of the glow takes 1.5.
    if (!pulse.isRunning()) {
        pulse.set(pulse.current > 0.0f ? 0.0f : 1.0f, 0.75f, 0);
    }
    (void)pulse.update(dt);
    // The clock stands still while the panel is invisible and otherwise runs at four times dt. The
    // limit of 2.0 in the kAbilities state is thus passed after about 0.5 of real time, and the
    // fade in rowLook() runs from 0.125 to 0.375.
    if (getWorldAlpha(true) > 0.0f) {
        shownTime += 4.0f * dt;
    }
    return true;
}

void LinkExpAbilityWindow::render() {
    if (isHiddenInTree()) {
        return;
    }
    const Zizuz::Math::Vector2 p = getWorldPosition(true, true);
    const Zizuz::Math::Vector4 c = getWorldColor(true);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    // Takes the top left 512 by 256 texels at their own size. Dividing by the real texture size
    // keeps a larger texture from being squeezed into the quad.
    if (image != nullptr && charId != -1) {
        (void)UIDraw::texture(image, p.getX(), p.getY(), 0.0f, 0.0f, 512.0f, 256.0f, 0.0f, 0.0f,
                              512.0f / UIDraw::textureWidth(image), 256.0f / UIDraw::textureHeight(image), 0.0f,
                              colour, nullptr, 0);
    }
    if (frame != nullptr) {
        frame->render();
    }
    // The badge belongs to both panels but uses fixed screen positions, so only the panel marked
    // isLeft draws it; otherwise it would be drawn twice.
    if (isLeft != 0 && colour[3] != 0.0f) {
        renderBadge(colour);
    }
    renderRows(p.getX(), p.getY(), colour);
}

void LinkExpAbilityWindow::renderBadge(const float* colour) {
    const float tw = UIDraw::textureWidth(uiTexture);
    const float th = UIDraw::textureHeight(uiTexture);
    const auto quad = [&](float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
        (void)UIDraw::texture(uiTexture, x, y, 0.0f, 0.0f, w, h, u0 / tw, v0 / th, u1 / tw, v1 / th, 0.0f, colour,
                              nullptr, 0);
    };
    quad(920.0f, 480.0f, 80.0f, 216.0f, 424.0f, 768.0f, 504.0f, 984.0f);
    UIDraw::threeSlice(uiTexture, 700.0f, 396.0f, 520.0f, 64.0f, 736.0f, 416.0f, 96.0f, 96.0f, 96.0f, colour, nullptr,
                       64.0f, 1.0f, 0);
    quad(880.0f, 412.0f, 112.0f, 32.0f, 656.0f, 680.0f, 792.0f, 712.0f);
    if (toLevel >= 1) {
        // The digits lie side by side in cells 40 wide. Level 3 gives 672 + 80 = 752, so the cell
        // from 752 to 792; the limit stops at the cell for 7, from 912 to 952.
        const float u = 672.0f + 40.0f * static_cast<float>(std::min<std::int16_t>(toLevel, kTopLevel) - 1);
        quad(1010.0f, 392.0f, 40.0f, 48.0f, u, 624.0f, u + 40.0f, 672.0f);
    }
}

// Works out the look of row i, which stands for level i + 1. With toLevel 3, alpha 1 and shownTime
// 1.0, r is 0.5: row 2 is bright and solid, row 3 is bright at alpha 0.5, and row 4 is shaded to
// half. Until shownTime passes 0.5 r is 0 and row 3 still looks locked like row 4; after that it
// fades in bright.
void LinkExpAbilityWindow::rowLook(std::uint32_t i, float alpha, float& shade, float& rowAlpha) const {
    const auto level = static_cast<std::int16_t>(i + 1);
    const float r = std::min(std::clamp(shownTime - 0.5f, 0.0f, 1.0f), alpha);
    const bool grey = level > toLevel || (level == toLevel && r <= 0.0f);
    shade = grey ? 0.5f : 1.0f;
    rowAlpha = level == toLevel && r > 0.0f ? r : alpha;
}

void LinkExpAbilityWindow::renderRows(float x, float y, const float* colour) {
    if (charId == -1 || toLevel < 2) {
        return;
    }
    KX3App* app = getApp();
    const LinkAbilityTable* abilities = app != nullptr ? app->getTables().linkAbility : nullptr;
    const float tw = UIDraw::textureWidth(uiTexture);
    const float th = UIDraw::textureHeight(uiTexture);
    // Same formula as in rowLook(), and the two have to change together: here r > 0 switches the
    // glow on, there it ends the grey look of the same row.
    const float r = std::min(std::clamp(shownTime - 0.5f, 0.0f, 1.0f), colour[3]);
    for (std::uint32_t i = 0; i < kRows; ++i) {
        const auto level = static_cast<std::int16_t>(i + 1);
        float shade = 1.0f;
        float rowAlpha = 1.0f;
        rowLook(i, colour[3], shade, rowAlpha);
        const bool grey = shade < 1.0f;
        const float tint[4] = {colour[0] * shade, colour[1] * shade, colour[2] * shade, rowAlpha};
        const float row = 32.0f * static_cast<float>(i);
        if (UIItem_Sprite* bar = rowBars[i]) {
            bar->render();
        }
        const float iconV = 16.0f * static_cast<float>(i);
        (void)UIDraw::texture(uiTexture, x + 32.0f, y + 54.0f + row, 0.0f, 0.0f, 48.0f, 16.0f, 752.0f / tw,
                              iconV / th, 800.0f / tw, (iconV + 16.0f) / th, 0.0f, tint, nullptr, 0);
        if (level == toLevel && r > 0.0f) {
            // Only the level just reached glows. The beat is multiplied by the panel's alpha so
            // that the glow fades out with the panel.
            const float glow[4] = {colour[0], colour[1], colour[2], pulse.current * colour[3]};
            UIDraw::threeSlice(uiTexture, x + 32.0f, y + 36.0f + row, 248.0f, 40.0f, 672.0f, 568.0f, 96.0f, 62.0f,
                               96.0f, glow, nullptr, 40.0f, 1.0f, 0);
        }
        // Rows above the level reached keep their bar and icon but show no ability name.
        if (level > toLevel || abilities == nullptr) {
            continue;
        }
        const LinkAbilityTable::Ability* ability = abilities->findAbility(charId, level);
        if (ability == nullptr || ability->name.text()[0] == '\0') {
            continue;
        }
        if (app != nullptr) {
            // The name is drawn with a fixed pitch of 0; afterwards the pitch is set to 79, not to
            // a remembered value.
            app->getFontMgr().setFixedPitch(0, -1);
        }
        UIDraw::text(x + 100.0f, y + 40.0f + row, ability->name.text(), grey ? 0xff808080u : 0xffffffffu, tint[3],
                     31.0f, 1.0f, 0xff201000u);
        if (app != nullptr) {
            app->getFontMgr().setFixedPitch(79, -1);
        }
    }
}

// ---- LinkExpWindow ----

LinkExpWindow::LinkExpWindow(bool embeddedWindow) : embedded(embeddedWindow ? 1 : 0) {
    table = new BattleTable();
    KX3App* app = getApp();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    std::uint32_t group = 0;
    if (loader != nullptr && loader->load("I_SYSTEM", &group, nullptr, nullptr) == 0) {
        imageGroup = group;
        m_image = findAssetObject<PTexture2D>(loader, "I_LINKMENU");
    }
    // A missing image is only logged. build() puts the default texture in its place, so the items
    // are still made.
    if (m_image == nullptr) {
        Zizuz::logPrintf(1, "LinkExpWindow\tm_image == NULL \n");
    }
    build();
}

void LinkExpWindow::build() {
    PTexture2D* sheet = orDefaultTexture(m_image);
    // The overlay has no parent, so it covers the whole 1920 by 1080 area wherever the window
    // stands. It is black at alpha 0 until startEntry() fades it in.
    overlay = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                    orDefaultTexture(UIServices::systemTexture(UIServices::kImageWhite)), 0.0f);
    if (overlay != nullptr) {
        overlay->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    // Positions of the items below are relative to root, which startEntry() moves to the window's
    // corner.
    root = new UIItem();
    root->fadeTo(0.0f, 0.0f, 0);
    faceBack = linkSheetSprite(root, 312.0f, 144.0f, 712.0f, 272.0f, 1024.0f, 416.0f, 36.0f, 24.0f, sheet);
    expBar = linkSheetSprite(root, 360.0f, 40.0f, 288.0f, 672.0f, 648.0f, 712.0f, 340.0f, 94.0f, sheet);
    nextBar = linkSheetSprite(root, 360.0f, 40.0f, 288.0f, 672.0f, 648.0f, 712.0f, 340.0f, 128.0f, sheet);
    PTexture2D* face = UIServices::defaultTexture();
    faceA = linkSheetSprite(root, 160.0f, 160.0f, 0.0f, 0.0f, 160.0f, 160.0f, 28.0f, 8.0f, face);
    faceB = linkSheetSprite(root, 160.0f, 160.0f, 0.0f, 0.0f, 160.0f, 160.0f, 194.0f, 8.0f, face);
    levelLabel = linkRowSprite(table, 10573, root, sheet, nullptr);
    levelNumber = linkExpNumber(1, find(table, 10574), false, sheet, root);
    levelNumber->moveTo(localAt(levelLabel).getX() + itemWidth(levelLabel), localAt(levelLabel).getY(), 0.0f, 0);
    // This quad is laid around its own origin, 120 to each side and 24 up and down, where the
    // other sprites begin at their top left corner. The position 532, 80 is therefore the banner's
    // centre.
    levelUpBanner = UIItem_Sprite::create(root, -120.0f, -24.0f, 120.0f, 24.0f, 784.0f, 160.0f, 1024.0f, 208.0f,
                                          532.0f, 80.0f, sheet, 0.0f);
    const BattleUIData* barRow = find(table, 10577);
    const BattleUIData* frameRow = find(table, 10576);
    const float frameTexels[4] = {696.0f, 224.0f, 1016.0f, 248.0f};
    const float barTexels[4] = {696.0f, 248.0f, 1018.0f, 272.0f};
    expGauge = UIItem_Gauge::create(root, 320.0f, frameRow != nullptr ? height(frameRow) : 24.0f, frameTexels, 0.0f,
                                    0.0f, 322.0f, barRow != nullptr ? height(barRow) : 24.0f, barTexels, 370, 70, sheet,
                                    0.0f);
    // The two captions take their x from the table, but their y is fixed at 4 below the top of the
    // bars made above, 94 and 128. Moving a bar means changing these as well.
    const float expY = 98.0f;
    const float nextY = 132.0f;
    expLabel = linkRowSprite(table, 10578, root, sheet, &expY);
    nextLabel = linkRowSprite(table, 10580, root, sheet, &nextY);
    const BattleUIData* digitRow = find(table, 10579);
    expNumber = linkExpNumber(4, digitRow, false, sheet, root);
    nextNumber = linkExpNumber(4, digitRow, false, sheet, root);
    for (auto [n, label] : {std::pair{expNumber, expLabel}, std::pair{nextNumber, nextLabel}}) {
        // Each number starts 1.15 caption widths to the right of its caption's left edge, leaving
        // a gap of 15 percent of that width.
        n->moveTo(localAt(label).getX() + 1.15f * itemWidth(label), localAt(label).getY() + 0.3f * itemHeight(label), 0.0f, 0);
    }
    gainNumber = linkExpNumber(5, find(table, 10581), true, sheet, root);
    // The gain goes to the right of the full four-digit field, whatever the number of digits in
    // use, so it does not shift while the experience counts up.
    const float numberWidth = static_cast<float>(expNumber->digitCount()) * expNumber->advance;
    gainNumber->moveTo(localAt(expNumber).getX() + 1.15f * numberWidth, localAt(expNumber).getY() - 0.2f * itemHeight(nextLabel),
                       0.0f, 0);
    abilityWindowA = new LinkExpAbilityWindow();
    abilityWindowB = new LinkExpAbilityWindow();
    abilityWindowA->isLeft = 1;
    for (LinkExpAbilityWindow* panel : {abilityWindowA, abilityWindowB}) {
        panel->fadeTo(0.0f, 0.0f, 0);
    }
}

// Children are deleted before root. The image group is unloaded only after the items built on its
// texture are gone, and the table, whose rows were handed to the numbers, goes last.
LinkExpWindow::~LinkExpWindow() {
    delete abilityWindowA;
    delete abilityWindowB;
    for (UIItem* item : {static_cast<UIItem*>(gainNumber), static_cast<UIItem*>(nextNumber),
                         static_cast<UIItem*>(nextLabel), static_cast<UIItem*>(expNumber),
                         static_cast<UIItem*>(expLabel), static_cast<UIItem*>(expGauge),
                         static_cast<UIItem*>(levelUpBanner), static_cast<UIItem*>(levelNumber),
                         static_cast<UIItem*>(levelLabel), static_cast<UIItem*>(faceB), static_cast<UIItem*>(faceA),
                         static_cast<UIItem*>(nextBar), static_cast<UIItem*>(expBar), static_cast<UIItem*>(faceBack)}) {
        delete item;
    }
    delete root;
    delete overlay;
    KX3App* app = getApp();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (imageGroup != 0 && loader != nullptr) {
        (void)loader->unload(imageGroup, 0);
    }
    delete table;
}

bool LinkExpWindow::create(DrawList* list) {
    (void)Window::create(list);
    m_flags |= kTalkWindow;
    marginLeft = marginRight = 26.0f;
    marginTop = marginBottom = 20.0f;
    timer = 0.0f;
    return true;
}

void LinkExpWindow::prepare() {
    // The mesh serves as the mark that the window was created, so calling this before each use
    // creates it once.
    if (!hasMesh()) {
        KX3App* app = getApp();
        (void)create(app != nullptr ? &app->windowLists[0] : nullptr);
    }
}

void LinkExpWindow::reset() {
    // Both bases have a reset() of their own and each is called by name: one clears the window,
    // the other the entries, current and state.
    Window::reset();
    LinkExpList::reset();
    if (overlay != nullptr) {
        overlay->fadeTo(0.0f, 0.0f, 0);
    }
}

TextWindow* LinkExpWindow::messageWindow() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return nullptr;
    }
    // On a field map the field's own message window is used, elsewhere the application's. kMessage
    // asks again on each update instead of keeping the pointer, and null comes back only without
    // an application.
    auto* field = dynamic_cast<FieldMap*>(app->getFieldMap());
    return field != nullptr ? static_cast<TextWindow*>(&field->m_msgWindow) : &app->messageWindow;
}

// The count has to be complete and the input wait over. A press before that goes to finishAtOnce()
// in update() instead of leading on.
bool LinkExpWindow::entryFinished(const LinkExpEntry& entry) const {
    return entry.shownExp.current == entry.target() && timer <= 0.0f;
}

void LinkExpWindow::popLevel() {
    if (levelUpBanner != nullptr) {
        levelUpBanner->fadeTo(1.0f, 0.0f, 0);
        levelUpBanner->fadeTo(0.0f, 1.5f, 1);
        levelUpBanner->scaleTo(1.5f, 1.5f, 0.0f, 0);
        levelUpBanner->scaleTo(1.0f, 1.0f, 0.25f, 0);
        levelUpBanner->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        levelUpBanner->addColorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.25f, 0);
    }
    playLinkExpSe(kPopSe);
    // Set even when there is no banner, because update() uses it to choose the message over
    // closing.
    levelled = 1;
}

void LinkExpWindow::showFigures(const LinkExpEntry& entry) {
    const std::uint32_t shownExp = entry.shownExp.current;
    levelNumber->setValue(entry.level, false, false);
    // The setter takes a signed number, so totals above 0x7FFFFFFF are held there instead of
    // turning negative.
    expNumber->setValue(static_cast<std::int32_t>(std::min<std::uint32_t>(shownExp, 0x7FFFFFFF)), false, false);
    const bool atMax = entry.level >= linkMaxLevel();
    const std::uint32_t next = linkLevelExp(entry.level + 1u);
    // Shows what is still needed: with the next level at 500 and 420 on display, 80. The
    // comparison comes first because the unsigned difference would wrap once the total has passed
    // the threshold.
    nextNumber->setValue(next > shownExp ? static_cast<std::int32_t>(next - shownExp) : 0, false, atMax);
}

void LinkExpWindow::startEntry() {
    // current has to be a valid index; update() checks it against the count before calling.
    LinkExpEntry& entry = entries[current];
    KX3App* app = getApp();
    const BattleUIData* row = find(table, kWindowRow);
    if (row != nullptr) {
        m_width = width(row);
        m_height = height(row);
        setPosition(position(row).getX(), position(row).getY(), 0.0f);
    }
    buildFrame();
    (void)open(kOpenFade);
    // Centring needs the final size, so it follows the size and frame set-up. It also changes
    // m_position, which is why root is moved only after it.
    centerOnScreen(true, false);
    (void)setNoInput(false);
    setColor(1.0f, 1.0f, 1.0f, 0.0f);
    if (app != nullptr) {
        app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    }
    // In a Vardan battle the screen behind the window is not darkened.
    if (overlay != nullptr && !getLinkDataServices().isVardanBattle()) {
        overlay->fadeTo(kOverlayAlpha, kOpenFade, 0);
    }
    root->fadeTo(1.0f, kOpenFade, 0);
    root->moveTo(m_position[0], m_position[1], 0.0f, 0);
    for (auto [sprite, id] : {std::pair{faceA, entry.charA}, std::pair{faceB, entry.charB}}) {
        // The face is looked up first and requested only when the lookup finds none. The default
        // texture stands in when both give nothing.
        PTexture2D* face = app != nullptr ? app->findFaceImage(static_cast<std::int16_t>(id)) : nullptr;
        if (face == nullptr && app != nullptr) {
            face = app->getFaceImage(static_cast<std::int16_t>(id));
        }
        if (sprite != nullptr && sprite->sprite != nullptr) {
            (void)sprite->sprite->setQuad(0.0f, 0.0f, 160.0f, 160.0f, 0.0f, 0.0f, 160.0f / UIDraw::textureWidth(face),
                                          160.0f / UIDraw::textureHeight(face), orDefaultTexture(face));
        }
    }
    showFigures(entry);
    // The number has five digits, so a larger gain is shown as 99999. The entry itself keeps the
    // full amount.
    gainNumber->setValue(static_cast<std::int32_t>(std::min<std::uint32_t>(entry.gain, 99999)), false, false);
    const std::uint32_t x = linkLevelExp(entry.level);
    const std::uint32_t p = linkLevelExp(entry.level + 1u);
    if (entry.level >= kTopLevel) {
        expGauge->setValue(1, 0.0f, 1);
    } else {
        const std::uint32_t now = entry.shownExp.current;
        // The gauge covers only the current level. With this level at 100, the next at 300 and a
        // total of 150 it shows 50 of 200. The span falls back to 1 when the thresholds do not
        // rise, so it is never 0.
        expGauge->setValue(static_cast<std::int32_t>(now > x ? now - x : 0), 0.0f,
                           static_cast<std::int32_t>(p > x ? p - x : 1));
    }
    // Undoes the dimming that showMessage() may have left from the entry before.
    panelColour(1.0f);
    // The banner and levelled have to be cleared before finishAtOnce() below, which may pop a
    // level: cleared later, its banner and message would be lost.
    if (levelUpBanner != nullptr) {
        levelUpBanner->fadeTo(0.0f, 0.0f, 0);
        levelUpBanner->scaleTo(1.0f, 1.0f, 0.0f, 0);
        levelUpBanner->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    levelled = 0;
    if (insideNormalBattle()) {
        finishAtOnce(entry);
    }
    getLinkDataServices().setAutoWaitTimer(kAutoDelay);
    timer = kInputWait;
}

// Called on each update while counting. It starts one step at a time, up to the next threshold or
// the target, and leaves it to run; the level rises on the call after a threshold has been
// reached.
void LinkExpWindow::countUp(LinkExpEntry& entry) {
    LerpedValue<std::uint32_t>& shownExp = entry.shownExp;
    const std::uint32_t target = entry.target();
    if (entry.level >= kTopLevel) {
        if (!shownExp.isRunning() && shownExp.current != target) {
            shownExp.set(target, kCountTime, 0);
            expGauge->setValue(1, 0.0f, 1);
        }
        if (shownExp.current != target) {
            playLinkExpSe(kTickSe);
        }
        return;
    }
    // Number and gauge both have to come to rest before the next step starts, so that the gauge is
    // seen full before it begins again from empty.
    if (shownExp.isRunning() || (expGauge->fill != nullptr && UIItem::isAnimating(expGauge->fill))) {
        if (shownExp.current != target) {
            playLinkExpSe(kTickSe);
        }
        return;
    }
    if (shownExp.current == target) {
        return;
    }
    const std::uint8_t top = linkMaxLevel();
    // The step before stopped exactly on this threshold, so >= is needed. At most one level is
    // gained per call, and each has its own banner and sound.
    if (entry.level < top && shownExp.current >= linkLevelExp(entry.level + 1u)) {
        ++entry.level;
        popLevel();
        if (entry.level >= kTopLevel) {
            m_topLevelReached = true;
        }
    }
    // Read again after a possible rise, so they belong to the level now shown. Say levels 2, 3 and
    // 4 start at 100, 300 and 600 and 250 grows to 400. The first step counts to 300 with the
    // gauge going from 150 to 200 of 200; then level 3 begins and the second step counts to 400
    // with the gauge going from 0 to 100 of 300.
    const std::uint32_t x = linkLevelExp(entry.level);
    const std::uint32_t p = linkLevelExp(entry.level + 1u);
    const std::uint32_t now = shownExp.current;
    const auto share = [&](std::uint32_t v) { return static_cast<std::int32_t>(v > x ? v - x : 0); };
    const auto span = static_cast<std::int32_t>(p > x ? p - x : 1);
    if (entry.level >= kTopLevel) {
        shownExp.set(target, kCountTime, 0);
        expGauge->setValue(1, 0.0f, 1);
    } else if (p < target && entry.level < top) {
        shownExp.set(p, kCountTime, 0);
        expGauge->setValue(share(now), 0.0f, span);
        expGauge->setValue(span, kCountTime, span);
    } else {
        shownExp.set(target, kCountTime, 0);
        expGauge->setValue(share(now), 0.0f, span);
        // At the cap the target can lie beyond the next threshold; the limit then keeps the gauge
        // at full.
        expGauge->setValue(std::min(share(target), span), kCountTime, span);
    }
}

// Jumps to the result that the steps would reach, for a press during the count and for entries
// shown inside a normal battle.
void LinkExpWindow::finishAtOnce(LinkExpEntry& entry) {
    const std::uint32_t target = entry.target();
    entry.shownExp.set(target, 0.0f, 0);
    const std::uint8_t top = linkMaxLevel();
    bool rose = false;
    // Climbs all levels in one go. With levels 3, 4 and 5 at 300, 600 and 1000, a target of 700
    // takes level 2 to 4, and the gauge then shows 100 of 400.
    while (entry.level < top && entry.level < kTopLevel && target >= linkLevelExp(entry.level + 1u)) {
        ++entry.level;
        rose = true;
    }
    // One banner and sound, however many levels were gained. A second call on the same entry finds
    // nothing to climb and stays silent.
    if (rose) {
        popLevel();
        if (entry.level >= kTopLevel) {
            m_topLevelReached = true;
        }
    }
    if (entry.level >= kTopLevel) {
        expGauge->setValue(1, 0.0f, 1);
        return;
    }
    const std::uint32_t x = linkLevelExp(entry.level);
    const std::uint32_t p = linkLevelExp(entry.level + 1u);
    const auto span = static_cast<std::int32_t>(p > x ? p - x : 1);
    const auto share = static_cast<std::int32_t>(target > x ? std::min<std::uint32_t>(target - x, p - x) : 0);
    expGauge->setValue(share, 0.0f, span);
    expGauge->setValue(share, 0.075f, span);
}

// Changes only the colour multiplier and leaves alpha at 1, since updateItems() looks after the
// fading.
void LinkExpWindow::panelColour(float c) {
    for (UIItem* item : {static_cast<UIItem*>(faceBack), static_cast<UIItem*>(expBar), static_cast<UIItem*>(nextBar),
                         static_cast<UIItem*>(faceA), static_cast<UIItem*>(faceB), static_cast<UIItem*>(levelLabel),
                         static_cast<UIItem*>(levelNumber), static_cast<UIItem*>(levelUpBanner),
                         static_cast<UIItem*>(expGauge), static_cast<UIItem*>(expLabel),
                         static_cast<UIItem*>(expNumber), static_cast<UIItem*>(nextLabel),
                         static_cast<UIItem*>(nextNumber), static_cast<UIItem*>(gainNumber)}) {
        if (item != nullptr) {
            item->setColorMultiplier(c, c, c, 1.0f);
        }
    }
}

void LinkExpWindow::showMessage(const LinkExpEntry& entry) {
    // The dimming comes before the early return, and update() enters kMessage either way; that
    // state tests the message window for null, so it can go on without one.
    panelColour(kDimmed);
    m_colour[0] = m_colour[1] = m_colour[2] = kDimmed;
    KX3App* app = getApp();
    TextWindow* message = messageWindow();
    if (app == nullptr || message == nullptr) {
        return;
    }
    BoundedText<256> text;
    const char* format = getSystemText(kLevelUpText);
    text.appendf(format != nullptr ? format : "", app->getCharacterName(entry.charA, 0),
                 app->getCharacterName(entry.charB, 0), static_cast<std::int32_t>(entry.level));
    (void)message->create(&app->windowLists[0]);
    (void)message->open(kOpenFade);
    message->setText(text.c_str());
    // The layout has to follow the text and precede the centring, which depends on the size of the
    // laid out text.
    message->layoutText();
    message->centerOnScreen(true, true);
    app->resetMessageSpeaker();
    (void)message->setNoInput(false);
    if (getLinkDataServices().isVardanBattle()) {
        if (auto* field = dynamic_cast<FieldMap*>(app->getFieldMap())) {
            field->runBattleSystemHook(kVardanVoiceHook);
        }
    }
}

void LinkExpWindow::openAbilities(const LinkExpEntry& entry) {
    const float xs[2] = {436.0f, 986.0f};
    const std::uint16_t ids[2] = {entry.charA, entry.charB};
    LinkExpAbilityWindow* panels[2] = {abilityWindowA, abilityWindowB};
    for (std::uint32_t n = 0; n < 2; ++n) {
        LinkExpAbilityWindow& panel = *panels[n];
        // Ids from 64 up become -1, for which the panel loads no image and lists no abilities.
        panel.charId = ids[n] < 64 ? static_cast<std::int16_t>(ids[n]) : -1;
        panel.toLevel = entry.level;
        panel.pulse.set(1.0f, 0.0f, 0);
        // Both the fade of the new row and the wait before a press counts run on this clock, so
        // each opening has to start it from 0.
        panel.shownTime = 0.0f;
        // Has to follow the setting of charId, which it reads.
        panel.loadCharacterImage();
        if (panel.frame != nullptr) {
            panel.frame->show();
        }
        panel.moveTo(xs[n], 482.0f, 0.0f, 0);
        panel.fadeTo(1.0f, kOpenFade, 0);
    }
    playLinkExpSe(kPanelsSe);
}

void LinkExpWindow::closeWindow() { Window::close(kOpenFade); }

// In auto mode the request comes once the services' timer has run out; this class sets and reads
// that timer but does not count it down.
bool LinkExpWindow::advanceRequested() {
    LinkDataServices& services = getLinkDataServices();
    if (services.isConfirmPressed()) {
        return true;
    }
    return services.isMessageAutoMode() && services.getAutoWaitTimer() <= 0.0f;
}

void LinkExpWindow::update(float dt) {
    // The base goes first so that the opening and closing flags and the window's alpha read below
    // belong to this update.
    Window::update(dt);
    LinkDataServices& services = getLinkDataServices();
    // Keeps starting the auto delay anew while the window opens or closes, and once when auto mode
    // is toggled. The delay of 1.5 thus counts from the moment the window has settled.
    if ((state == kCounting || state == kMessage || state == kAbilities) &&
        (services.toggleAutoMode() || (m_flags & (kOpening | kClosing)) != 0)) {
        services.setAutoWaitTimer(kAutoDelay);
    }
    switch (state) {
        case kStart:
            if (current < entries.count()) {
                startEntry();
                state = kCounting;
            } else {
                // The entries have run out. The stored link data are checked too, so a pair that
                // was at the top level already also counts for the trophy.
                if (anyPairAtTopLinkLevel()) {
                    m_topLevelReached = true;
                }
                if (overlay != nullptr) {
                    overlay->fadeTo(0.0f, kCloseFade, 0);
                }
                timer = kInputWait;
                // isIdle() is true from here on, which tells the owner that the showing is over.
                state = kFinished;
            }
            break;
        case kCounting: {
            LinkExpEntry& entry = entries[current];
            (void)entry.shownExp.update(dt);
            countUp(entry);
            showFigures(entry);
            // The first press completes the count, and a later one leads on: to the message if a
            // level was gained, otherwise straight to closing.
            if (advanceRequested()) {
                if (!entryFinished(entry)) {
                    finishAtOnce(entry);
                    showFigures(entry);
                } else if (levelled != 0) {
                    showMessage(entry);
                    timer = kInputWait;
                    state = kMessage;
                } else {
                    closeWindow();
                    state = kNext;
                }
            }
            break;
        }
        case kMessage:
            if (timer <= 0.0f) {
                TextWindow* message = messageWindow();
                if (message != nullptr) {
                    (void)message->setNoInput(true);
                }
                if (advanceRequested()) {
                    playLinkExpSe(kConfirmSe);
                    if (message != nullptr) {
                        message->close(kOpenFade);
                    }
                    const LinkExpEntry& entry = entries[current];
                    // Pairs listed as new links skip the ability panels and close directly.
                    if (isNewLink(entry.charA, entry.charB)) {
                        closeWindow();
                        state = kNext;
                    } else {
                        openAbilities(entry);
                        state = kAbilities;
                    }
                }
            }
            break;
        case kAbilities:
            // Spelled out instead of calling advanceRequested() because a press has to wait until
            // the panels have been up for about 0.5, while auto mode does not depend on that
            // clock.
            if ((abilityWindowA->shownTime > 2.0f && services.isConfirmPressed()) ||
                (services.isMessageAutoMode() && services.getAutoWaitTimer() <= 0.0f)) {
                playLinkExpSe(kConfirmSe);
                abilityWindowA->fadeTo(0.0f, kOpenFade, 0);
                abilityWindowB->fadeTo(0.0f, kOpenFade, 0);
                closeWindow();
                state = kNext;
            }
            break;
        case kNext:
            // The images are released only once the closing has ended, as the panels are still
            // fading out with them until then. kStart then takes the next entry or finishes.
            if ((m_flags & (kOpening | kClosing)) == 0) {
                abilityWindowA->releaseCharacterImage();
                abilityWindowB->releaseCharacterImage();
                ++current;
                state = kStart;
            }
            break;
        default:
            break;
    }
    updateItems(dt);
    // Counted down after the switch and stopped at 0, so the tests for timer <= 0 hold from then
    // on.
    timer = timer > dt ? timer - dt : 0.0f;
    // The flag is cleared before the call, so each time the top level is noted leads to one
    // unlock.
    if (m_topLevelReached) {
        m_topLevelReached = false;
        if (KX3App* app = getApp()) {
            app->unlockTrophy(kTopLevelTrophy);
        }
    }
}

void LinkExpWindow::updateItems(float dt) {
    // The items follow the window's own alpha and so fade with its opening and closing. The banner
    // is missing from this list because it runs its own fade.
    const float a = m_colour[3];
    for (UIItem* item : {static_cast<UIItem*>(faceBack), static_cast<UIItem*>(expBar), static_cast<UIItem*>(nextBar),
                         static_cast<UIItem*>(faceA), static_cast<UIItem*>(faceB), static_cast<UIItem*>(levelLabel),
                         static_cast<UIItem*>(levelNumber), static_cast<UIItem*>(expGauge),
                         static_cast<UIItem*>(expLabel), static_cast<UIItem*>(expNumber),
                         static_cast<UIItem*>(nextLabel), static_cast<UIItem*>(nextNumber),
                         static_cast<UIItem*>(gainNumber)}) {
        if (item != nullptr) {
            item->fadeTo(a, 0.0f, 0);
        }
    }
    // While closing, the banner is only pulled down to the window's alpha, never raised, so one
    // that has faded further stays as it is. The test compares states by number, so their order
    // matters.
    if (levelUpBanner != nullptr && state > kAbilities && levelUpBanner->getWorldAlpha(false) > a) {
        levelUpBanner->fadeTo(a, 0.0f, 0);
    }
    (void)root->update(dt);
    // root is updated first because its children take their position and alpha from it. The
    // overlay and the panels hang from no item here but need their update too.
    for (UIItem* item : {static_cast<UIItem*>(faceBack), static_cast<UIItem*>(expBar), static_cast<UIItem*>(nextBar),
                         static_cast<UIItem*>(faceA), static_cast<UIItem*>(faceB), static_cast<UIItem*>(levelLabel),
                         static_cast<UIItem*>(levelNumber), static_cast<UIItem*>(levelUpBanner),
                         static_cast<UIItem*>(expGauge), static_cast<UIItem*>(expLabel),
                         static_cast<UIItem*>(expNumber), static_cast<UIItem*>(nextLabel),
                         static_cast<UIItem*>(nextNumber), static_cast<UIItem*>(gainNumber),
                         static_cast<UIItem*>(overlay), static_cast<UIItem*>(abilityWindowA),
                         static_cast<UIItem*>(abilityWindowB)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
}

void LinkExpWindow::render() {
    // When not embedded, the captured scene is drawn behind everything at 0.35 of its brightness.
    // Inside the result screen this is left out, as it would cover that screen.
    if (embedded == 0) {
        if (PTexture2D* capture = UIServices::sceneCaptureTexture()) {
            const float colour[4] = {0.35f, 0.35f, 0.35f, 1.0f};
            (void)UIDraw::texture(capture, 0.0f, 0.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f,
                                  colour, nullptr, 0);
        }
    }
    if (overlay != nullptr) {
        overlay->render();
    }
    Window::render();
    // The panels come last so that they lie over the window.
    abilityWindowA->render();
    abilityWindowB->render();
}

void LinkExpWindow::drawText() {
    // The order is the drawing order: backgrounds first, then faces, labels and numbers, with the
    // banner last so that nothing in the list covers it.
    for (UIItem* item : {static_cast<UIItem*>(faceBack), static_cast<UIItem*>(expBar), static_cast<UIItem*>(nextBar),
                         static_cast<UIItem*>(faceA), static_cast<UIItem*>(faceB), static_cast<UIItem*>(levelLabel),
                         static_cast<UIItem*>(levelNumber), static_cast<UIItem*>(expGauge),
                         static_cast<UIItem*>(expLabel), static_cast<UIItem*>(expNumber),
                         static_cast<UIItem*>(nextLabel), static_cast<UIItem*>(nextNumber),
                         static_cast<UIItem*>(gainNumber), static_cast<UIItem*>(levelUpBanner)}) {
        if (item != nullptr) {
            item->render();
        }
    }
    // current is one past the last entry once all have been shown, so the entry is looked up only
    // within the count.
    const LinkExpEntry* entry = current < entries.count() ? &entries[current] : nullptr;
    // The same condition as entryFinished(): the cursor appears exactly when a press would lead on
    // instead of completing the count.
    if (timer <= 0.0f && state == kCounting && entry != nullptr && entry->shownExp.current == entry->target()) {
        drawWaitCursor();
    }
}
