// The overview's frame: the snapshot of the shown character, its numbers
// and text lines refreshed every frame, the page slide, the tab bar and the
// board page's connectors and slot levels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_chr_name.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

// The id that stands for an empty equipment or quartz slot in the comparisons below.
constexpr std::uint16_t kNoItem = 9999;
constexpr std::int32_t kNotOpenedText = 189;

// The tag put in front of an entry's icon and name, chosen by whether its slot is locked.
const char* lockTag(bool locked) { return locked ? "#974c" : "#999c"; }

void setLine(UIItem_Text* text, const char* line, float width) { text->setText(line, width); }

}  // namespace

// Everything read from the character is cleared first, so that nothing of the last one remains
// when the app, the board row or the item manager is absent. The markers for "no slot" are 0xFFFF
// in boardSlots and 0xFF in lineNumbers. The line refreshers test for slot <= 8, which rejects the
// former.
void UIItem_CharStatusOverview::reload(std::uint16_t chr) {
    KX3App* app = getApp();
    status = KX3App::CharacterStatus{};
    name = nullptr;
    levelExp = nextLevelExp = expToNext = 0;
    boardRow = nullptr;
    for (std::uint32_t n = 0; n < 9; ++n) {
        boardSlots[n] = 0xFFFF;
        slotTypes[n] = slotLines[n] = -1;
        slotLevels[n] = 0;
        lineNumbers[n] = 0xFF;
    }
    // Cleared before the early return too, so a sheet without a character is not reloaded each
    // frame.
    needsRefresh = 0;
    if (app == nullptr || chr == kNoCharacter) {
        status.level = 1;
        // The run marks are derived from lineNumbers, so they are recomputed even here, or they
        // would still describe the last character's board.
        markLineRuns(runStarts, runJoins, lineNumbers);
        return;
    }
    app->copyCharacterStatus(&status, chr);
    name = getCharacterDisplayName(static_cast<std::int16_t>(chr));
    // Negative results are raised to 0 before the cast, as they would otherwise turn into huge
    // unsigned values.
    levelExp = static_cast<std::uint32_t>(std::max(0, app->getExpForLevel(chr, status.level, false)));
    nextLevelExp = static_cast<std::uint32_t>(std::max(0, app->getExpForLevel(chr, status.level + 1u, false)));
    expToNext = static_cast<std::uint32_t>(std::max(0, app->getExpToNextLevel(chr)));
    const LumicoreLineTable* lines = app->getTables().lumicoreLine;
    boardRow = lines != nullptr ? lines->findBase(chr) : nullptr;
    if (const ItemManager* items = app->getItemManager()) {
        (void)items->getBoardSlotList(chr, boardSlots, slotTypes, slotLines);
        for (std::uint32_t n = 0; n < 9; ++n) {
            lineNumbers[n] = slotLines[n] < 0 ? 0xFF : static_cast<std::uint8_t>(slotLines[n]);
            // Levels are stored by list position, not by slot number: slotLevels[n] belongs to
            // slot boardSlots[n]. A level of 0 is shown as not opened by the line refreshers.
            slotLevels[n] = boardSlots[n] <= 8 ? items->getQuartzSlotLevel(chr, boardSlots[n]) : 0;
        }
    }
    // Has to follow the loop that fills lineNumbers.
    markLineRuns(runStarts, runJoins, lineNumbers);
}

void UIItem_CharStatusOverview::updateRing(UIItem_CharCircleGuage* ring, float dt) {
    if (ring == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    // Without an app the cap is 1, so a snapshot at level 1 takes the full-ring branch.
    const std::uint16_t cap = app != nullptr ? app->getMaxLevel() : 1;
    if (charId == kNoCharacter) {
        ring->setValue(100.0f, 0.0f, 0.0f, 0);
        ring->value = -1;
    } else if (status.level < cap) {
        // A level whose next threshold is its own cannot fill: empty.
        if (nextLevelExp <= levelExp) {
            ring->setValue(0.0f, 1.0f, 0.0f, 0);
        } else {
            // The ring counts from the current level's threshold: with thresholds of 1000 and 1500
            // and 1200 experience it shows 200 out of 500. The 64-bit subtraction keeps experience
            // below the threshold negative instead of wrapping round.
            ring->setValue(static_cast<float>(static_cast<std::int64_t>(status.exp) - levelExp),
                           static_cast<float>(nextLevelExp - levelExp), 0.0f, 0);
        }
        ring->value = status.level;
    } else {
        // At or above the cap the ring is full, and the number shown is the cap itself even if the
        // stored level is higher.
        ring->setValue(100.0f, 100.0f, 0.0f, 0);
        ring->value = cap;
    }
    (void)ring->update(dt);
}

// Sets text and colour anew on each call, so the number follows the snapshot and the placeholder
// appears as soon as charId is kNoCharacter. The formats pad to a fixed width, which keeps the
// digits in their columns as values change.
void UIItem_CharStatusOverview::refreshGaugeNumber(UIItem_Num* number, std::int32_t kind, float dt) {
    if (number == nullptr) {
        return;
    }
    const bool shown = charId != kNoCharacter;
    const KX3App* app = getApp();
    const bool capped = app != nullptr && status.level >= app->getMaxLevel();
    switch (kind) {
    case 0: shown ? number->setText("%10d", static_cast<int>(status.exp)) : number->setText("%s", "     -"); break;
    case 1:
        // Three cases: a single dash without a character, three dashes at the level cap where
        // there is no next level, and otherwise the remaining experience.
        if (!shown) {
            number->setText("%s", "     -");
        } else if (capped) {
            number->setText("%s", "   ---");
        } else {
            number->setText("%10d", static_cast<int>(expToNext));
        }
        break;
    case 2: shown ? number->setText("%5d", static_cast<int>(status.hp)) : number->setText("%s", "    -"); break;
    case 3: shown ? number->setText("/%5d", static_cast<int>(status.maxHp)) : number->setText("%s", "/    -"); break;
    case 4: shown ? number->setText("%5d", static_cast<int>(status.ep)) : number->setText("%s", "    -"); break;
    case 5: shown ? number->setText("/%5d", static_cast<int>(status.maxEp)) : number->setText("%s", "/    -"); break;
    case 6: shown ? number->setText("%3d", static_cast<int>(status.cp)) : number->setText("%s", "  -"); break;
    default:
        if (!shown) {
            number->setText("%s", "   ");
        }
        break;
    }
    // White is the base. Kinds 0 and 1 keep it, and the cases below change just the channels they
    // need.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    switch (kind) {
    case 2: {
        // Low means 20 percent or less, tested without division. For a maximum of 5000, 1000 is
        // low (100000 <= 100000) and 1001 is not. The 64-bit products cannot overflow for 32-bit
        // values. Low HP turns red, otherwise it has the yellow of its maximum.
        const bool low = shown && static_cast<std::int64_t>(status.hp) * 100 <= static_cast<std::int64_t>(status.maxHp) * 20;
        g = low ? 0.2f : 0.9f;
        b = low ? 0.2f : 0.0f;
        break;
    }
    case 3: g = 0.9f, b = 0.0f; break;
    case 4: {
        // The same 20 percent test as for HP: red when low, otherwise the cyan that kind 5 has
        // too.
        const bool low = shown && static_cast<std::int64_t>(status.ep) * 100 <= static_cast<std::int64_t>(status.maxEp) * 20;
        r = low ? 1.0f : 0.0f;
        g = low ? 0.0f : 1.0f;
        b = low ? 0.0f : 1.0f;
        break;
    }
    case 5: r = 0.0f; break;
    case 6: {
        // CP has no low threshold: it is green until it reaches 0 and red there.
        const bool empty = shown && status.cp == 0;
        r = empty ? 1.0f : 0.0f;
        g = empty ? 0.0f : 1.0f;
        b = 0.0f;
        break;
    }
    default: break;
    }
    number->colorTo4(Vector4(r, g, b, 1.0f), 0.0f, 0);
    (void)number->update(dt);
}

void UIItem_CharStatusOverview::refreshStatNumber(UIItem_Num* number, std::int32_t kind, float dt) {
    if (number == nullptr) {
        return;
    }
    struct Stat {
        std::int64_t value;
        bool rate;
    };
    // The position is the kind and also the index into pageNumbers, so entries 0 to 5 fill the
    // left column and 6 to 11 the right. Reordering the table moves values on the sheet. Entries
    // 7, 9 and 11 are rates and are printed with a percent sign, for example 5 as " 5%".
    const Stat stats[12] = {{status.str, false},      {status.def, false}, {status.ats, false},
                            {status.adf, false},      {status.spd, false}, {status.mov, false},
                            {status.dex, false},      {status.extra[0], true}, {status.agl, false},
                            {status.extra[1], true},  {status.sizeA, false}, {status.extra2, true}};
    if (kind >= 0 && kind < 12) {
        const Stat& stat = stats[kind];
        if (charId == kNoCharacter) {
            number->setText("%s", stat.rate ? " -" : "  -");
        } else {
            number->setText(stat.rate ? "%2d%%" : "%3d", static_cast<int>(stat.value));
        }
    }
    number->colorTo4(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    (void)number->update(dt);
}

void UIItem_CharStatusOverview::refreshEquipLine(UIItem_Text* text, std::int32_t kind, float dt) {
    if (text == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // Starts empty, so any case that writes nothing below blanks the line instead of leaving the
    // last character's item in it.
    char line[256] = {};
    // items can be non-null only if app is, so app needs no test of its own inside this block.
    if (charId != kNoCharacter && items != nullptr && kind >= 0 && kind <= 4) {
        const std::uint16_t item = items->getEquip(charId, static_cast<std::uint32_t>(kind));
        const ItemData* row = item != kNoItem ? items->getItemData(item) : nullptr;
        // An empty slot and an id without a data row are treated alike: both show the icon of an
        // empty slot.
        if (row != nullptr) {
            std::snprintf(line, sizeof line, "%s#%dI#44x#2y%s",
                          lockTag(items->isEquipSlotLocked(charId, static_cast<std::uint32_t>(kind))),
                          static_cast<int>(items->getItemIconId(ItemRow::category(*row), row)), row->action.name.text());
        } else {
            // One icon per equipment kind; kinds 3 and 4 share theirs. For kind 0 the entry is a
            // fallback that the checks below may replace.
            static constexpr std::int32_t kEmptyIcons[5] = {400, 460, 461, 462, 462};
            std::int32_t icon = kEmptyIcons[kind];
            if (kind == 0) {
                // Who may not change weapons shows none; else the own
                // weapon's icon when the character has one.
                if (app->check_menu_chr_flag(charId, 0x800, -1)) {
                    icon = 0;
                } else if (const ItemData* own = items->findOwnedItemRow(charId, 150)) {
                    icon = items->getItemIconId(150, own);
                }
            }
            if (icon != 0) {
                std::snprintf(line, sizeof line, "#%dI", static_cast<int>(icon));
            }
        }
    }
    setLine(text, line, 312.0f);
    (void)text->update(dt);
}

void UIItem_CharStatusOverview::refreshCoreLine(UIItem_Text* text, std::int32_t kind, UIItem_Text* levelText,
                                                float dt) {
    if (text == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    char line[256] = {};
    std::uint32_t level = 0;
    // Kind 5 reads the first listed slot and kind 6 the second, the two cores that come before the
    // lines' slots in boardSlots.
    const std::uint32_t entry = kind == 6 ? 1 : 0;
    const std::uint16_t slot = boardSlots[entry];
    if (boardRow != nullptr && items != nullptr && slot <= 8 && charId != kNoCharacter) {
        // The slot's own level decides first: at 0 the "not opened" text is shown and the quartz
        // is not looked up. An opened slot shows a bare icon when empty, or the quartz with its
        // lock tag, icon and name.
        if (slotLevels[entry] != 0) {
            const std::uint16_t quartz = items->getQuartz(charId, slot);
            const ItemData* row = quartz != kNoItem ? items->getItemData(quartz) : nullptr;
            if (quartz == kNoItem) {
                std::snprintf(line, sizeof line, "#%dI", 55);
            } else if (row != nullptr) {
                std::snprintf(line, sizeof line, "%s#%dI%s", lockTag(items->checkQuartzLock(charId, slot)),
                              static_cast<int>(items->getItemIconId(ItemRow::category(*row), row)),
                              row->action.name.text());
                // The level stays 0 in the other cases, which blanks the level text beside the
                // line.
                level = items->getMasterQuartzLevel(quartz);
            }
        } else {
            std::snprintf(line, sizeof line, "%s", getSystemText(kNotOpenedText));
        }
    }
    setLine(text, line, 270.0f);
    (void)text->update(dt);
    // The level is a text item of its own, right-aligned, so it keeps its edge whatever the length
    // of the name.
    if (levelText != nullptr) {
        char shown[16] = {};
        if (level > 0) {
            std::snprintf(shown, sizeof shown, "Lv.%2d", static_cast<int>(level));
        }
        levelText->setText(shown, 70.0f);
        (void)levelText->update(dt);
    }
}

void UIItem_CharStatusOverview::refreshBoardLine(UIItem_Text* text, std::int32_t kind, float dt) {
    if (text == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    char line[256] = {};
    // Kinds 9 to 15 map to the list positions 2 to 8, behind the two cores: kind 9 reads
    // boardSlots[2], kind 15 boardSlots[8].
    const std::int32_t entry = kind - 7;
    // The range test guards the array access, and a kind outside it yields 0xFFFF, which fails the
    // slot test below and leaves the line blank.
    const std::uint16_t slot = entry >= 2 && entry <= 8 ? boardSlots[entry] : 0xFFFF;
    if (boardRow != nullptr && items != nullptr && slot <= 8 && charId != kNoCharacter) {
        const std::int16_t type = slotTypes[entry];
        // The icon of an empty slot depends on its type: type 0 gives 71, type 3 gives 58.
        const int emptyIcon = type == 0 ? 71 : type + 55;
        if (slotLevels[entry] != 0) {
            const std::uint16_t quartz = items->getQuartz(charId, slot);
            const ItemData* row = quartz != kNoItem ? items->getItemData(quartz) : nullptr;
            if (quartz == kNoItem) {
                std::snprintf(line, sizeof line, "#%dI  ", emptyIcon);
            } else if (row != nullptr) {
                std::snprintf(line, sizeof line, "%s#%dI%s%s", lockTag(items->checkQuartzLock(charId, slot)),
                              static_cast<int>(items->getItemIconId(ItemRow::category(*row), row)), "#66x",
                              row->action.name.text());
            }
        } else {
            std::snprintf(line, sizeof line, "%s", getSystemText(kNotOpenedText));
        }
    }
    setLine(text, line, 334.0f);
    (void)text->update(dt);
}

bool UIItem_CharStatusOverview::update(float dt) {
    // Comes first, so that the rings, numbers and lines below already show the new character in
    // this frame.
    if (needsRefresh != 0) {
        reload(charId);
    }
    (void)flipProgress.update(dt);
    (void)flipFlash.update(dt);
    (void)root->update(dt);
    (void)pageRoot->update(dt);
    for (int page = 0; page < 2; ++page) {
        // The current page fades in as the previous one fades out, adding up to 1. The current
        // page is tested first, so setting the same page again fades it in from 0. A page that is
        // neither stays invisible.
        const float b = page == currentPage ? flipProgress.current
                        : page == previous ? 1.0f - flipProgress.current
                                           : 0.0f;
        // Both position and alpha are derived from flipProgress, which therefore has to be
        // advanced before this loop.
        pages[page]->moveTo(pagePlaceX(page), 68.0f, 0.0f, 0);
        pages[page]->fadeTo(b, 0.0f, 0);
        (void)pages[page]->update(dt);
    }
    for (UIItem_CharCircleGuage* ring : rings) {
        updateRing(ring, dt);
    }
    // Both pages' copies are refreshed, as both can be on screen during a flip and should agree.
    for (auto& group : headerNumbers) {
        for (std::int32_t kind = 0; kind < 7; ++kind) {
            refreshGaugeNumber(group[kind], kind, dt);
        }
    }
    // Moves by 5 per second, so a full fade of the prompts takes 0.2 s. The clamp stops it at
    // either end, also after a long frame.
    promptAlpha = std::clamp(promptAlpha + (promptShown != 0 ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    for (UIItem_WaveSprite* icon : flipIcons) {
        if (icon != nullptr) {
            (void)icon->update(dt);
        }
    }
    for (std::int32_t kind = 0; kind < 12; ++kind) {
        refreshStatNumber(pageNumbers[kind], kind, dt);
    }
    for (std::int32_t kind = 0; kind < 5; ++kind) {
        refreshEquipLine(texts[kind], kind, dt);
    }
    // Each core line is paired with its level text two places further on: 5 with 7 and 6 with 8.
    refreshCoreLine(texts[5], 5, texts[7], dt);
    refreshCoreLine(texts[6], 6, texts[8], dt);
    // Here the kind is both the index into texts and the number refreshBoardLine() turns into a
    // list position.
    for (std::int32_t kind = 9; kind <= 15; ++kind) {
        refreshBoardLine(texts[kind], kind, dt);
    }
    clock += dt;
    return true;
}

void UIItem_CharStatusOverview::drawHeader(const float* colour) {
    const Vector2 p = root->getWorldState().positionWithOffset();
    // A 1.6 s pulse between 0.4 and 0.8, added to the current tab.
    const float phase = clock * 0.625f - std::floor(clock * 0.625f);
    const float pulse = 0.4f + 0.4f * (std::sin(phase * 2.0f * 3.14159265f) * 0.5f + 0.5f);
    const float glow[4] = {pulse, pulse, pulse, pulse};
    // The bar is drawn narrower than its source: 528 texels across 464 units.
    drawTexelQuad(backSheet, p.getX() + 32.0f, p.getY() + 38.0f, 464.0f, 48.0f, 432.0f, 904.0f, 528.0f, 48.0f, colour,
                  nullptr);
    for (std::int32_t tab = 0; tab < 2; ++tab) {
        const bool current = tab == currentPage;
        // The share by which a tab is raised, up to 12 units. Halfway through the flash the old
        // and the new tab both stand 6 units up. With the same page set again, the current tab
        // rises anew.
        const float h = current ? flipFlash.current : (tab == previous ? 1.0f - flipFlash.current : 0.0f);
        // Tabs are 128 wide but stand 108 apart, so they overlap by 20 and the second is drawn
        // over the first.
        const float x = p.getX() + 156.0f + 108.0f * static_cast<float>(tab);
        const float y = p.getY() + 16.0f - 12.0f * h;
        drawTexelQuad(backSheet, x, y, 128.0f, 72.0f, 560.0f + 128.0f * static_cast<float>(tab), 832.0f, 128.0f, 72.0f,
                      colour, current ? glow : nullptr);
        if (current) {
            drawTexelQuad(backSheet, x, y, 128.0f, 72.0f, 432.0f, 832.0f, 128.0f, 72.0f, colour, nullptr);
            drawTexelQuad(backSheet, x + 42.0f, y + 53.0f, 32.0f, 16.0f, 432.0f, 952.0f, 32.0f, 16.0f, colour, nullptr);
        }
    }
}

// Row r shows list position r + 2, and its y, 430 + 49r, matches the board texts placed in
// build(). A change to those rows must be made here as well. The join piece covers y + 20 to y +
// 60 and so reaches the next row at y + 49. The last row gets no join, since markLineRuns() leaves
// entry 8 clear.
void UIItem_CharStatusOverview::drawLineConnectors(const std::uint8_t* starts, const std::uint8_t* joins,
                                                   const float* colour) {
    const Vector2 p = pages[1]->getWorldState().positionWithOffset();
    for (std::uint32_t row = 0; row < 7; ++row) {
        const float y = p.getY() + 430.0f + 49.0f * static_cast<float>(row);
        if (starts[row + 2] != 0) {
            drawTexelQuad(backSheet, p.getX() + 16.0f, y - 5.0f, 40.0f, 40.0f, 432.0f, 792.0f, 40.0f, 40.0f, colour,
                          nullptr);
        }
        if (joins[row + 2] != 0) {
            drawTexelQuad(backSheet, p.getX() + 40.0f, y + 20.0f, 40.0f, 40.0f, 472.0f, 792.0f, 40.0f, 40.0f, colour,
                          nullptr);
        }
    }
}

void UIItem_CharStatusOverview::drawBoardPage(const float* colour) {
    // Drawn first so that the connectors lie beneath the level icons and the texts.
    drawLineConnectors(runStarts, runJoins, colour);
    KX3App* app = getApp();
    for (std::uint32_t entry = 2; entry < 9 && app != nullptr; ++entry) {
        // The inverse of the kind - 7 mapping in refreshBoardLine(): position 2 belongs to
        // texts[9].
        UIItem_Text* line = texts[entry + 7];
        const std::uint16_t level = slotLevels[entry];
        // Unlisted slots and those of level 0 get no level icon; for level 0 the line already
        // carries the "not opened" text. Level 1 then gives icon 224, level 2 gives 225 and so on.
        if (line == nullptr || boardSlots[entry] > 8 || level == 0) {
            continue;
        }
        const Vector2 at = line->getWorldState().positionWithOffset();
        float iconColour[4] = {colour[0], colour[1], colour[2], colour[3]};
        (void)app->drawIcon(level < 2 ? 224 : level + 223, at.getX() + 23.0f, at.getY() - 9.0f, 48.0f, 48.0f,
                            iconColour, 1.0f);
    }
    // Starts at 5, since texts 0 to 4 belong to page 0 and are drawn by render(). Coming last, the
    // texts lie over the icons.
    for (std::uint32_t n = 5; n < 16; ++n) {
        if (texts[n] != nullptr) {
            texts[n]->render();
        }
    }
}
