/*
 * Turns battle events into short floating texts over the fighters and runs them from a fixed pool
 * of glyph groups. BattlePopup::add picks text, colour and place by kind, takes a group from the
 * pool and hands it to BattlePopupGroup::start, which lays out one glyph per character. Numbers
 * show at once, while words wait in a queue until update lets them start. Each update first copies
 * the followed fighters' positions, then places the groups on the screen, advances and starts
 * them, and last sorts the slots by distance for render. A group goes from queued to showing to
 * finishing and then back to free, ready for reuse.
 */
#include "game/battle/hud/battle_popup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/ui_btl_popup_text.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_services.h"

namespace {

using namespace BattleUiRows;

// Start delay from one glyph to the next: the third glyph (index 2) begins after 0.10. Large words
// don't use it, so their glyphs begin together.
constexpr float kPopupGlyphDelay = 0.05f;
constexpr float kPopupScreenWidth = 1920.0f;
// The anchor is held between these two heights less the texts' own extent, so the usable band is
// 108 to 1032.
constexpr float kPopupScreenTop = 108.0f;
constexpr float kPopupScreenBottom = 1080.0f - 48.0f;
// Has to stay the position of "VANISH" in the kinds table (the 14th entry): add() lets this kind
// alone through for a vanished fighter and doesn't make it follow.
constexpr std::int32_t kPopupVanishKind = 14;
constexpr std::uint32_t kNoPopupsFlag = 0x40;
// The glyph rows are contiguous: 'A' to 'Z' are 10611 to 10636 and '0' to '9' are 10637 to 10646,
// so a character's row is found by adding its offset.
constexpr std::int32_t kPopupLetterRow = 10611;
constexpr std::int32_t kPopupDigitRow = 10637;
constexpr std::int32_t kPopupOtherRow = 10647;
constexpr std::int32_t kPopupDashRow = 10648;

// One kind's look. The kind is the entry's position plus one and add() tests kinds 12, 13 and 14
// by number, so inserting or reordering entries changes what existing callers show.
struct BattlePopupKind {
    const char* text;
    std::int32_t layout;
    float scale;
    float colour[3];
};

// For kinds outside the table; add() gives those a number layout but no text, so they show no
// glyph.
constexpr float kPopupDefaultColour[3] = {0.7f, 0.7f, 0.7f};

// Kinds 1 to 29; the number kinds' text is the value.
constexpr BattlePopupKind kBattlePopupKinds[] = {
    {"%d", BattlePopupGroup::kNumber, 0.7f, {0.7f, 0.7f, 0.7f}},
    {"%d", BattlePopupGroup::kNumber, 0.525f, {0.7f, 0.7f, 0.7f}},
    {"%d", BattlePopupGroup::kNumber, 0.7f, {1.0f, 1.0f, 0.5f}},
    {"%d", BattlePopupGroup::kNumber, 0.7f, {0.5f, 0.5f, 1.0f}},
    {"%d", BattlePopupGroup::kNumber, 0.7f, {1.0f, 0.0f, 0.0f}},
    {"%d", BattlePopupGroup::kNumber, 0.7f, {0.4f, 1.0f, 0.4f}},
    {"%d", BattlePopupGroup::kNumber, 0.7f, {0.33f, 0.5f, 0.33f}},
    {"MISS", BattlePopupGroup::kWord, 0.7f, {1.0f, 0.1f, 0.1f}},
    {"GUARD", BattlePopupGroup::kWord, 0.7f, {0.8f, 0.8f, 0.8f}},
    {"RESIST", BattlePopupGroup::kWord, 0.5f, {0.8f, 0.8f, 0.8f}},
    {"CRITICAL", BattlePopupGroup::kWord, 0.5f, {1.0f, 0.8f, 0.0f}},
    {"UP", BattlePopupGroup::kWord, 0.5f, {1.0f, 0.3f, 0.3f}},
    {"DOWN", BattlePopupGroup::kWord, 0.5f, {0.3f, 0.3f, 1.0f}},
    {"VANISH", BattlePopupGroup::kWord, 0.5f, {0.7f, 0.7f, 0.7f}},
    {"S-CRAFT FAILED", BattlePopupGroup::kWord, 0.5f, {0.3f, 0.3f, 1.0f}},
    {"PERFECT GUARD", BattlePopupGroup::kWord, 0.5f, {0.5f, 0.5f, 1.0f}},
    {"CRAFT GUARD", BattlePopupGroup::kWord, 0.5f, {0.5f, 0.5f, 1.0f}},
    {"ARTS REFLECT", BattlePopupGroup::kWord, 0.5f, {0.0f, 0.5f, 1.0f}},
    {"CRAFT REFLECT", BattlePopupGroup::kWord, 0.5f, {0.0f, 0.5f, 1.0f}},
    {"PERFECT REFLECT", BattlePopupGroup::kWord, 0.5f, {0.5f, 0.5f, 1.0f}},
    {"HP RECOVERY", BattlePopupGroup::kWord, 0.5f, {1.0f, 1.0f, 0.5f}},
    {"CP RECOVERY", BattlePopupGroup::kWord, 0.5f, {0.4f, 1.0f, 0.4f}},
    {"STEALTH", BattlePopupGroup::kWord, 0.5f, {0.0f, 0.5f, 1.0f}},
    {"AT DELAY", BattlePopupGroup::kWord, 0.5f, {0.5f, 0.5f, 0.5f}},
    {"ALL CANCEL", BattlePopupGroup::kWord, 0.5f, {0.5f, 0.5f, 0.5f}},
    {"BREAK", BattlePopupGroup::kLargeWord, 0.5f, {1.0f, 1.0f, 1.0f}},
    {"LVUP EXP GET", BattlePopupGroup::kLargeWord, 0.5f, {0.5f, 1.0f, 1.0f}},
    {"POSSESSION", BattlePopupGroup::kLargeWord, 0.5f, {1.0f, 0.0f, 0.0f}},
    {"MARKING", BattlePopupGroup::kLargeWord, 0.5f, {1.0f, 0.0f, 0.0f}},
};

// "HP", "STR", ... for a stat popup's value; null for none.
const char* popupStatName(std::int32_t value, bool statFlag) {
    // With the flag set the value is read as a different code, in which only 2 has a name; the
    // bits below are not looked at.
    if (statFlag) {
        return value == 2 ? "HP" : nullptr;
    }
    // The whole value is compared, not its bits: 0x8000 gives "STR", but 0x18000 (two stats at
    // once) gives null, and add() then leaves the text empty.
    switch (value) {
        case 0x8000:
            return "STR";
        case 0x10000:
            return "DEF";
        case 0x20000:
            return "ATS";
        case 0x40000:
            return "ADF";
        case 0x80000:
            return "SPD";
        case 0x100000:
            return "MOV";
        default:
            return nullptr;
    }
}

// The advance row of a character, its pad and width.
void popupGlyphMetrics(const BattleTable* table, char c, float& pad, float& width) {
    // Everything that is not a capital, a digit or a dash, such as the space in "AT DELAY" or a
    // lower-case letter, shares this row.
    std::int32_t id = kPopupOtherRow;
    if (c >= 'A' && c <= 'Z') {
        id = kPopupLetterRow + (c - 'A');
    } else if (c >= '0' && c <= '9') {
        id = kPopupDigitRow + (c - '0');
    } else if (c == '-') {
        id = kPopupDashRow;
    }
    // The ids end at 10648, well inside the 16-bit range, so the cast loses nothing.
    const BattleUIData* row = table != nullptr ? table->find(static_cast<std::int16_t>(id)) : nullptr;
    if (row == nullptr) {
        // Without a row the glyph still advances the pen by 1, so the width sums stay defined.
        pad = 0.0f;
        width = 1.0f;
        return;
    }
    // The pad counts on both sides of the glyph: a cell 30 wide with a pad of 2 advances by 34,
    // and the callers draw the glyph at the pen plus the pad.
    pad = static_cast<float>(row->layout[kPosX]);
    width = static_cast<float>(row->layout[kRight] - row->layout[kLeft]) + 2.0f * pad;
}

// Left squared because update() only compares distances with each other, for which the root isn't
// needed.
float popupDistanceSquared(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Groups on the same fighter get identical floats through this copy, which is what lets place()
// find them by exact comparison.
void copyPopupPosition(const BattleCharWork* character, float out[3]) {
    const Zizuz::Math::Vector3 p = character->getPosition();
    out[0] = p.getX();
    out[1] = p.getY();
    out[2] = p.getZ();
}

}  // namespace

// ---- BattlePopupGroup ----

void BattlePopupGroup::reset() {
    // Dropping the pointer matters as much as the state: update() reads the position of the
    // character a group in use still holds.
    character = nullptr;
    std::fill(std::begin(position), std::end(position), 0.0f);
    std::fill(std::begin(offset), std::end(offset), 0.0f);
    origin[0] = origin[1] = 0.0f;
    width = 0.0f;
    state = kFree;
    layout = 0;
    kind = 0;
    scale[0] = scale[1] = 1.0f;
    scaleRest = 1.0f;
    row = -1;
    keep = 0;
    hidden = 0;
    // The glyphs are kept and only made idle; they belong to the group for the life of the
    // BattlePopup.
    for (UIBtlPopupText* glyph : glyphs) {
        if (glyph != nullptr) {
            glyph->reset();
        }
    }
}

// Overwrites whatever the group held, since findFreeGroup() may hand over one that is still fading
// or showing. The glyphs are reset before the new ones start, so a shorter text leaves none of the
// old glyphs behind.
void BattlePopupGroup::start(const Start& s, const BattleTable* table) {
    character = s.character;
    // Following needs a character to read from; without one the group stays at its stored
    // position.
    follow = s.follow && s.character != nullptr ? 1 : 0;
    keep = s.keep;
    if (s.character != nullptr) {
        copyPopupPosition(s.character, position);
    }
    std::copy(std::begin(s.offset), std::end(s.offset), offset);
    origin[0] = s.origin[0];
    origin[1] = s.origin[1];
    scale[0] = scale[1] = s.scale;
    scaleRest = 1.0f;
    layout = s.layout;
    kind = s.kind;
    row = s.row;
    hidden = 0;
    // Holds for words, which wait here for update(); the number branch below replaces it with
    // kShowing before returning.
    state = kQueued;
    width = 0.0f;
    for (UIBtlPopupText* glyph : glyphs) {
        if (glyph != nullptr) {
            glyph->reset();
        }
    }
    const char* text = s.text;
    std::uint32_t length = static_cast<std::uint32_t>(std::strlen(text));
    if (layout == kNumber) {
        // The digits of the value read back, the most significant first;
        // more than 8 digits show nothing.
        const long value = std::labs(std::strtol(text, nullptr, 10));
        // Holds the digits without a sign, so a value of -120 shows as 120.
        char digits[16];
        const int n = std::snprintf(digits, sizeof digits, "%ld", value);
        // An empty text would be read back as 0 and show a "0"; the test on its first character
        // makes it show nothing instead.
        length = n > 0 && n <= 8 && text[0] != '\0' ? static_cast<std::uint32_t>(n) : 0;
        text = length != 0 ? digits : "";
        float pen = origin[0];
        for (std::uint32_t j = 0; j < length; ++j) {
            float pad = 0.0f;
            float advance = 1.0f;
            popupGlyphMetrics(table, text[j], pad, advance);
            if (glyphs[j] != nullptr) {
                glyphs[j]->start(text[j], s.colour, s.addColour, s.scale, pen + pad, origin[1],
                                 kPopupGlyphDelay * static_cast<float>(j));
            }
            // Pen and width grow by the same scaled advance, so the group spans origin[0] to
            // origin[0] + width, the extent place() keeps on the screen.
            pen += advance * s.scale;
            width += advance * s.scale;
        }
        // Numbers skip the queue, so several can be up over one fighter at the same time; add()
        // spreads them over rows.
        state = kShowing;
        return;
    }
    // Text beyond the group's glyphs is cut off, which also keeps the index below inside the
    // array.
    length = std::min(length, kGlyphs);
    float pen = origin[0];
    for (std::uint32_t i = 0; i < length; ++i) {
        float pad = 0.0f;
        float advance = 1.0f;
        popupGlyphMetrics(table, text[i], pad, advance);
        const float delay = layout == kLargeWord ? 0.0f : kPopupGlyphDelay * static_cast<float>(i);
        if (glyphs[i] != nullptr) {
            glyphs[i]->start(text[i], s.colour, s.addColour, s.scale, pen + pad, origin[1], delay);
        }
        pen += advance * s.scale;
        width += advance * s.scale;
    }
}

// Moves the group through its last two stages: showing until each glyph is shown or idle, then
// fading until all are idle, then free. A queued group is left alone, so its glyph delays don't
// run down while it waits.
void BattlePopupGroup::update(float dt) {
    if (state != kShowing && state != kFinishing) {
        return;
    }
    bool settled = true;
    bool idle = true;
    for (UIBtlPopupText* glyph : glyphs) {
        if (glyph == nullptr) {
            continue;
        }
        if (glyph->state != UIBtlPopupText::kIdle) {
            (void)glyph->update(dt);
        }
        // The glyph's state is read after its own update, so a glyph that settles in this step
        // counts at once.
        settled = settled && (glyph->state == UIBtlPopupText::kShown || glyph->state == UIBtlPopupText::kIdle);
        idle = idle && glyph->state == UIBtlPopupText::kIdle;
    }
    // At most one change per call. A group without glyphs counts as both settled and idle, so it
    // finishes in one call and is freed in the next.
    if (state == kShowing && settled) {
        finish();
    } else if (state == kFinishing && idle) {
        reset();
    }
}

// Sends the glyphs that are still in use into their fade, whatever point they had reached. Idle
// ones must stay idle, or the group would wait for them before it is freed.
void BattlePopupGroup::finish() {
    for (UIBtlPopupText* glyph : glyphs) {
        if (glyph != nullptr && glyph->state != UIBtlPopupText::kIdle) {
            glyph->state = UIBtlPopupText::kFade;
        }
    }
    state = kFinishing;
}

// ---- BattlePopup ----

BattlePopup::BattlePopup(const BattleTable* table, UIScript* ui) : m_table(table) {
    const BattleUIData* cellRow = find(table, kCellRow);
    // These defaults stand when the layout row isn't found: the glyphs get a unit cell and no
    // texture, and glyphSize becomes 1.
    float cell[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float texels[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    if (cellRow != nullptr) {
        const std::int16_t* l = cellRow->layout;
        for (std::uint32_t n = 0; n < 4; ++n) {
            cell[n] = static_cast<float>(l[kLeft + n]);
            texels[n] = static_cast<float>(l[kSourceLeft + n]);
        }
        texture = image(cellRow, ui);
    }
    // The mean of the cell's width and height: a cell of 64 by 96 gives 80. add() spaces rows and
    // centres texts by it.
    glyphSize = ((cell[2] - cell[0]) + (cell[3] - cell[1])) / 2.0f;
    // All groups and glyphs are made here once and reused, so showing a popup allocates none of
    // them. Each slot holds a group from here to the destructor, which is why the loops over the
    // slots don't test for null.
    for (BattlePopupGroup*& group : slots) {
        group = new BattlePopupGroup();
        for (UIBtlPopupText*& glyph : group->glyphs) {
            glyph = new UIBtlPopupText(cell, texels, texture);
        }
        group->reset();
    }
}

BattlePopup::~BattlePopup() {
    // Sorting only swaps pointers between the slots, so each group is still held by exactly one
    // slot and is deleted once.
    for (BattlePopupGroup*& group : slots) {
        for (UIBtlPopupText*& glyph : group->glyphs) {
            delete glyph;
            glyph = nullptr;
        }
        delete group;
        group = nullptr;
    }
}

// Prefers a free group, then one already fading, then one still showing, which is cut short.
// Queued groups are not taken, so with every group queued the result is null and add() drops the
// new popup. update() leaves the slots farthest first, so the showing group given up tends to be a
// distant one.
BattlePopupGroup* BattlePopup::findFreeGroup() {
    for (const std::int32_t wanted :
         {BattlePopupGroup::kFree, BattlePopupGroup::kFinishing, BattlePopupGroup::kShowing}) {
        for (BattlePopupGroup* group : slots) {
            if (group->state == wanted) {
                return group;
            }
        }
    }
    Zizuz::logPrintf(2, "Error: Not Enough BattlePopup number\n");
    return nullptr;
}

// Chooses the look from the kind, then the place relative to the fighters' other popups, and only
// then claims a group. The other popups have to be counted before that, because claiming may
// overwrite one of them.
void BattlePopup::add(BattleCharWork* character, std::int32_t kind, std::int32_t value, std::uint8_t keep,
                      bool statFlag) {
    // A fighter carrying COND_VANISH gets no popup except the one announcing it; the state flag
    // blocks that one too.
    if (character != nullptr && ((character->stateFlags & kNoPopupsFlag) != 0 ||
                                 (BattleRules::carries(character, COND_VANISH, false) && kind != kPopupVanishKind))) {
        return;
    }
    BattlePopupGroup::Start s;
    s.character = character;
    s.keep = keep;
    s.kind = kind;
    if (character != nullptr) {
        // Raises the popup to half the fighter's height, or 0.6 of it in these battles: a height
        // of 2 gives 1.0 or 1.2.
        const bool giantRobots = character->battle != nullptr && character->battle->isVardanBattle();
        s.offset[1] = (giantRobots ? 0.6f : 0.5f) * character->getHeight();
    }
    char text[64] = {};
    const BattlePopupKind* row = kind >= 1 && kind <= static_cast<std::int32_t>(std::size(kBattlePopupKinds)) ? &kBattlePopupKinds[kind - 1] : nullptr;
    if (row != nullptr) {
        s.layout = row->layout;
        s.scale = row->scale;
        std::copy(std::begin(row->colour), std::end(row->colour), s.colour);
        if (row->layout == BattlePopupGroup::kNumber) {
            (void)std::snprintf(text, sizeof text, "%d", kind == 1 ? std::abs(value) : value);
        } else if (kind == 12 || kind == 13) {
            // Gives "STR UP" or "HP DOWN". Without a stat name the text stays empty rather than
            // showing a bare "UP".
            if (const char* stat = popupStatName(value, statFlag)) {
                (void)std::snprintf(text, sizeof text, "%s %s", stat, row->text);
            }
        } else {
            (void)std::snprintf(text, sizeof text, "%s", row->text);
        }
    } else {
        s.layout = BattlePopupGroup::kNumber;
        s.scale = 0.7f;
        std::copy(std::begin(kPopupDefaultColour), std::end(kPopupDefaultColour), s.colour);
    }
    // Replaces the table's grey for kind 1 only, so it has to come after the colour has been
    // copied from the row.
    if (kind == 1 && character != nullptr && character->magicWork != nullptr && character->hasKind16Condition()) {
        s.colour[0] = 1.0f;
        s.colour[1] = 0.25f;
        s.colour[2] = 0.0f;
    }
    if (kind == 5) {
        s.addColour[0] = 0.2f;
        s.addColour[1] = 0.7f;
        s.addColour[2] = 1.0f;
        s.addColour[3] = 0.5f;
    }
    s.text = text;
    // The vanish popup stays where the fighter stood when it was added.
    s.follow = kind != kPopupVanishKind;
    const float v = glyphSize * s.scale;
    const auto length = static_cast<float>(std::strlen(text));
    // Centres the text about its anchor, taking a letter to be half a cell wide: with a glyphSize
    // of 80 and a scale of 0.5, v is 40 and "MISS" starts at -(4 * 40) / 4 = -40. Only an
    // estimate, as the real advances come from the glyph rows in start().
    s.origin[0] = -(length * v) / 4.0f;
    if (s.layout == BattlePopupGroup::kNumber) {
        s.origin[1] = -v;
        // One entry more than there are groups: even if each group took a different row, one entry
        // stays false and the search below ends inside the array.
        bool taken[kGroups + 1] = {};
        bool others = false;
        for (const BattlePopupGroup* group : slots) {
            if (group->state != BattlePopupGroup::kFree && group->character == character &&
                group->layout == BattlePopupGroup::kNumber && group->row >= 0) {
                others = true;
                if (group->row <= static_cast<std::int32_t>(kGroups)) {
                    taken[group->row] = true;
                }
            }
        }
        if (others) {
            std::int32_t r = 0;
            // The lowest free row, so gaps left by finished numbers are filled first: with rows 0
            // and 2 taken, r is 1 and the number sits at -2v, one line above row 0.
            while (taken[r]) {
                ++r;
            }
            s.row = r;
            // From -0.5 to 0.499, so stacked numbers shift sideways by up to half a cell.
            const float jitter = static_cast<float>(randomUint() % 1000) / 1000.0f - 0.5f;
            s.origin[0] += jitter * v;
            s.origin[1] = -v - static_cast<float>(r) * v;
        }
    } else {
        // Only waiting words count, because those are the ones that will start together with this
        // one; words already showing will be gone by then.
        std::uint32_t queued = 0;
        for (const BattlePopupGroup* group : slots) {
            queued += group->state == BattlePopupGroup::kQueued && group->character == character &&
                              group->layout == BattlePopupGroup::kWord
                          ? 1
                          : 0;
        }
        s.origin[1] = 0.0f;
        // Words go in pairs, matching the two starts per fighter that update() allows: the first,
        // third and so on sit at the anchor, the ones between sit a line lower and a quarter cell
        // to the right.
        if (queued % 2 == 1) {
            s.origin[0] += v / 4.0f;
            s.origin[1] = v;
            s.row = 1;
        }
    }
    BattlePopupGroup* group = findFreeGroup();
    if (group != nullptr) {
        group->start(s, m_table);
    }
}

// Makes popups fade early, the queued ones included. Groups added with keep set are passed over
// unless all is nonzero.
void BattlePopup::finish(std::int32_t all) {
    for (BattlePopupGroup* group : slots) {
        if ((group->state == BattlePopupGroup::kQueued || group->state == BattlePopupGroup::kShowing) &&
            (all != 0 || group->keep == 0)) {
            group->finish();
        }
    }
}

// Only showing groups count: a word still queued or a group already fading doesn't make this true.
bool BattlePopup::isBusy() const {
    return std::any_of(std::begin(slots), std::end(slots),
                       [](const BattlePopupGroup* g) { return g->state == BattlePopupGroup::kShowing; });
}

// Hands the popups of one fighter to another without restarting them. A null oldChar changes
// nothing, so popups without a fighter are not adopted by accident.
void BattlePopup::replaceChar(BattleCharWork* newChar, BattleCharWork* oldChar) {
    for (BattlePopupGroup* group : slots) {
        if (group->state == BattlePopupGroup::kFree || group->character != oldChar || oldChar == nullptr) {
            continue;
        }
        // With a null newChar the popups play on at the last position copied, since following
        // stops without a character.
        group->character = newChar;
        if (newChar != nullptr) {
            copyPopupPosition(newChar, group->position);
            group->offset[0] = group->offset[2] = 0.0f;
            group->offset[1] = 0.5f * newChar->getHeight();
        }
    }
}

// Takes the fighter's popups down at once, without a fade. Needed before the fighter is deleted,
// because update() and place() call into the character a group holds. A null argument matches the
// popups that have no fighter.
void BattlePopup::removeChar(const BattleCharWork* character) {
    for (BattlePopupGroup* group : slots) {
        if (group->state != BattlePopupGroup::kFree && group->character == character) {
            group->reset();
        }
    }
}

void BattlePopup::resetAll() {
    for (BattlePopupGroup* group : slots) {
        group->reset();
    }
}

// Places the group in slot first together with the later ones at the same world position, moving
// them as one block so that keeping them on the screen doesn't push their rows into each other.
// Marks each in placed so that update() doesn't place it again. The slot must not be free.
void BattlePopup::place(std::uint32_t first, bool placed[kGroups]) {
    BattlePopupGroup& lead = *slots[first];
    // The first group's offset serves for the whole block.
    const float point[3] = {lead.position[0] + lead.offset[0], lead.position[1] + lead.offset[1],
                            lead.position[2] + lead.offset[2]};
    float screen[2] = {};
    float depth = 1.0f;
    const bool projected = UIServices::projectToScreen(point, screen, &depth);
    // The groups at this world position, this one first: their joint extent.
    std::uint32_t sharing[kGroups];
    std::uint32_t count = 0;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    for (std::uint32_t n = first; n < kGroups; ++n) {
        const BattlePopupGroup& g = *slots[n];
        // Exact comparison is intended: groups following one fighter were given the same floats
        // earlier in this update. Earlier slots needn't be searched, as any group there was placed
        // on its own turn.
        if (g.state == BattlePopupGroup::kFree ||
            (n != first && (g.position[0] != lead.position[0] || g.position[1] != lead.position[1] ||
                            g.position[2] != lead.position[2]))) {
            continue;
        }
        if (count == 0) {
            left = g.origin[0];
            right = g.origin[0] + g.width;
            top = bottom = g.origin[1];
        } else {
            left = std::min(left, g.origin[0]);
            right = std::max(right, g.origin[0] + g.width);
            top = std::min(top, g.origin[1]);
            bottom = std::max(bottom, g.origin[1]);
        }
        sharing[count++] = n;
    }
    // A failed projection, a point not in front of the camera or a parked fighter hides the block
    // from render() only; its groups still advance and finish in time.
    const bool parked = lead.character != nullptr && lead.character->isParked();
    const bool hidden = !projected || depth <= 0.0f || parked;
    float x = screen[0];
    float y = screen[1];
    // Holds the block's extent inside the screen, not just its anchor: with left -100 and right
    // 100, x stays within 100 to 1820. The right edge is applied last and so wins for a block
    // wider than the screen.
    x = std::max(x, -left);
    x = std::min(x, kPopupScreenWidth - right);
    y = std::max(y, kPopupScreenTop - top);
    y = std::min(y, kPopupScreenBottom - bottom);
    for (std::uint32_t k = 0; k < count; ++k) {
        BattlePopupGroup& g = *slots[sharing[k]];
        placed[sharing[k]] = true;
        g.hidden = hidden ? 1 : 0;
        for (UIBtlPopupText* glyph : g.glyphs) {
            if (glyph == nullptr || glyph->state == UIBtlPopupText::kIdle) {
                continue;
            }
            glyph->placeAt(x, y);
        }
    }
}

// The order inside matters: positions are copied first, because place() groups by them, and the
// slots are sorted last, because placed is indexed by slot.
bool BattlePopup::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // The fighters with a word showing.
    const BattleCharWork* wordShown[kGroups] = {};
    std::uint32_t wordCount = 0;
    for (const BattlePopupGroup* g : slots) {
        if (g->state == BattlePopupGroup::kShowing && g->layout == BattlePopupGroup::kWord && wordCount < kGroups) {
            wordShown[wordCount++] = g->character;
        }
    }
    // While the analysis is open the glyphs stand still, but groups are still placed and queued
    // words may still change to showing.
    const bool running = battle == nullptr || (battle->targetInfo != nullptr && !battle->targetInfo->isAnalysisOpen());
    UIServices::CameraView view;
    const bool haveCamera = UIServices::getCameraView(&view);
    bool placed[kGroups] = {};
    const BattleCharWork* started[kGroups] = {};
    std::uint32_t startedCount = 0;
    for (std::uint32_t n = 0; n < kGroups; ++n) {
        BattlePopupGroup& g = *slots[n];
        if (g.state == BattlePopupGroup::kFree) {
            continue;
        }
        // All positions are refreshed before the first place() call; doing it in the loop below
        // would compare new positions with old ones and split a fighter's block.
        if (g.follow != 0 && g.character != nullptr) {
            copyPopupPosition(g.character, g.position);
        }
    }
    for (std::uint32_t n = 0; n < kGroups; ++n) {
        BattlePopupGroup& g = *slots[n];
        if (g.state == BattlePopupGroup::kFree) {
            continue;
        }
        if (!placed[n]) {
            place(n, placed);
        }
        if (running) {
            g.update(dt);
        }
        if (g.state == BattlePopupGroup::kQueued) {
            // Words wait until the fighter has no word showing, then at most two start in one
            // update. Large words and numbers already showing are not in the list and hold nothing
            // back, though a queued large word waits like any other.
            const bool wordUp = std::find(wordShown, wordShown + wordCount, g.character) != wordShown + wordCount;
            const auto already = static_cast<std::uint32_t>(std::count(started, started + startedCount, g.character));
            if (!wordUp && already < 2) {
                g.state = BattlePopupGroup::kShowing;
                started[startedCount++] = g.character;
            }
        }
    }
    if (haveCamera) {
        // Farther first, free slots left where they are.
        struct Far {
            float distance;
            BattlePopupGroup* group;
        };
        Far used[kGroups];
        std::uint32_t usedCount = 0;
        for (BattlePopupGroup* g : slots) {
            if (g->state != BattlePopupGroup::kFree) {
                used[usedCount++] = {popupDistanceSquared(g->position, view.eye), g};
            }
        }
        // Stable, so groups at an equal distance, such as those over one fighter, keep their order
        // and don't flicker between frames.
        std::stable_sort(used, used + usedCount, [](const Far& a, const Far& b) { return a.distance > b.distance; });
        std::uint32_t next = 0;
        // Refills the used slots in sorted order: distances 4, free, 9 become 9, free, 4. As many
        // groups were collected as there are used slots, so next can't run past the end.
        for (BattlePopupGroup*& slot : slots) {
            if (slot->state != BattlePopupGroup::kFree) {
                slot = used[next++].group;
            }
        }
    }
    return true;
}

void BattlePopup::render() {
    if (isHiddenInTree()) {
        return;
    }
    // Drawn in slot order, farthest first as update() sorted them, so nearer popups cover the ones
    // behind.
    for (const BattlePopupGroup* g : slots) {
        if (g->state == BattlePopupGroup::kFree || g->hidden != 0) {
            continue;
        }
        for (UIBtlPopupText* glyph : g->glyphs) {
            if (glyph != nullptr && glyph->state != UIBtlPopupText::kIdle) {
                glyph->render();
            }
        }
    }
}
