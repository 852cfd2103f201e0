// The notebook's enemy page (what the party has analysed of an enemy, its
// stats scaled for the display level as battles scale them) and its battle
// record page.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/status_table.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_page_draw.h"
#include "game/ui/ui_panel_draw.h"

using NotePage::Canvas;

namespace {

constexpr std::uint32_t kEnemyStatGrey = NotePage::rgb(94, 94, 94);
// Bits of MonsInfo::analyzeBits. Each opens one part of the page; a part whose bit is clear is
// drawn with a placeholder.
constexpr std::uint8_t kEnemyHpBit = 0x01;
constexpr std::uint8_t kEnemyExpBit = 0x02;
constexpr std::uint8_t kEnemyShardelBit = 0x04;
constexpr std::uint8_t kEnemyStatsBit = 0x08;
// The bit of the first drop. The second drop uses this value shifted left by one, 0x20, so that
// bit is taken as well.
constexpr std::uint8_t kEnemyDropBit = 0x10;
constexpr std::uint8_t kEnemyGradeBit = 0x40;
// The item id that marks an unused drop slot.
constexpr std::uint16_t kEnemyNoItem = 9999;

// Indexed by ailment, in the same order as ailmentRates and the name texts from 1017. The ids are
// not consecutive, so a new order here must be matched in the other two.
constexpr std::int32_t kEnemyAilmentIcons[16] = {256, 257, 258, 259, 260, 261, 262, 263,
                                            264, 265, 303, 268, 266, 269, 267, 270};
// Red, green and blue from 0 to 255, in the order of the element icons and bytesB; they are
// divided by 255 where the bar is tinted.
constexpr float kEnemyElementColours[7][3] = {{152, 100, 50},  {36, 151, 209}, {226, 112, 93}, {123, 165, 85},
                                         {136, 136, 136}, {193, 174, 99}, {181, 201, 204}};

// The grade cell of an attack-type value: 400, 200, 100 and 50 are 0-3,
// -1 none, anything else 4.
std::int32_t enemyGradeOf(std::int32_t value) {
    switch (value) {
    case 400: return 0;
    case 200: return 1;
    case 100: return 2;
    case 50: return 3;
    case -1: return -1;
    default: return 4;
    }
}

// The four attack-type grade values a row keeps (16-bit, -1 none).
std::int32_t enemyAttackGradeValue(const StatusData& row, std::uint32_t n) {
    // Low byte first: the bytes 0x90, 0x01 give 0x190 = 400. The cast to a signed 16-bit value is
    // what turns 0xFF, 0xFF into -1, which enemyGradeOf needs to see for "none".
    const auto value = static_cast<std::int16_t>(row.bytesC[2 * n] | (row.bytesC[2 * n + 1] << 8));
    return value;
}

// A stat value as the page prints it: "%7d", squeezed by 7 / digits past
// seven digits; the zero BRK as dashes.
float enemyFormatStat(char* out, std::size_t size, std::int64_t value, bool isBreak) {
    // Only BRK has the dashes; a zero in another stat is printed as 0.
    if (isBreak && value == 0) {
        std::snprintf(out, size, "%s", "    ---");
        return 1.0f;
    }
    std::snprintf(out, size, "%7lld", static_cast<long long>(value));
    // The digit counter takes 32 bits, so the value is capped first and anything larger is
    // squeezed as ten digits. Eight digits, such as 12345678, give 7 / 8 = 0.875.
    const std::int32_t digits = countDecimalDigits(static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX)));
    return digits > 7 ? 7.0f / static_cast<float>(digits) : 1.0f;
}

}  // namespace

// Finds the enemy's status row by name, works out its level and stats, then draws the page block
// by block. An entry must be selected before the call, and one of another kind than 4, or without
// a status row, draws nothing. Being registered opens the name, portrait, level, elements and
// ailments; the other parts wait for their own analysis bits.
void UIItem_NoteInfo::renderEnemyPage() {
    KX3App* app = getApp();
    const StatusTable* statuses = app != nullptr ? app->getTables().status : nullptr;
    const auto* enemy = entry->kind == 4 ? static_cast<const NoteMonsTable::MonsData*>(entry->data) : nullptr;
    const StatusData* row = statuses != nullptr && enemy != nullptr ? statuses->findByName(enemy->name.text()) : nullptr;
    if (row == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    const MonsDataInfoManager* notes = app->getMonsDataInfoManager();
    const MonsInfo* info = notes != nullptr ? notes->getInfo(enemy->name.text()) : nullptr;
    const bool registered = info != nullptr;
    // An enemy without a record has no bits set, so the parts gated by them fall back to
    // placeholders without a further test.
    const std::uint8_t bits = registered ? info->analyzeBits : 0;
    CharReviseValues scaleSet{};
    statuses->getCharRevise(row->name.text(), scaleSet);
    std::uint32_t level = row->enemyLevel();
    // The level kept in the record wins over the row's own; zero means that none was recorded.
    if (registered && info->level != 0) {
        level = info->level;
    }
    const ItemManager* items = app->getItemManager();
    // The same scaled level is printed and used for the stats below, so the two agree.
    const std::uint16_t shown = items != nullptr ? items->getScaledEnemyLevel(row, static_cast<std::uint16_t>(level))
                                                 : static_cast<std::uint16_t>(level);
    KX3App::LevelStatus status;
    // When this fails, the stats and the eight shardel counts show question marks even if their
    // bits are set.
    const bool computed = app->getLevelStatus(row->name.text(), shown, &status);
    StatusLevelStats curve;
    curve.level = shown;
    // The field is signed, so a base HP above 2147483647 is capped instead of turning negative.
    curve.first = static_cast<std::int32_t>(std::min<std::uint32_t>(status.baseHp, INT32_MAX));
    curve.values[0] = status.baseStr;
    curve.values[1] = status.baseDef;
    curve.values[2] = status.baseAts;
    curve.values[3] = status.baseAdf;
    if (computed) {
        // Revises HP, STR, DEF, ATS and ADF in place, before the difficulty scaling. EXP, SPD and
        // the break rate do not pass through here and are read straight from status.
        statuses->applyLevelRevise(curve, row);
    }
    // Clamped before narrowing to 8 bits: an offset of 200 becomes 127 and not -56.
    const auto step = static_cast<std::int8_t>(std::clamp(app->getDifficultyLevelOffset(), -128, 127));
    // The kind picks the stat to scale: 0 HP, 1 to 4 STR, DEF, ATS and ADF, 5 SPD, 6 BRK. Negative
    // values become 0 first, since -1 as an unsigned number would be 4294967295.
    const auto scaled = [&](std::uint8_t kind, std::int64_t value) -> std::int64_t {
        return app->scaleStatByRank(kind, step, static_cast<std::uint32_t>(std::max<std::int64_t>(value, 0)),
                                    scaleSet.values);
    };

    // The pitch is not part of the canvas and stays in force until it is set again. So each block
    // that needs another one sets it before drawing, and the page puts back 79, -1 at its end.
    NotePage::setPitch(79, -1);
    page.text(88.0f, 40.0f, registered ? row->text4.text() : NotePage::tableText(234), kEnemyStatGrey, page.alpha, 40.0f);
    page.frame(70.0f, 80.0f, 484.0f, 424.0f);
    const TextureEntry* portrait = registered ? entryImage : unknownEnemyImage;
    // The unknown picture also depends on entryImage: an enemy without a picture of its own gets
    // no portrait, registered or not.
    if (entryImage != nullptr && portrait != nullptr && portrait->texture != nullptr) {
        page.picture(portrait, 86.0f, 82.0f, 256.0f, 256.0f, 0.0f, 0.0f, UIDraw::textureWidth(portrait->texture),
                     UIDraw::textureHeight(portrait->texture), page.colour, page.add);
    }
    page.region(216.0f, 286.0f, 128.0f, 48.0f, 448.0f, 1408.0f, 576.0f, 1456.0f);
    char text[96];
    if (registered) {
        std::snprintf(text, sizeof text, "%3d", static_cast<int>(shown));
    } else {
        std::snprintf(text, sizeof text, "%s", "???");
    }
    page.text(276.0f, 294.0f, text, 0xFFFFFFFFu, page.alpha, 32.0f, 1.0f, 0xFF000000u);

    NotePage::setPitch(100, 56);
    static constexpr const char* kLabels[8] = {"HP ", "BRK", "EXP", "STR", "DEF", "ATS", "ADF", "SPD"};
    const std::int64_t hp = curve.first;
    // The order follows kLabels and known. BRK is a percentage of the revised HP: 2000 HP at a
    // rate of 50 gives 1000 before scaling, and the product is taken in 64 bits so that large HP
    // cannot overflow it. EXP is the one value that is not scaled by rank.
    const std::int64_t values[8] = {
        scaled(0, hp),
        scaled(6, hp * status.breakRate / 100),
        status.baseExp,
        scaled(1, curve.values[0]),
        scaled(2, curve.values[1]),
        scaled(3, curve.values[2]),
        scaled(4, curve.values[3]),
        scaled(5, status.baseSpd),
    };
    // BRK opens with HP, and the five fighting stats share one bit.
    const bool known[8] = {(bits & kEnemyHpBit) != 0,   (bits & kEnemyHpBit) != 0,   (bits & kEnemyExpBit) != 0,
                           (bits & kEnemyStatsBit) != 0, (bits & kEnemyStatsBit) != 0, (bits & kEnemyStatsBit) != 0,
                           (bits & kEnemyStatsBit) != 0, (bits & kEnemyStatsBit) != 0};
    for (std::uint32_t i = 0; i < 8; ++i) {
        const float rowY = 28.0f * static_cast<float>(i);
        page.ruled(340.0f, 118.0f + rowY, 202.0f);
        page.text(358.0f, 100.0f + rowY, kLabels[i], i < 3 ? NotePage::rgb(119, 136, 168) : NotePage::rgb(77, 150, 207),
                  page.alpha, 28.0f);
        float squeeze = 1.0f;
        // Tested before the known bits, so an enemy with this flag shows the fixed text for EXP
        // even when it has not been analysed.
        if (i == 2 && (enemy->flags & 0x2) != 0) {
            std::snprintf(text, sizeof text, "  %s", NotePage::tableText(1100));
        } else if (!known[i] || !computed) {
            std::snprintf(text, sizeof text, "%s", "    ???");
        } else {
            squeeze = enemyFormatStat(text, sizeof text, values[i], i == 1);
        }
        page.text(414.0f, 100.0f + rowY, text, kEnemyStatGrey, page.alpha, 28.0f, squeeze);
    }

    NotePage::setPitch(79, 56);
    // The description needs the stats bit, while the name at the top only needs the enemy to be
    // registered.
    page.text(112.0f, 346.0f, (bits & kEnemyStatsBit) != 0 ? row->text5.text() : NotePage::tableText(234), kEnemyStatGrey,
              page.alpha, 32.0f);

    page.frame(70.0f, 528.0f, 484.0f, 82.0f);
    page.titlePlate(78.0f, 494.0f, 192.0f);
    for (std::uint32_t j = 0; j < 8; ++j) {
        const float iconX = 94.0f + 58.0f * static_cast<float>(j);
        page.icon(static_cast<std::int32_t>(87 + j), iconX, 540.0f, 40.0f, 40.0f, page.colour);
        if ((bits & kEnemyShardelBit) != 0 && computed) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(status.further[j]));
        } else {
            std::snprintf(text, sizeof text, "%s", "???");
        }
        // Centres the count under its 40 wide icon: for j = 1 the icon starts at 152 and its
        // middle is 172, so a text 30 wide starts at 157.
        page.text(iconX + 20.0f - NotePage::measure(text, 24.0f) / 2.0f, 576.0f, text, kEnemyStatGrey, page.alpha, 24.0f,
                  1.0f, packColourWord(page.colour));
    }

    page.frame(70.0f, 634.0f, 484.0f, 96.0f);
    page.titlePlate(78.0f, 600.0f, 240.0f);
    const ItemTable* itemTable = app->getTables().item;
    const std::uint8_t enables[2] = {row->rateA, row->rateB};
    for (std::uint32_t k = 0; k < 2; ++k) {
        const std::uint16_t item = row->dropPairs[0][k];
        const ItemData* drop = itemTable != nullptr && item != kEnemyNoItem ? itemTable->find(item) : nullptr;
        // An unused slot, a zero rate or an unknown item leaves the line blank, without a
        // placeholder that would hint at a drop. The line's height comes from k, so the second
        // drop keeps its place when the first is missing.
        if (item == kEnemyNoItem || enables[k] == 0 || drop == nullptr) {
            continue;
        }
        const float dropY = 650.0f + 38.4f * static_cast<float>(k);
        // Slot 0 tests 0x10 and slot 1 tests 0x20.
        const bool dropKnown = (bits & (kEnemyDropBit << k)) != 0;
        if (dropKnown) {
            const std::int32_t iconId = items != nullptr ? items->getItemIconId(ItemRow::category(*drop), drop) : 0;
            std::snprintf(text, sizeof text, "#%dI%s", static_cast<int>(iconId), drop->action.name.text());
        } else {
            std::snprintf(text, sizeof text, "  %s", NotePage::tableText(234));
        }
        page.text(102.0f, dropY, text, kEnemyStatGrey, page.alpha, 32.0f);
        if (!dropKnown) {
            continue;
        }
        const std::int32_t a = row->dropPairs[1][k];
        const std::int32_t b = row->dropPairs[2][k];
        // A drop of exactly one item is shown without an amount.
        if (a == 1 && b == 1) {
            continue;
        }
        // The amounts go through the integer formatter: a table text is
        // never handed to printf as a format.
        const std::int32_t amounts[2] = {a, b};
        // Equal bounds use the text with one number, others the text with two: 3 and 3 pass a
        // single 3, while 1 and 3 pass both.
        formatIntegers(text, sizeof text, NotePage::tableText(a == b ? 560 : 559), amounts, a == b ? 1 : 2);
        page.text(402.0f, dropY, text, kEnemyStatGrey, page.alpha, 32.0f);
    }

    page.frame(560.0f, 80.0f, 420.0f, 108.0f);
    page.titlePlate(568.0f, 46.0f, 288.0f);
    for (std::uint32_t l = 0; l < 4; ++l) {
        const float plateX = 580.0f + 96.0f * static_cast<float>(l);
        const float cellX = 88.0f * static_cast<float>(l);
        page.region(plateX, 98.0f, 88.0f, 48.0f, cellX, 1408.0f, cellX + 88.0f, 1456.0f);
        const std::int32_t grade = enemyGradeOf(enemyAttackGradeValue(*row, l));
        // "None" is tested before the analysis bit, so it is shown for enemies that have not been
        // graded yet.
        if (grade < 0) {
            page.text(588.0f + 96.0f * static_cast<float>(l), 146.0f, NotePage::tableText(519), kEnemyStatGrey, page.alpha,
                      30.0f);
        } else if ((bits & kEnemyGradeBit) != 0) {
            // The grade is a column in the sheet: a value of 200 is grade 1 and takes the cell
            // from 88 to 176.
            const float gradeX = 88.0f * static_cast<float>(grade);
            page.region(plateX, 146.0f, 88.0f, 24.0f, gradeX, 1456.0f, gradeX + 88.0f, 1480.0f);
        } else {
            page.text(588.0f + 96.0f * static_cast<float>(l), 146.0f, "????", kEnemyStatGrey, page.alpha, 30.0f);
        }
    }

    page.frame(560.0f, 220.0f, 420.0f, 152.0f);
    page.titlePlate(568.0f, 186.0f, 336.0f);
    // Rows with byte2 at zero list only the first four elements.
    const std::uint32_t elements = row->byte2 != 0 ? 7 : 4;
    // Counts from 1 because the icons start at 31 + 1; the arrays are read at m - 1. The first
    // four fill the left column and the rest the right: m = 6 lands in its second row, at y 266.
    for (std::uint32_t m = 1; m <= elements; ++m) {
        const float columnX = m <= 4 ? 584.0f : 786.0f;
        const std::uint32_t r = m <= 4 ? m - 1 : m - 5;
        const float rowY = 236.0f + 30.0f * static_cast<float>(r);
        page.icon(static_cast<std::int32_t>(31 + m), columnX, rowY, 32.0f, 32.0f, page.colour);
        const std::uint8_t efficacy = row->bytesB[m - 1];
        if (registered) {
            std::snprintf(text, sizeof text, "%3d", static_cast<int>(efficacy));
        } else {
            std::snprintf(text, sizeof text, "%s", "???");
        }
        page.text(columnX + 120.0f, rowY + 2.0f, text, NotePage::kGreyText, page.alpha, 28.0f);
        page.region(columnX + 32.0f, rowY + 4.0f, 88.0f, 24.0f, 352.0f, 1408.0f, 440.0f, 1432.0f);
        if (registered) {
            // Each point is 0.36 wide, so 100 gives 36 and 200 gives 72. The source rectangle gets
            // the same width, which cuts the bar off instead of stretching its picture.
            const float width = static_cast<float>(efficacy) * 0.36f;
            const float tint[4] = {kEnemyElementColours[m - 1][0] / 255.0f, kEnemyElementColours[m - 1][1] / 255.0f,
                                   kEnemyElementColours[m - 1][2] / 255.0f, page.alpha};
            page.region(columnX + 40.0f, rowY + 4.0f, width, 24.0f, 360.0f, 1432.0f, 360.0f + width, 1456.0f, tint,
                        page.add);
        }
    }

    page.frame(560.0f, 404.0f, 420.0f, 326.0f);
    page.region(568.0f, 370.0f, 336.0f, 48.0f, 304.0f, 384.0f, 640.0f, 432.0f);
    for (std::uint32_t q = 0; q < 16; ++q) {
        // Two columns of eight: q = 10 goes to the second column, third row, at x 790 and y 500.
        const float ailX = 582.0f + 208.0f * static_cast<float>(q / 8);
        const float ailY = 428.0f + 36.0f * static_cast<float>(q % 8);
        NotePage::setPitch(79, 56);
        page.icon(kEnemyAilmentIcons[q], ailX, ailY, 32.0f, 32.0f, page.colour);
        // A missing name leaves out only the name; the icon and the rate are still drawn.
        if (NotePage::hasText(static_cast<std::int32_t>(1017 + q))) {
            const char* name = NotePage::tableText(static_cast<std::int32_t>(1017 + q));
            page.text(ailX + 38.4f, ailY, name, NotePage::kGreyText, page.alpha, 32.0f,
                      NotePage::squeezeTo(name, 32.0f, 72.0f));
        }
        // The rate uses a wider pitch than the name, so the pitch is switched twice in each pass.
        NotePage::setPitch(100, 56);
        if (registered) {
            std::snprintf(text, sizeof text, "%3d", static_cast<int>(row->ailmentRates[q]));
        } else {
            std::snprintf(text, sizeof text, "%s", "???");
        }
        page.text(ailX + 120.0f, ailY, text, NotePage::kGreyText, page.alpha, 32.0f);
    }
    NotePage::setPitch(79, -1);
}

// Draws the three framed sections of kSections, taking each line's label from the text table and
// its number from the app's battle records. The enemy counts in the header read 0 when there is no
// enemy record manager.
void UIItem_NoteInfo::renderBattleRecordPage() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const Canvas page(*this, sheet);
    NotePage::setPitch(100, 56);
    page.headerStrip(1568.0f, 35.0f);
    const MonsDataInfoManager* notes = app->getMonsDataInfoManager();
    char text[96];
    std::snprintf(text, sizeof text, "#333c%3d/%3d", notes != nullptr ? static_cast<int>(notes->countKnown(false)) : 0,
                  notes != nullptr ? static_cast<int>(notes->countListedEnemies()) : 0);
    page.text(836.0f, 60.0f, text, NotePage::kDarkText, page.alpha, 32.0f);

    struct Section {
        float x, y, w, h, plateV;
        std::int32_t firstText;
        std::int32_t rows;
        std::int32_t counters[11];
        bool lower;
    };
    static constexpr Section kSections[3] = {
        {68.0f, 132.0f, 448.0f, 331.5f, 0.0f, 577, 6, {0, 1, 2, 3, 4, 5}, false},
        {540.0f, 132.0f, 448.0f, 586.5f, 48.0f, 583, 11, {12, 13, 14, 11, 15, 10, 20, 16, 17, 19, 18}, false},
        {68.0f, 489.0f, 444.0f, 229.5f, 96.0f, 594, 4, {6, 7, 8, 9}, true},
    };
    for (const Section& section : kSections) {
        page.frame(section.x, section.y, section.w, section.h);
        page.titlePlate(section.x + 8.0f, section.y - 34.0f, section.plateV);
        for (std::int32_t i = 0; i < section.rows; ++i) {
            const float lineY = section.y + 42.0f + 51.0f * static_cast<float>(i);
            const std::int32_t counter = section.counters[i];
            // This counter's line is a strip from the sheet, with no label or number. Its place is
            // written out for the second section, 11 right of and 25 below the frame's corner, so
            // moving that section means changing it here too. Its text id, 590, is passed over and
            // the next line uses 591.
            if (counter == 16) {
                page.region(551.0f, 157.0f + 51.0f * static_cast<float>(i), 440.0f, 30.0f, 0.0f, 1792.0f, 440.0f,
                            1822.0f);
                continue;
            }
            const std::int32_t textId = section.firstText + i;
            // A line without a text is left out, but the ones below keep their places because
            // lineY depends on i.
            if (!NotePage::hasText(textId)) {
                continue;
            }
            page.ruled(section.x, lineY, section.w);
            std::snprintf(text, sizeof text, "#456c%s", NotePage::tableText(textId));
            const float room = section.lower ? 259.2f : 232.2f;
            const float width = NotePage::measure(text, 28.0f);
            // The label is scaled by room over its measured width: 290.25 wide in a room of 232.2
            // gives 0.8. The test keeps a text of no width from dividing by zero.
            page.text(section.x + 24.0f, lineY - 26.0f, text, 0xFFFFFFFFu, page.alpha, 28.0f,
                      width > 0.0f ? room / width : 1.0f);
            // A counter outside the record array shows 0.
            const std::uint32_t value =
                counter >= 0 && counter < static_cast<std::int32_t>(KX3App::kBattleRecordCount)
                    ? app->m_battleRecords[counter]
                    : 0;
            std::snprintf(text, sizeof text, section.lower ? "#456c%s  #333c %6u" : "#456c%s  #333c%7u",
                          NotePage::tableText(564), static_cast<unsigned>(value));
            page.text(section.x + (section.lower ? 288.0f : 258.0f), lineY - 26.0f, text, 0xFFFFFFFFu, page.alpha,
                      28.0f);
        }
    }
    NotePage::setPitch(79, -1);
}
