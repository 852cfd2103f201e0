// The two partner panels: their texts, the bonus line and their drawing.
#include "game/missions/vardan/vardan_partner_info.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/draw/font_mgr.h"
#include "game/missions/item_manager.h"
#include "game/missions/magic_row_fields.h"
#include "game/missions/table_text_format.h"
#include "game/tables/character_tables.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_text.h"

namespace {

using Zizuz::PRendering::PTexture2D;

// The panel pieces inside the owner's texture.
constexpr float kInfoBackU = 0.0f, kInfoBackV = 592.0f;
constexpr float kFrameU = 0.0f, kFrameV = 776.0f;
constexpr float kSeparatorU = 0.0f, kSeparatorV = 1000.0f;
constexpr std::uint32_t kPortraitLayout = 9;

// Takes both forms of no partner: the compact panel holds -1 and the wide one 0xFFFF, so either is
// turned away before the table is asked. Null also comes back while the app or its table is
// missing.
const CharDataTable::Partner* partnerRow(std::int32_t id) {
    const KX3App* app = getApp();
    const CharDataTable* table = app != nullptr ? app->getTables().charData : nullptr;
    return table != nullptr && id >= 0 && id != 0xFFFF ? table->findPartner(id) : nullptr;
}

// An id of -1 stands for no art. It has to be tested before the cast, which would turn it into
// 65535.
const MagicRow* artRow(std::int16_t id) {
    const KX3App* app = getApp();
    const MagicTable* table = app != nullptr ? app->getTables().magic : nullptr;
    return table != nullptr && id != -1 ? table->find(static_cast<std::uint16_t>(id), 0, 0xFFFF) : nullptr;
}

void deleteTexts(UIItem_Text** texts, std::size_t count) {
    // Nulling the pointers lets clearTexts run again, as it does in createTexts and once more in
    // the destructor, without a double delete.
    for (std::size_t n = 0; n < count; ++n) {
        delete texts[n];
        texts[n] = nullptr;
    }
}

UIItem_Text* makeText(UIItem* parent, float size, float x, float y) {
    return UIItem_Text::create(parent, "", size, true, false, x, y, 1.0f);
}

void drawIcon(std::int32_t icon, float x, float y, float size, float alpha) {
    KX3App* app = getApp();
    float colour[4] = {1.0f, 1.0f, 1.0f, alpha};
    if (app != nullptr && icon > 0) {
        (void)app->drawIcon(icon, x, y, size, size, colour, 1.0f);
    }
}

void showText(UIItem_Text* text, const char* value, float width) {
    // A null text is skipped, which is the case before createTexts and after clearTexts, so a
    // panel can draw without its strings.
    if (text != nullptr) {
        text->setText(value, width);
        text->render();
    }
}

}  // namespace

namespace VardanPartner {

const char* statName(std::uint16_t index) {
    static const char* const kNames[8] = {"", "HP", "STR", "DEF", "ATS", "ADF", "SPD", "EP"};
    return index < 8 ? kNames[index] : "";
}

std::string bonusLine(const std::int16_t values[8]) {
    // Values 4 and 5 are the first stat and its bonus, 6 and 7 the second pair. The unsigned cast
    // makes a negative stat large, -1 becoming 65535, so the range test turns it away too.
    const auto stat1 = static_cast<std::uint16_t>(values[4]);
    const auto stat2 = static_cast<std::uint16_t>(values[6]);
    if (stat1 < 1 || stat1 > 7 || values[5] == 0) {
        return {};
    }
    char line[64];
    std::snprintf(line, sizeof line, "%s+%d", statName(stat1), values[5]);
    // The second pair is added only behind a valid first one; a row with just a second bonus gives
    // an empty line.
    if (stat2 >= 1 && stat2 <= 7 && values[7] != 0) {
        char both[96];
        std::snprintf(both, sizeof both, "%s/%s+%d", line, statName(stat2), values[7]);
        return both;
    }
    return line;
}

}  // namespace VardanPartner

VardanPartnerInfo::~VardanPartnerInfo() { clearTexts(); }

void VardanPartnerInfo::clearTexts() {
    partner = -1;
    deleteTexts(texts, 3);
}

void VardanPartnerInfo::createTexts() {
    // Clearing also sets the partner back to -1, so the owner has to set partner after this call,
    // not before.
    clearTexts();
    texts[0] = makeText(this, 28.0f, 30.0f, 41.0f);
    texts[1] = makeText(this, 28.0f, 54.0f, 94.0f);
    texts[2] = makeText(this, 28.0f, 54.0f, 125.0f);
}

void VardanPartnerInfo::renderWith(PTexture2D* texture) {
    const Vector2 at = getWorldPosition(true, true);
    const float x = at.getX();
    const float y = at.getY();
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    if (colour[3] <= 0.0f) {
        return;
    }
    if (partner != -1) {
        // The portrait is drawn before the back piece, so the back piece lies over it where they
        // overlap.
        CampMenu::renderChrFace(partner, x + 71.0f, y + 2.0f, colour, nullptr, kPortraitLayout, 1.0f, 1.0f, false, 0);
    }
    drawTexelQuad(texture, x, y, 304.0f, 182.0f, kInfoBackU, kInfoBackV, 304.0f, 182.0f, colour, nullptr);
    const CharDataTable::Partner* row = partnerRow(partner);
    if (row == nullptr) {
        return;
    }
    const std::string bonus = VardanPartner::bonusLine(row->values);
    if (!bonus.empty()) {
        showText(texts[0], bonus.c_str(), 236.0f);
    }
    // A first art of -1 ends the drawing, and the second art is not looked at.
    if (row->values[1] == -1) {
        return;
    }
    if (const MagicRow* art = artRow(row->values[1])) {
        showText(texts[1], art->action.name.text(), 212.0f);
        // The icon starts at 26 and is 28 wide, so it ends at 54, where createTexts put the name.
        drawIcon(ItemManager::getMagicIconId(art), x + 26.0f, y + 93.0f, 28.0f, colour[3]);
    }
    if (const MagicRow* art = artRow(row->values[2])) {
        showText(texts[2], art->action.name.text(), 212.0f);
        drawIcon(ItemManager::getMagicIconId(art), x + 26.0f, y + 124.0f, 28.0f, colour[3]);
    }
}

VardanPartnerInfoBattle::~VardanPartnerInfoBattle() { clearTexts(); }

void VardanPartnerInfoBattle::clearTexts() {
    partner = 0xFFFF;
    deleteTexts(texts, 4);
}

void VardanPartnerInfoBattle::createTexts() {
    // Resets partner to 0xFFFF, so setPartner has to follow this call; the other way round the new
    // id would be lost.
    clearTexts();
    texts[0] = makeText(this, 38.0f, 80.0f, 26.0f);
    texts[1] = makeText(this, 38.0f, 80.0f, 112.0f);
    texts[2] = makeText(this, 32.0f, 80.0f, 66.0f);
    texts[3] = makeText(this, 32.0f, 80.0f, 152.0f);
}

void VardanPartnerInfoBattle::setPartner(std::uint16_t id) {
    if (id == partner) {
        return;
    }
    // Just the id is kept; the strings for it are found at the next renderWith.
    partner = id;
    if (id == 0xFFFF) {
        // The owner makes the texts again for its next partner.
        deleteTexts(texts, 4);
    }
}

void VardanPartnerInfoBattle::renderWith(PTexture2D* texture) {
    const Vector2 at = getWorldPosition(true, true);
    const float x = at.getX();
    const float y = at.getY();
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    if (colour[3] <= 0.0f) {
        return;
    }
    // The frame and its two separators are drawn even without a partner; the art rows below depend
    // on one.
    UIDraw::threeSlice(texture, x, y, 840.0f, 224.0f, kFrameU, kFrameV, 64.0f, 64.0f, 64.0f, colour, nullptr, 224.0f,
                       1.0f, 0);
    drawTexelQuad(texture, x + 32.0f, y + 54.0f, 624.0f, 16.0f, kSeparatorU, kSeparatorV, 624.0f, 16.0f, colour, nullptr);
    drawTexelQuad(texture, x + 32.0f, y + 140.0f, 624.0f, 16.0f, kSeparatorU, kSeparatorV, 624.0f, 16.0f, colour,
                  nullptr);
    const CharDataTable::Partner* row = partner != 0xFFFF ? partnerRow(partner) : nullptr;
    if (row == nullptr || row->values[1] == -1) {
        return;
    }
    KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    for (std::uint32_t n = 0; n < 2; ++n) {
        // An art without a table row leaves its place blank, and the other one still draws in its
        // own place.
        const MagicRow* art = artRow(row->values[1 + n]);
        if (art == nullptr) {
            continue;
        }
        // The second art sits 86 lower: names at 26 and 112, help texts at 66 and 152, the places
        // createTexts gave them.
        const float dy = 86.0f * static_cast<float>(n);
        if (UIItem_Text* name = texts[n]) {
            name->moveTo(80.0f, 26.0f + dy, 0.0f, 0);
        }
        showText(texts[n], art->action.name.text(), 320.0f);
        drawIcon(ItemManager::getMagicIconId(art), x + 32.0f, y + 20.0f + dy, 48.0f, colour[3]);
        char cost[32];
        // The cost is padded to four places, so 30 and 120 both give a string of six characters.
        std::snprintf(cost, sizeof cost, "%s%4d", "EP", static_cast<int>(art->epCost));
        UIDraw::text(x + 420.0f, y + 26.0f + dy, cost, packColourWord(colour), colour[3], 38.0f, 1.0f);
        if (items != nullptr) {
            ComposedText help;
            items->getMagicHelpStr(&art->action, MagicFields::useKind(*art), &help, false);
            if (app != nullptr) {
                app->getFontMgr().setFixedPitch(79, 56);
            }
            if (UIItem_Text* text = texts[2 + n]) {
                text->moveTo(80.0f, 66.0f + dy, 0.0f, 0);
            }
            showText(texts[2 + n], help.c_str(), 724.0f);
        }
    }
}
