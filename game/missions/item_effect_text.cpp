// The effect text of an item or magic: one line per effect, or per group of
// effects that share a wording, from the effect descriptions of the item
// help table; and the MAGADD strength tiers it shows as words.
#include <numeric>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/table_text_format.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"

namespace {

// Turns the effect entries of a MagicData record into one display string. buildEffectText collects
// the entries, pairs them with their help rows, orders them and lets the row's mode choose the
// wording; an entry joined to an earlier group gets id 0, so the outer loop passes over it. The
// ailment helpers turn a raw parameter into a number and that number into one of three tier codes,
// whose words come from the compare rows of the help table. buildTriggerEffectText puts a trigger
// prefix before the same text.
constexpr std::int32_t kSmallTier = 999991;
constexpr std::int32_t kMediumTier = 999992;
constexpr std::int32_t kLargeTier = 999993;

// Ties an effect id and its paired id to one ailment bit. smallConstant numbers the constant that
// bounds the small tier, and the next constant bounds the medium one, so 40 means that 40 and 41
// are read.
struct MagAdd {
    std::uint16_t id;
    std::uint16_t pairedId;
    std::int32_t smallConstant;
    std::uint32_t ailment;
};
constexpr MagAdd kMagAdds[] = {{34, 65, 40, 0x8000},  {35, 66, 46, 0x10000}, {36, 67, 43, 0x20000},
                               {37, 68, 49, 0x40000}, {38, 69, 52, 0x80000}, {39, 70, 55, 0x100000}};

// Either id of a pair finds the same entry: 34 and 65 both give the first. nullptr tells callers
// that the id has no tiers.
const MagAdd* findMagAdd(std::uint16_t id) {
    for (const MagAdd& entry : kMagAdds) {
        if (entry.id == id || entry.pairedId == id) {
            return &entry;
        }
    }
    return nullptr;
}

// Accepts both signs, so -999992 counts too. The 64-bit parameter keeps the negation of the lowest
// 32-bit value from overflowing.
bool isTierCode(std::int64_t value) {
    const std::int64_t magnitude = value < 0 ? -value : value;
    return magnitude >= kSmallTier && magnitude <= kLargeTier;
}

// Filter 0 lets every id through, 1 only the two listed ranges, and any other number only the ids
// outside them: 107 passes with filter 1, 108 with filter 2.
bool passesFilter(std::uint16_t id, std::int32_t filter) {
    const bool listed = (id >= 100 && id <= 107) || (id >= 118 && id <= 121);
    return filter == 0 || (filter == 1 ? listed : !listed);
}

using HelpRow = ItemHelpTable::ItemHelpData;

// One entry of the list being written, with its description row.
struct Effect {
    // A copy, so its id can be set to 0 once a group has taken the effect.
    ItemEffectEntry entry;
    // nullptr when the help table gives no row for the id; such an effect is skipped.
    const HelpRow* row;
};

}  // namespace

// Compares a resolved ailment number with two constants of the magic table: with bounds 30 and 60,
// 30 is small, 60 medium and 61 large. An id outside kMagAdds gets its value back unchanged, so
// the result need not be a tier code.
std::int32_t ItemManager::getMagAddTier(std::uint16_t id, std::int32_t value) const {
    const MagAdd* magAdd = findMagAdd(id);
    const MagicTable* magic = m_app.getTables().magic;
    if (magAdd == nullptr) {
        return value;
    }
    // Without a magic table both bounds are 0, which makes a positive value large and the rest
    // small.
    const std::int32_t small = magic != nullptr ? magic->getBtCalc(magAdd->smallConstant) : 0;
    const std::int32_t medium = magic != nullptr ? magic->getBtCalc(magAdd->smallConstant + 1) : 0;
    return value <= small ? kSmallTier : value <= medium ? kMediumTier : kLargeTier;
}

// Ailment ids are resolved through their ailment bit. Other ids keep their value; a tier code
// under one of them is at most logged, and is still returned as it stands.
std::int32_t ItemManager::resolveMagAdd(const char* name, std::uint16_t id, std::int32_t value) const {
    if (const MagAdd* magAdd = findMagAdd(id)) {
        return resolveAilmentParam(magAdd->ailment, value, 0);
    }
    if (id == 0 || id == 40 || id == 41 || id == 78 || id == 80 || !isTierCode(value)) {
        return value;
    }
    frameworkLog(6,
                 "MAGADD のパラメータに異常な値が入っています。CO_Sなどが間違ってい指定されている可能性。(%s)"
                 "(MAGADD_ID:%d)(param:%d) \n",
                 name != nullptr ? name : "", id, value);
    return value;
}

// A missing table or text becomes an empty string, so callers can pass the result to %s or use it
// as a format.
const char* ItemManager::tableText(std::int32_t number) const {
    const TextTable* texts = m_app.getTables().text;
    const char* text = texts != nullptr ? texts->find(number) : nullptr;
    return text != nullptr ? text : "";
}

// Unlike tableText, this gives nullptr when the table or the row is missing, so a caller can tell
// that there is no word.
const char* ItemManager::compHelpText(std::uint16_t group, std::int32_t value) const {
    const ItemHelpTable* help = m_app.getTables().itemHelp;
    const ItemHelpTable::CompHelpData* row = help != nullptr ? help->findCompare(group, value) : nullptr;
    return row != nullptr ? row->text.text() : nullptr;
}

// Reads the two effects of the magic's split record. The output is emptied first, so an unknown
// magic gives an empty list, and an effect of type 0 adds no entry.
void ItemManager::getArtEffectList(std::uint16_t magicId, Zizuz::PArray<ItemEffectEntry>& out) const {
    out.reset();
    const MagicTable* magic = m_app.getTables().magic;
    const SplitEffectData* split = magic != nullptr ? magic->findSplitEffect(magicId) : nullptr;
    for (const MagicEffect* effect : {split != nullptr ? &split->effect : nullptr,
                                      split != nullptr ? &split->effect2 : nullptr}) {
        if (effect != nullptr && effect->type != 0) {
            (void)out.pushBack({effect->type, effect->values[0], effect->values[1], effect->values[2]});
        }
    }
}

// Returns true when at least one group was written. A null record or a missing help table leaves
// out empty. With artEffects the entries come from getArtEffectList, otherwise from the record's
// own effects.
bool ItemManager::buildEffectText(const MagicData* record, ComposedText& out, bool artEffects,
                                  std::int32_t filter) const {
    out.clear();
    const ItemHelpTable* help = m_app.getTables().itemHelp;
    if (record == nullptr || help == nullptr) {
        return false;
    }
    Zizuz::PArray<ItemEffectEntry> list;
    if (artEffects) {
        getArtEffectList(record->id, list);
    } else {
        for (const MagicEffect& effect : record->effects) {
            if (effect.type != 0) {
                (void)list.pushBack({effect.type, effect.values[0], effect.values[1], effect.values[2]});
            }
        }
    }
    Zizuz::PArray<Effect> effects;
    for (const ItemEffectEntry& entry : list) {
        (void)effects.pushBack({entry, help->getData(entry.id, true)});
    }
    const std::uint32_t count = effects.count();
    // Strength effects of one duration show the strongest first.
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t j = i + 1; j < count; ++j) {
            // Both rows are read afresh on each step because a swap puts another effect at
            // position i. Effects of other modes hold their places: with modes 4, 0, 4 the outer
            // two can trade places around the middle one.
            const HelpRow* a = effects[i].row;
            const HelpRow* b = effects[j].row;
            if (a == nullptr || b == nullptr || a->mode != b->mode || (a->mode != 4 && a->mode != 5) ||
                effects[i].entry.value2 != effects[j].entry.value2) {
                continue;
            }
            const auto tierI = static_cast<std::uint32_t>(getMagAddTier(effects[i].entry.id, effects[i].entry.value1));
            const auto tierJ = static_cast<std::uint32_t>(getMagAddTier(effects[j].entry.id, effects[j].entry.value1));
            if (tierJ > tierI) {
                std::swap(effects[i], effects[j]);
            }
        }
    }

    const bool quartz = record->category == 200;
    // In mode 1 a quartz with this first effect gets text 1578 in place of the heading, the
    // effect's own text and the enclosing texts 260 and 261.
    const bool slotOneIs206 = record->effects[0].type == 206;
    const char* separator = " ";
    const char* name = record->name.text();
    // Counts the groups written, not line breaks; it decides whether a separator is due and what
    // the method returns.
    std::uint32_t lines = 0;
    // Modes 1 and 5 share this flag, so heading text 276 is written at most once.
    bool quartzHeading = false;
    // An id of 0 marks an effect that an earlier group has taken. effects is captured by
    // reference, so ids zeroed during the loop are seen here, and the null test lets callers read
    // the row's mode afterwards.
    auto usable = [&](std::uint32_t k) {
        return effects[k].entry.id != 0 && effects[k].row != nullptr && passesFilter(effects[k].entry.id, filter);
    };
    for (std::uint32_t n = 0; n < count; ++n) {
        if (!usable(n)) {
            continue;
        }
        const ItemEffectEntry& e = effects[n].entry;
        const HelpRow* row = effects[n].row;
        // Effect 22 above 999 takes its wording from help row 500. Only the local pointer changes,
        // which is why the group loop of modes 4 to 6 uses row, not effects[k].row, when k == n.
        if (e.id == 22 && e.value1 > 999) {
            row = help->getData(500, true);
            if (row == nullptr) {
                continue;
            }
        }
        switch (row->mode) {
        // Mode 0 writes one effect by itself: args[p] says what goes into parameter p of the row's
        // text.
        case 0: {
            ParamText params[4];
            bool duration = false;
            bool dropped = false;
            bool written[4] = {};
            const std::int32_t values[3] = {e.value1, e.value2, e.value3};
            for (std::uint32_t p = 0; p < 4 && !dropped; ++p) {
                const std::uint16_t kind = row->args[p];
                switch (kind) {
                case 1:
                case 2:
                case 3:
                    params[p].appendNumber(values[kind - 1]);
                    written[p] = true;
                    break;
                case 4:
                    params[p].append(compHelpText(4, e.value3));
                    written[p] = true;
                    break;
                case 10:
                    params[p].appendNumber(e.value2 != 0 ? e.value2 : 4);
                    written[p] = true;
                    break;
                case 11:
                    params[p].append("0");
                    written[p] = true;
                    duration = true;
                    break;
                case 12:
                case 13:
                case 14:
                case 20:
                case 21:
                case 22: {
                    // These always describe value 1 in the first parameter.
                    ParamText& first = params[0];
                    // Drops what an earlier argument may have put there. With args {1, 14, 0, 0}
                    // the number from kind 1 is replaced, and params[1] stays unwritten until the
                    // fill loop below gives it its own index, 1.
                    first.clear();
                    written[0] = true;
                    if (kind == 12) {
                        first.append(compHelpText(3, e.value1));
                    } else if (kind == 13) {
                        if (record->element != 0) {
                            first.append(tableText(323 + record->element));
                        }
                    } else if (kind == 14) {
                        if (e.value1 == 100) {
                            first.append(tableText(277));
                        } else {
                            first.appendf("%d%s", std::int64_t{e.value1}, tableText(278));
                        }
                    } else if (kind == 20) {
                        // Zero is handled apart because gcd(0, 100) is 100 and the fraction would
                        // read 0/1.
                        if (e.value1 == 0) {
                            first.append("0");
                        } else {
                            // Reduces value1 hundredths to lowest terms: 50 gives 1/2, and 30,
                            // with divisor 10, gives 3/10.
                            const std::int32_t divisor = std::gcd(e.value1, 100);
                            first.appendf("%d/%d", std::int64_t{e.value1 / divisor}, std::int64_t{100 / divisor});
                        }
                    } else if (kind == 21) {
                        // Hundredths shown as a decimal: 150 reads 1.5, while 200 reads 2 because
                        // whole numbers go without a decimal place.
                        if (e.value1 % 100 != 0) {
                            char decimal[32];
                            std::snprintf(decimal, sizeof decimal, "%.1f", static_cast<double>(e.value1) / 100.0);
                            first.append(decimal);
                        } else {
                            first.appendNumber(e.value1 / 100);
                        }
                        first.append(tableText(279));
                    } else if (e.value1 == 8) {
                        first.append("MAX");
                    } else {
                        first.appendf("%d%s", std::int64_t{e.value1}, tableText(298));
                    }
                    break;
                }
                case 0xFFFF:
                    // A single 0xFFFF argument hides the whole effect: nothing is written and
                    // lines stays as it was, so no stray separator follows.
                    dropped = true;
                    break;
                default:
                    params[p].append("0");
                    written[p] = true;
                    break;
                }
            }
            if (dropped) {
                break;
            }
            for (std::uint32_t p = 0; p < 4; ++p) {
                // A separate flag is needed because a parameter can be filled and still be empty,
                // as kind 13 leaves it for element 0.
                if (!written[p]) {
                    params[p].appendNumber(p);
                }
            }
            if (lines > 0) {
                out.append(quartz ? tableText(288) : separator);
            }
            if (duration && e.value2 != 0) {
                out.appendf(tableText(265), std::int64_t{e.value2});
            }
            // The row's text is the format, so it may hold at most four placeholders, all of them
            // for strings.
            out.appendf(row->text.text(), params[0].c_str(), params[1].c_str(), params[2].c_str(), params[3].c_str());
            ++lines;
            break;
        }
        // Mode 1 joins effects with the same value1 and prints the number once, at the end. With
        // values 10, 10 and 20 the first two form a group, and the third waits for its own turn of
        // the outer loop.
        case 1: {
            if (quartz) {
                if (slotOneIs206) {
                    out.append(tableText(1578));
                } else {
                    if (!quartzHeading) {
                        if (lines > 0) {
                            out.append(tableText(288));
                        }
                        out.append(tableText(276));
                        quartzHeading = true;
                    }
                    out.append(tableText(260));
                }
            } else if (lines > 0) {
                out.append(separator);
            }
            if (!(quartz && slotOneIs206)) {
                out.append(row->text.text());
            }
            for (std::uint32_t k = n + 1; k < count; ++k) {
                const HelpRow* other = effects[k].row;
                // usable comes first because it rules out a null row before other is read. Only
                // rows whose sole argument is value1 may join, since the group prints no other
                // number.
                if (!usable(k) || other->mode != 1 || other->args[0] != 1 || other->args[1] != 0 ||
                    other->args[2] != 0 || other->args[3] != 0 || effects[k].entry.value1 != e.value1) {
                    continue;
                }
                effects[k].entry.id = 0;
                out.appendf("%s%s", tableText(259), other->text.text());
            }
            out.appendf("%d%s", std::int64_t{e.value1}, tableText(278));
            if (quartz && !slotOneIs206) {
                out.append(tableText(261));
            }
            ++lines;
            break;
        }
        // Modes 2 and 3 list the texts of their effects without numbers. The closing text, 263 or
        // 264, depends on the mode, so the two are not mixed in one group.
        case 2:
        case 3: {
            if (lines > 0) {
                out.append(separator);
            }
            out.append(tableText(260));
            out.append(row->text.text());
            for (std::uint32_t k = n + 1; k < count; ++k) {
                if (usable(k) && effects[k].row->mode == row->mode) {
                    effects[k].entry.id = 0;
                    out.appendf("%s%s", tableText(259), effects[k].row->text.text());
                }
            }
            out.appendf("%s%s", tableText(261), tableText(row->mode == 2 ? 263 : 264));
            ++lines;
            break;
        }
        // Modes 4 to 6 share a group when value2, the duration, agrees. The members are gathered
        // first and written afterwards, because whether one shows its value depends on the one
        // after it.
        case 4:
        case 5:
        case 6: {
            // The first effect alone decides this: a quartz group that starts with mode 5 keeps
            // the heading and the closing text 261 even if modes 4 or 6 join it.
            const bool quartzHead = quartz && row->mode == 5;
            if (quartzHead) {
                if (!quartzHeading) {
                    out.append(tableText(276));
                    quartzHeading = true;
                }
                out.append(tableText(260));
            } else if (lines > 0) {
                out.append(separator);
            }
            if (e.value2 != 0) {
                out.appendf(tableText(265), std::int64_t{e.value2});
            }
            struct Member {
                std::uint16_t id;
                const HelpRow* row;
                std::int32_t resolved;
                std::int32_t extra;
            };
            Zizuz::PArray<Member> group;
            for (std::uint32_t k = n; k < count; ++k) {
                const HelpRow* other = k == n ? row : effects[k].row;
                if (k != n && (!usable(k) || other->mode < 4 || other->mode > 6 ||
                               effects[k].entry.value2 != e.value2)) {
                    continue;
                }
                const ItemEffectEntry& member = effects[k].entry;
                std::int32_t extra = 0;
                // Only the entry at the end of the whole list brings its value3 into the text;
                // under a quartz heading a 0 there counts as 100.
                if (k + 1 == count) {
                    extra = member.value3 == 0 && quartzHead ? 100 : member.value3;
                }
                (void)group.pushBack({member.id, other, resolveMagAdd(name, member.id, member.value1), extra});
                // For k == n this also zeroes e.id, since e refers to the same entry; from here on
                // the id has to come from the group's copy.
                effects[k].entry.id = 0;
            }
            auto shown = [&](const Member& m) {
                const std::int32_t tier = getMagAddTier(m.id, m.resolved);
                return tier != 0 ? tier : m.resolved;
            };
            for (std::uint32_t m = 0; m < group.count(); ++m) {
                const Member& member = group[m];
                if (m > 0) {
                    out.append(tableText(259));
                }
                // With a first argument of 1 the row's text is a format for the resolved number;
                // otherwise it is appended as plain text.
                if (member.row->args[0] == 1) {
                    out.appendf(member.row->text.text(), std::int64_t{member.resolved});
                } else {
                    out.append(member.row->text.text());
                }
                const std::int32_t tier = getMagAddTier(member.id, member.resolved);
                const std::int32_t w = shown(member);
                const bool last = m + 1 == group.count();
                // Neighbours with equal values share one word: small, small, medium writes nothing
                // after the first, small after the second and medium after the third. Testing last
                // before group[m + 1] keeps the index inside the group.
                const bool valuePart =
                    member.extra != 0 || last || w != shown(group[m + 1]);
                const std::uint8_t kind = member.row->mode;
                if (!valuePart || (kind != 4 && kind != 5)) {
                    continue;
                }
                if (tier != 0) {
                    const char* word = compHelpText(4, tier);
                    if (word != nullptr) {
                        out.appendf("%s%s", tableText(kind == 4 ? 293 : 294), word);
                    }
                } else {
                    out.appendf(kind == 4 ? "+%d%s" : "-%d%s", std::int64_t{w}, tableText(278));
                }
                if (member.extra != 0) {
                    out.appendf("(%d%s)", std::int64_t{member.extra}, tableText(278));
                }
            }
            if (quartzHead) {
                out.append(tableText(261));
            }
            ++lines;
            break;
        }
        // Mode 7 joins following effects with the same args[0]. The number printed after the names
        // is value1 of the first effect; the values of the others are not compared with it.
        case 7: {
            if (lines > 0) {
                out.append(separator);
            }
            out.append(row->text.text());
            std::uint16_t lastKind = row->args[0];
            for (std::uint32_t k = n + 1; k < count; ++k) {
                if (!usable(k) || effects[k].row->mode != 7) {
                    continue;
                }
                const std::uint16_t kind = effects[k].row->args[0];
                const std::uint16_t previous = lastKind;
                lastKind = kind;
                if (kind != previous) {
                    // The effect that ends the run keeps its id, so the outer loop still writes it
                    // as the start of another group.
                    break;
                }
                effects[k].entry.id = 0;
                out.appendf("%s%s", tableText(259), effects[k].row->text.text());
            }
            if (lastKind == 14) {
                if (e.value1 == 100) {
                    out.appendf("%s%s", tableText(277), tableText(262));
                } else {
                    out.appendf("%d%s%s", std::int64_t{e.value1}, tableText(278), tableText(262));
                }
            } else {
                out.appendf("%d%s", std::int64_t{e.value1}, tableText(262));
            }
            ++lines;
            break;
        }
        default:
            break;
        }
    }
    if (lines == 0) {
        out.clear();
    }
    return lines > 0;
}

// Returns true in every case and replaces out, which ends up empty for a null item. Only mode 1
// adds a prefix: a space outside category 215, and within it a text built around the trigger's
// name if the help row has mode 5.
bool ItemManager::buildTriggerEffectText(PieceText& out, const ItemData* item, std::int32_t mode) const {
    PieceText text;
    if (item != nullptr && mode == 1) {
        std::int32_t number = 0;
        // getAreaClass hands back a help row number through its pointer, and that number is used
        // just for classes 0 and 1; -1 stands for an item outside category 215.
        const std::int32_t kind = ItemRow::category(*item) == 215 ? getAreaClass(&item->action, &number) : -1;
        const ItemHelpTable* help = m_app.getTables().itemHelp;
        const HelpRow* trigger =
            (kind == 0 || kind == 1) && help != nullptr ? help->getData(static_cast<std::uint16_t>(number), false)
                                                        : nullptr;
        if (ItemRow::category(*item) != 215) {
            text.append(" ");
        } else if (trigger != nullptr && trigger->mode == 5) {
            const BoundedText<32> name(trigger->text.text());
            text.appendf(tableText(kind == 0 ? 299 : 300), name.c_str());
        }
    }
    ComposedText effects;
    if (item != nullptr && buildEffectText(&item->action, effects, false, 0)) {
        text.append(effects.c_str());
    }
    out.clear();
    out.append(text.c_str());
    return true;
}
