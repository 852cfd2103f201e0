/*
 * Draws a panel for one character: portrait, frame, the link level as a digit, and rows with an
 * icon, a bar and an ability name. The constructor builds the items from the battle table's layout
 * rows and one shared image, leaving the portrait empty. setCharacter has to supply a character
 * before anything is drawn; it loads the portrait, picks the digit and starts the fade. After
 * that, update shades the rows by link level, and render draws the items and writes the names as
 * text. A loaded portrait is held until the next character or the destructor releases it.
 */
#include "game/battle/link/tactics_link_window.h"

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/draw/font_mgr.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"

namespace {

using namespace BattleUiRows;

constexpr float kPanelFadeIn = 0.125f;
constexpr float kDigitCell = 40.0f;
constexpr float kNameSize = 27.3f;
// This is 0.35 of kNameSize (27.3 x 0.35 = 9.555), so the two have to change together.
constexpr float kNameRise = 9.555f;

Zizuz::PRendering::PTexture2D* uiTexture(const BattleTable* table, const UIScript* ui) {
    const BattleUIData* row = find(table, TacticsLinkWindow::kIconRow);
    return row != nullptr ? image(row, ui) : nullptr;
}

// Packs w, x, y and z from the top byte down, each limited to 0-1 first because converting a
// negative float to unsigned is undefined. x 1, y 0.5, z 0 and w 1 give 0xFFFF7F00, as 127.5 is
// truncated to 127.
std::uint32_t nameColourWord(const Zizuz::Math::Vector4& c) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f); };
    return (byte(c.getW()) << 24) | (byte(c.getX()) << 16) | (byte(c.getY()) << 8) | byte(c.getZ());
}

}  // namespace

TacticsLinkWindow::TacticsLinkWindow(const BattleTable* table, UIScript* ui) {
    clearFlags(kInheritPosition);
    Zizuz::PRendering::PTexture2D* sheet = uiTexture(table, ui);
    m_sheet = sheet;
    if (const BattleUIData* row = find(table, kPortraitRow)) {
        const std::int16_t* l = row->layout;
        portrait = UIItem_Sprite2::create(this, l[kLeft], l[kTop], l[kRight], l[kBottom], l[kSourceLeft],
                                          l[kSourceTop], l[kSourceRight], l[kSourceBottom], 0.0f, 0.0f, nullptr, 1.0f);
    }
    frame = UIItem_Frame::create(this, 512, 320, 512, 768, 200, 200, 80, 80, 112, 96, sheet, false);
    levelLabel = UIItem_Sprite::create(this, 0.0f, 0.0f, 48.0f, 32.0f, 672.0f, 0.0f, 720.0f, 32.0f, 380.0f, 234.0f,
                                       sheet, 1.0f);
    m_digitU = 672.0f;
    levelDigit = UIItem_Sprite::create(frame, 0.0f, 0.0f, 40.0f, 48.0f, m_digitU, 624.0f, m_digitU + kDigitCell, 672.0f,
                                       430.0f, 216.0f, sheet, 1.0f);
    const BattleUIData* icons = find(table, kIconRow);
    const BattleUIData* bars = find(table, kBarRow);
    for (std::uint32_t i = 0; i < kRows; ++i) {
        // Rows stand 32 apart on the panel while their icons lie 16 apart in the image: the third
        // row, i = 2, sits 64 lower and takes the strip from 32 to 48. The bars share a single
        // strip.
        const float step = 32.0f * static_cast<float>(i);
        const float iconV = 16.0f * static_cast<float>(i);
        rowIcons[i] = UIItem_Sprite::create(frame, 0.0f, 0.0f, 48.0f, 16.0f, 752.0f, iconV, 800.0f, iconV + 16.0f,
                                            icons != nullptr ? BattleUiRows::position(icons).getX() : 0.0f,
                                            (icons != nullptr ? BattleUiRows::position(icons).getY() : 0.0f) + step, sheet, 0.0f);
        rowBars[i] = UIItem_Sprite::create(frame, 0.0f, 0.0f, 288.0f, 16.0f, 672.0f, 608.0f, 960.0f, 624.0f,
                                           bars != nullptr ? BattleUiRows::position(bars).getX() : 0.0f,
                                           (bars != nullptr ? BattleUiRows::position(bars).getY() : 0.0f) + step, sheet, 0.0f);
    }
}

TacticsLinkWindow::~TacticsLinkWindow() {
    // Has to go first because it still calls the portrait sprite, which is deleted below. The rows
    // and the digit are likewise deleted before the frame they were created under.
    releasePortrait();
    for (std::uint32_t i = 0; i < kRows; ++i) {
        delete rowIcons[i];
        delete rowBars[i];
        rowIcons[i] = rowBars[i] = nullptr;
    }
    delete levelDigit;
    delete levelLabel;
    delete frame;
    delete portrait;
    levelDigit = levelLabel = nullptr;
    frame = nullptr;
    portrait = nullptr;
}

void TacticsLinkWindow::releasePortrait() {
    if (m_portraitEntry != nullptr) {
        if (KX3App* app = getApp()) {
            app->getTextureMgr().releaseTexture(m_portraitEntry);
        }
        m_portraitEntry = nullptr;
    }
    if (portrait != nullptr) {
        portrait->setImage(0, nullptr, false);
    }
}

void TacticsLinkWindow::setCharacter(CharWork* chara, std::int32_t level, std::int32_t highest) {
    // Repeated calls with the same values end here, so an owner may call this every frame without
    // reloading the portrait or starting the fade anew.
    if (chara == character && level == linkLevel && highest == highestLevel) {
        return;
    }
    character = chara;
    linkLevel = level;
    highestLevel = highest;
    if (chara == nullptr) {
        return;
    }
    if (levelDigit != nullptr && levelDigit->sprite != nullptr) {
        // Level 1 is the first digit cell, so level 3 starts at 672 + 2 x 40 = 752.
        const float u = m_digitU + static_cast<float>(level - 1) * kDigitCell;
        (void)setQuadInt(levelDigit->sprite, 0, 0, 40, 48, u, 624.0f, u + kDigitCell, 672.0f, m_sheet);
    }
    releasePortrait();
    KX3App* app = getApp();
    if (app != nullptr && portrait != nullptr) {
        char name[64];
        getLinkFaceImageName(chara->m_battleWork, chara, name, sizeof name);
        m_portraitEntry = app->getTextureMgr().loadTexture(name, nullptr, 0, -1);
        portrait->setImage(0, m_portraitEntry != nullptr ? m_portraitEntry->texture : nullptr, false);
    }
    fadeTo(1.0f, kPanelFadeIn, 0);
}

bool TacticsLinkWindow::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (portrait != nullptr) {
        (void)portrait->update(dt);
    }
    for (std::uint32_t i = 0; i < kRows; ++i) {
        // A linkLevel of 3 leaves rows 1 to 3 white and turns row 4 (i = 3) and those after it
        // grey. The colours are set ahead of the loop that updates these sprites.
        const bool above = static_cast<std::int32_t>(i + 1) > linkLevel;
        const float c = above ? 0.5f : 1.0f;
        for (UIItem_Sprite* s : {rowIcons[i], rowBars[i]}) {
            if (s != nullptr) {
                s->colorTo(c, c, c, 1.0f, 0.0f, 0);
            }
        }
    }
    for (UIItem* item : {static_cast<UIItem*>(frame), static_cast<UIItem*>(levelLabel),
                         static_cast<UIItem*>(levelDigit)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    for (std::uint32_t i = 0; i < kRows; ++i) {
        for (UIItem_Sprite* s : {rowIcons[i], rowBars[i]}) {
            if (s != nullptr) {
                (void)s->update(dt);
            }
        }
    }
    return true;
}

void TacticsLinkWindow::render() {
    if (isHiddenInTree() || character == nullptr) {
        return;
    }
    const float a = getWorldAlpha(true);
    for (UIItem* item : {static_cast<UIItem*>(portrait), static_cast<UIItem*>(frame),
                         static_cast<UIItem*>(levelLabel), static_cast<UIItem*>(levelDigit)}) {
        if (item != nullptr) {
            item->render();
        }
    }
    KX3App* app = getApp();
    const LinkAbilityTable* abilities = app != nullptr ? app->getTables().linkAbility : nullptr;
    if (app != nullptr) {
        // The pitch is 0 for the names and set to 79 after the loop, so an early return between
        // the two would leave it changed for later text.
        app->getFontMgr().setFixedPitch(0, -1);
    }
    const BattleCharWork* fighter = character->m_battleWork;
    const std::uint16_t id = fighter != nullptr ? linkIdOf(*fighter) : character->getId();
    bool named = true;
    for (std::uint32_t i = 0; i < kRows; ++i) {
        if (rowIcons[i] != nullptr) {
            rowIcons[i]->render();
        }
        if (rowBars[i] != nullptr) {
            rowBars[i]->render();
        }
        const std::int32_t level = static_cast<std::int32_t>(i + 1);
        // Two limits apply: linkLevel decides the grey shade, highestLevel whether the name is
        // visible. With 3 and 5, rows 4 and 5 are grey but named, and from row 6 on a name is
        // drawn with alpha 0.
        named = named && level <= highestLevel;
        const LinkAbilityTable::Ability* row = abilities != nullptr ? abilities->findAbility(id, level) : nullptr;
        if (row == nullptr || row->name.text()[0] == '\0' || rowIcons[i] == nullptr) {
            continue;
        }
        const Zizuz::Math::Vector2 at = rowIcons[i]->getWorldPosition(true, true);
        // The name starts one kNameSize past the icon's right edge and takes the icon's colour, so
        // it greys together with its row.
        UIDraw::text(at.getX() + rowIcons[i]->getSize().getX() + kNameSize, at.getY() - kNameRise, row->name.text(),
                     nameColourWord(rowIcons[i]->getWorldColor(true)), named ? a : 0.0f, kNameSize, 1.0f, 0xFF000000u);
    }
    if (app != nullptr) {
        app->getFontMgr().setFixedPitch(79, -1);
    }
}
