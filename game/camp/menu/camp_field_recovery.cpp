// The camp's healing: which effects of an item or art can do anything, the
// amounts through the application's heal, the lines of the result and the
// members who thank for it after the menu has closed.
#include "game/camp/menu/camp_field_recovery.h"

#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_menu_base.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/tables/magic_data.h"

namespace CampFieldRecovery {

// The array holds bare pointers, so each string is freed before the reset; resetting alone would
// leak them.
void clearTexts(Zizuz::PArray<char*>& texts) {
    for (char* text : texts) {
        delete[] text;
    }
    (void)texts.reset();
}

// Stores a private copy that clearTexts later frees, so the caller may reuse its buffer at once.
// The text must not be null. If the array cannot grow, the copy is freed and the text is dropped
// without a report.
void pushText(Zizuz::PArray<char*>& texts, const char* text) {
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    if (texts.pushBack(copy) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete[] copy;
    }
}

}  // namespace CampFieldRecovery

namespace {

using namespace CampFieldRecovery;
using Status = KX3App::CharacterStatus;
using Ids = Zizuz::PArray<std::uint16_t>;

// Categories from this value up are handled as items, which matters for the whole-party rules;
// lower ones are handled as arts and get a line per member.
constexpr std::uint8_t kFirstItemCategory = 129;
constexpr std::uint16_t kGamble = 122;

bool holds(const Ids& ids, std::uint16_t id) {
    for (std::uint16_t entry : ids) {
        if (entry == id) {
            return true;
        }
    }
    return false;
}

// Null when there is no application; callers must also expect null for an id without a record.
Status* statusOf(std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    return app != nullptr ? app->getCharacterStatus(id) : nullptr;
}

enum class Pool { Hp, Ep, Cp, None };

// Names the one value whose change is measured as the gain. Combined codes such as 118 or 121 give
// None, so they must be split by partsOf before they reach applyRecoveryEffect, which refuses None
// with -1.
Pool poolOf(std::uint16_t code) {
    switch (code) {
    case 100: case 103: case 106: case 107: case 108: case 116: case 123: return Pool::Hp;
    case 101: case 104: return Pool::Ep;
    case 102: case 105: return Pool::Cp;
    default: return Pool::None;
    }
}

std::int32_t valueOf(const Status& status, Pool pool) {
    switch (pool) {
    case Pool::Hp: return status.hp;
    case Pool::Ep: return status.ep;
    case Pool::Cp: return status.cp;
    default: return 0;
    }
}

// One applied part of a code: the code it goes to the heal as and its p0.
struct Part {
    std::uint16_t code;
    std::uint32_t param;  // index into the effect's parameters
};

// The parts a code is applied as (none for a code the camp does not heal
// with; 122 and 600 are applied on their own).
std::uint32_t partsOf(std::uint16_t code, Part out[3]) {
    // The second number of each part selects which of the effect's parameters that part takes as
    // its only one.
    switch (code) {
    case 100: case 101: case 102: case 103: case 104: case 105: case 106: case 107: case 108: case 116:
        out[0] = {code, 0};
        return 1;
    case 123: out[0] = {103, 0}; return 1;
    case 118: out[0] = {100, 0}; out[1] = {101, 1}; return 2;
    case 119: out[0] = {100, 0}; out[1] = {102, 1}; return 2;
    case 120: out[0] = {101, 0}; out[1] = {102, 1}; return 2;
    // With parameters 30, 20, 10 this becomes code 100 with 30, code 101 with 20 and code 102 with
    // 10.
    case 121: out[0] = {100, 0}; out[1] = {101, 1}; out[2] = {102, 2}; return 3;
    case 124: out[0] = {103, 0}; out[1] = {102, 1}; return 2;
    default: return 0;
    }
}

// Whether the effect can do anything for the target.
bool needs(std::uint16_t code, const Status& s) {
    const bool alive = s.hp > 0;
    const bool hpShort = s.hp < s.maxHp;
    const bool epShort = s.ep < s.maxEp;
    const bool cpShort = s.cp < s.maxCp;
    switch (code) {
    case 100: case 103: case 108: return alive && hpShort;
    case 101: case 104: return alive && epShort;
    case 102: case 105: return alive && cpShort;
    // No alive test here: a member at 0 HP is below the maximum and so counts as needing the
    // effect.
    case 106: case 107: case 116: case 123: return hpShort;
    // For a combined code one short value is enough: with full HP and EP at 10 of 50, code 118
    // still applies.
    case 118: return alive && (hpShort || epShort);
    case 119: case 124: return alive && (hpShort || cpShort);
    case 120: return alive && (epShort || cpShort);
    case 121: return alive && (hpShort || epShort || cpShort);
    // Offered even to a member whose values are all full, since only being alive is asked for.
    case kGamble: return alive;
    case kReviveAndEp: return hpShort || epShort;
    default: return false;
    }
}

// The camp menu's lists of members who thank for a heal once it has closed.
void recordReaction(std::uint16_t id, std::uint8_t category) {
    KX3App* app = CampMenuFlow::app();
    FieldMap* field = CampMenuFlow::field();
    CampMenu* camp = field != nullptr ? field->getHeapMembers().campMenu : nullptr;
    if (app == nullptr || camp == nullptr) {
        return;
    }
    const Ids& members = getCampMemberList();
    const Ids& fixed = CampParty::fixedMembers();
    // Clamps the front count to 0 through 4: -1 becomes 0 and 6 becomes 4. The loop below also
    // stops at the end of the member list.
    std::uint32_t front = static_cast<std::uint32_t>(CampParty::frontCount() > 0 ? CampParty::frontCount() : 0);
    front = front < 4 ? front : 4;
    bool battleMember = false;
    for (std::uint32_t n = 0; n < front && n < members.count(); ++n) {
        battleMember = battleMember || (members[n] == id && !holds(fixed, id));
    }
    // A member is recorded when in the party, among the front members or fixed; for anyone else
    // the heal itself still stands, only the thanks are left out.
    if (!app->isPartyMember(id) && !battleMember && !holds(fixed, id)) {
        return;
    }
    // List and kind go together: 0 with 24 by default, 1 with 25 for categories 211, 212 and 214,
    // 2 with 26 for category 213.
    std::uint32_t list = 0;
    std::int32_t kind = 24;
    if (category == 213) {
        list = 2;
        kind = 26;
    } else if (category == 211 || category == 212 || category == 214) {
        list = 1;
        kind = 25;
    }
    // Each member stands at most once in a list, however many effects healed them; a repeat also
    // leaves m_reactionKind alone.
    if (holds(camp->m_reactionMembers[list], id)) {
        return;
    }
    (void)camp->m_reactionMembers[list].pushBack(id);
    // One kind is kept for the whole menu, so the last newly recorded member decides it.
    camp->m_reactionKind = kind;
}

// Adds one line ending in a newline. When the system text is missing, the buffer stays as it was,
// so a caller can end up with an empty text.
void appendLine(BoundedText<kTextCapacity>& text, std::int32_t id, const TableTextArg* args, std::uint32_t count) {
    const char* format = getSystemText(id);
    if (format == nullptr) {
        Zizuz::logPrintf(1, "CampMenu: text %d is missing\n", static_cast<int>(id));
        return;
    }
    text.appendFormat(format, args, count);
    text.append("\n");
}

// Code 122 on every target: each line joins the effect's text and the text
// so far becomes one more result text.
std::int32_t applyGamble(std::uint16_t casterId, const Status* caster, const Ids& targets,
                         const std::int32_t params[3], std::uint8_t category, Zizuz::PArray<char*>& texts) {
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr) {
        return -1;
    }
    BoundedText<kTextCapacity> text;
    std::int32_t result = 0;
    for (std::uint16_t id : targets) {
        Status* target = statusOf(id);
        if (target == nullptr) {
            continue;
        }
        // Must be read before calcHeal, which changes the target's status; the gain is the
        // difference afterwards.
        const std::int32_t before = target->cp;
        const std::int32_t value = app->calcHeal(caster, target, kGamble, params, casterId, category, true, false);
        std::int32_t part = 0;
        // 9999 is the heal's answer for a failed gamble, not an amount, so it is tested before the
        // CP values are compared.
        if (value == 9999) {
            const TableTextArg args[] = {TableTextArg::of(CampMenuFlow::displayName(id))};
            appendLine(text, kTextGambleFailed, args, 1);
            part = -2;
        } else if (target->cp > before) {
            const TableTextArg args[] = {TableTextArg::of(CampMenuFlow::displayName(id)),
                                         TableTextArg::of(std::int32_t{target->cp} - before)};
            appendLine(text, kTextCpGain, args, 2);
            part = 1;
        } else {
            // Unchanged CP without a failure adds no line and leaves the result as it was.
            continue;
        }
        // The buffer is not cleared between targets: three targets with a line each give texts of
        // one, two and three lines.
        pushText(texts, text.c_str());
        // The first outcome stays: a failure (-2) followed by a gain (1) returns -2, though both
        // lines are shown. With no outcome at all the result is 0.
        result = result != 0 ? result : part;
    }
    return result;
}

// Applies one effect that some target needs: the first non-zero result of
// its parts.
std::int32_t applyEffect(std::uint16_t casterId, const Status* caster, const Ids& targets, const Effect& effect,
                         std::uint8_t category, Zizuz::PArray<char*>& texts) {
    // The gamble is not split into parts because calcHeal takes its three parameters together.
    if (effect.code == kGamble) {
        return applyGamble(casterId, caster, targets, effect.params, category, texts);
    }
    if (effect.code == kReviveAndEp) {
        // Both halves of the joined code use the same first parameter.
        const std::int32_t params[3] = {effect.params[0], 0, 0};
        // Revival has to come first. The EP part passes over members at 0 HP, so in the other
        // order a member raised here would get no EP.
        const std::int32_t revive =
            applyRecoveryEffect(casterId, targets, MAGADD_RESURRECT_PER, params, category, texts);
        const std::int32_t ep = applyRecoveryEffect(casterId, targets, MAGADD_EP_RECOVERY_PER, params, category, texts);
        // Either half gaining is a success; otherwise -1, never 0. For a whole party the EP text
        // replaces the revival text, so one text remains.
        return revive == 1 || ep == 1 ? 1 : -1;
    }
    Part parts[3];
    const std::uint32_t count = partsOf(effect.code, parts);
    // A code without parts cannot be applied outside battle.
    if (count == 0) {
        return -1;
    }
    std::int32_t result = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        // The chosen parameter moves to the front: code 118 with 50 and 20 runs code 100 with {50,
        // 0, 0}, then code 101 with {20, 0, 0}.
        const std::int32_t params[3] = {effect.params[parts[n].param], 0, 0};
        const std::int32_t part = applyRecoveryEffect(casterId, targets, parts[n].code, params, category, texts);
        // A gain in any part wins; without one the first non-zero result stays. So 0 then 1 gives
        // 1, 1 then 0 gives 1, and -1 then 0 gives -1.
        if (part == 1 || result == 0) {
            result = result == 1 ? 1 : part;
        }
    }
    return result;
}

}  // namespace

// One code other than these two fails the whole list; an empty list passes.
bool checkPartyRecoveryEffects(const Zizuz::PArray<Effect>& effects) {
    for (const Effect& effect : effects) {
        if (effect.code != MAGADD_EP_RECOVERY_PER && effect.code != MAGADD_RESURRECT_PER) {
            return false;
        }
    }
    return true;
}

// Runs calcHeal on each target and judges success by the change in the code's value, not by what
// the heal returns. Texts are gathered in one buffer and handed over once at the end, so one call
// adds at most one text.
std::int32_t applyRecoveryEffect(std::uint16_t casterId, const Ids& targets, std::uint16_t code,
                                 const std::int32_t params[3], std::uint8_t category, Zizuz::PArray<char*>& texts) {
    KX3App* app = CampMenuFlow::app();
    const Pool pool = poolOf(code);
    const Status* caster = casterId != kNoCaster ? statusOf(casterId) : nullptr;
    // An item passes with a null caster, but a caster id that has no status stops the call before
    // anything is healed.
    if (app == nullptr || pool == Pool::None || (casterId != kNoCaster && caster == nullptr)) {
        return -1;
    }
    // Category 211 on three members gives one shared line; the same item on one member gives that
    // member's own line.
    const bool wholeParty = category >= kFirstItemCategory && targets.count() > 1;
    const bool revives = code == 106 || code == 107 || code == 116;
    BoundedText<kTextCapacity> text;
    std::int32_t result = 0;
    for (std::uint32_t i = 0; i < targets.count(); ++i) {
        const std::uint16_t id = targets[i];
        Status* target = statusOf(id);
        // Members at 0 HP are passed over unless the code is one that revives.
        if (target == nullptr || (target->hp <= 0 && !revives)) {
            continue;
        }
        const std::int32_t before = valueOf(*target, pool);
        (void)app->calcHeal(caster, target, code, params, casterId, category, true, false);
        // The real change is what gets shown: HP going from 90 to a maximum of 100 reads as 10,
        // whatever the effect's nominal strength.
        const std::int32_t gain = valueOf(*target, pool) - before;
        if (gain <= 0) {
            continue;
        }
        if (wholeParty) {
            // Rewritten for every member who gains, so the buffer ends with a single line. It
            // shows the effect's parameter, as the members' gains can differ.
            text.clear();
            const TableTextArg args[] = {TableTextArg::of(params[0])};
            const char* format = getSystemText(kTextWholeParty);
            if (format != nullptr) {
                text.appendFormat(format, args, 1);
            }
        } else if (i < kLineTargets) {
            // The index also counts targets passed over above. Targets from the thirteenth on get
            // no line, but their gain still sets the result and the reaction.
            const std::int32_t id159 = pool == Pool::Hp ? kTextHpGain : pool == Pool::Ep ? kTextEpGain : kTextCpGain;
            const TableTextArg args[] = {TableTextArg::of(CampMenuFlow::displayName(id)), TableTextArg::of(gain)};
            appendLine(text, id159, args, 2);
        }
        recordReaction(id, category);
        result = 1;
    }
    // Empty when nobody gained or the system text is missing; the earlier texts are then left in
    // place.
    if (!text.empty()) {
        if (wholeParty) {
            // The shared line stands for the whole use of the item, so texts from earlier effects
            // are freed first.
            clearTexts(texts);
        }
        pushText(texts, text.c_str());
    }
    return result;
}

// Picks the targets, gathers the used effect slots, then applies each effect that at least one
// target needs. Lines are added to texts as the effects run; the caller owns them and frees them
// with clearTexts.
std::int32_t applyFieldRecovery(const Ids& party, std::uint16_t casterId, std::int32_t targetId,
                                const MagicData& record, Zizuz::PArray<char*>& texts) {
    const Status* caster = nullptr;
    if (casterId != kNoCaster) {
        caster = statusOf(casterId);
        if (caster == nullptr) {
            return -1;
        }
    }
    Ids targets;
    const std::uint8_t aim = record.targetKind();
    if (aim == 10 || aim == 11 || aim == 50 || aim == 52) {
        // An id outside 0 to 0xFFFE leaves the target list empty; no effect is then needed and the
        // call returns -1.
        if (targetId >= 0 && targetId < 0xFFFF) {
            (void)targets.pushBack(static_cast<std::uint16_t>(targetId));
        }
    } else {
        for (std::uint16_t id : party) {
            (void)targets.pushBack(id);
        }
    }
    Zizuz::PArray<Effect> effects;
    for (const MagicEffect& slot : record.effects) {
        // Type 0 marks an unused slot.
        if (slot.type != 0) {
            (void)effects.pushBack({slot.type, {slot.values[0], slot.values[1], slot.values[2]}});
        }
    }
    // An item on two or more members is refused as a whole if any effect is unsupported, before
    // any status has changed.
    if (record.category >= kFirstItemCategory && targets.count() >= 2) {
        if (!checkPartyRecoveryEffects(effects)) {
            Zizuz::logPrintf(6, "全体回復アイテムは、MAGADD_RESURRECT_PER と MAGADD_EP_RECOVERY_PER しか対応していません。\n");
            return -1;
        }
        bool revive = false;
        bool ep = false;
        for (const Effect& effect : effects) {
            revive = revive || effect.code == MAGADD_RESURRECT_PER;
            ep = ep || effect.code == MAGADD_EP_RECOVERY_PER;
        }
        if (revive && ep) {
            // Two effects become one with the first one's parameters: 107 with 50 and 104 with 50
            // turn into 600 with 50. The need test then passes if either HP or EP is short
            // somewhere.
            const Effect joined{kReviveAndEp, {effects[0].params[0], effects[0].params[1], effects[0].params[2]}};
            (void)effects.reset();
            (void)effects.pushBack(joined);
        }
    }
    std::int32_t result = 0;
    for (const Effect& effect : effects) {
        bool needed = false;
        for (std::uint16_t id : targets) {
            // Read afresh for every effect, so a value filled up by an earlier effect no longer
            // counts as a need.
            const Status* target = statusOf(id);
            needed = needed || (target != nullptr && needs(effect.code, *target));
        }
        if (!needed) {
            continue;
        }
        const std::int32_t part = applyEffect(casterId, caster, targets, effect, record.category, texts);
        // Later effects still run after a result is set; only the first non-zero value is
        // reported.
        result = result != 0 ? result : part;
    }
    // Turns "nothing changed" into -1, so callers never get 0; a failed gamble can still come
    // through as -2.
    return result != 0 ? result : -1;
}
