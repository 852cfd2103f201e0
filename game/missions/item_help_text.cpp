// The help texts of items and magic: plain texts and tags composed from the
// records, the help table's comparison texts and the text table, with the
// status, effect, target and user lines in their fixed order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/magic_row_fields.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"

namespace {

// Does double duty: it ends an order that is shorter than eleven entries, and buildStatusText
// writes it over a stat it has already printed. Stat numbers start at 0, so -1 can't clash with
// one.
constexpr std::int8_t kEnd = -1;

// The status orders by the slot the category maps to; quartz have no RNG.
constexpr std::int8_t kWeaponOrder[] = {0, 2, 1, 3, 6, 7, 4, 5, 10, 8, 9};
// Each order lists stat numbers, where 0 to 9 index item.stats and 10 is the range. An entry's
// place decides which stat is printed first and which ones it can take along, so a stat left out
// of an order isn't shown for that slot.
constexpr std::int8_t kArmourOrder[] = {1, 3, 0, 2, 6, 7, 4, 5, 10, 8, 9};
constexpr std::int8_t kBootsOrder[] = {1, 3, 7, 6, 0, 2, 4, 5, 10, 8, 9};
constexpr std::int8_t kRingOrder[] = {8, 9, 0, 1, 2, 3, 6, 7, 4, 5, 10};
constexpr std::int8_t kQuartzOrder[] = {8, 9, 0, 1, 2, 3, 6, 7, 4, 5, kEnd};

// For these categories getItemHelpStr prints the record's own help text as it is, with no header,
// status or effect part.
bool isPlainCategory(std::uint8_t c) {
    return (c >= 130 && c <= 139) || c == 141 || c == 193 || c == 194 || c == 195 || c == 197 || c == 198 ||
           c == 199 || c == 201 || c == 210 || c == 216 || (c >= 220 && c <= 223) || c == 230;
}

// Stops at the first effect of that type. When there is none, value1 is left untouched, so the
// caller must initialise it, as the 503 lookup does with 0.
bool hasEffect(const MagicData& record, std::uint16_t id, std::int32_t* value1 = nullptr) {
    for (const MagicEffect& effect : record.effects) {
        if (effect.type == id) {
            if (value1 != nullptr) {
                *value1 = effect.values[0];
            }
            return true;
        }
    }
    return false;
}

// Chooses the first branch of the target line in getMagicHelpStr. Category 33 is missing here
// because it has a branch of its own there; 32 is included, and so gets its line before its
// separate ending.
bool targetLineCategory(std::uint8_t c) {
    switch (c) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 10: case 11: case 12:
    case 23: case 30: case 31: case 32: case 129: case 140:
        return true;
    default:
        return c >= 211 && c <= 215;
    }
}

}  // namespace

std::int32_t ItemManager::getAreaClass(const MagicData* record, std::int32_t* value) const {
    if (value != nullptr) {
        *value = 0;
    }
    return static_cast<std::int32_t>(effectClassOf(record, nullptr, value));
}

// Sorts the effects into the order of the help table. limitA and limitB are overwritten to serve
// as sort keys and keep those values afterwards, so whatever they held before is lost to later
// readers of this record.
void ItemManager::orderActionEffects(MagicData& record) const {
    const ItemHelpTable* help = m_app.getTables().itemHelp;
    for (std::uint16_t n = 0; n < 5; ++n) {
        MagicEffect& effect = record.effects[n];
        const ItemHelpTable::ItemHelpData* row = help != nullptr ? help->getData(effect.type, false) : nullptr;
        // An effect without a help row gets 999 and sorts behind the rows with a smaller sub. Subs
        // of 20, none and 10 become 10, 20, 999; equal subs keep their old order through limitB.
        effect.limitA = row != nullptr ? row->sub : 999;
        effect.limitB = n;
    }
    std::stable_sort(std::begin(record.effects), std::end(record.effects), [](const MagicEffect& a, const MagicEffect& b) {
        return a.limitA != b.limitA ? a.limitA < b.limitA : a.limitB < b.limitB;
    });
}

std::int32_t ItemManager::getHighestPartyLevel() const {
    // The front members (the first four of the party) and the characters
    // the menus mark with 0x20000004.
    std::int32_t highest = 0;
    const CharacterList& party = m_app.getPartyList();
    // A character without a status is skipped, and one that both loops find does no harm, since
    // just the maximum is kept. If nobody has a status the result is 0.
    auto consider = [&](std::uint32_t chr) {
        if (const KX3App::CharacterStatus* status = m_app.getCharacterStatus(chr)) {
            highest = std::max<std::int32_t>(highest, status->level);
        }
    };
    for (std::uint32_t n = 0; n < party.m_count && n < 4; ++n) {
        consider(party.m_ids[n]);
    }
    for (std::uint16_t chr = 0; chr < kCharacters; ++chr) {
        if (m_app.check_menu_chr_flag(chr, 0x20000004, -1)) {
            consider(chr);
        }
    }
    return highest;
}

// Prints the non-zero stats in the given order and joins equal values within a group into one
// piece. With kWeaponOrder, STR 30, ATS 30 and SPD 5 give STR, text 259, ATS+30, a space and
// SPD+5. Returns whether anything was printed, which the callers use to decide on a separator.
bool ItemManager::buildStatusText(ComposedText& out, const ItemData& item, const std::int8_t* order) const {
    std::int8_t walk[11];
    std::uint32_t length = 0;
    // Works on a copy because joined stats are struck out during the walk, while the order tables
    // are constants shared by all calls. The bound of 11 is tested before the read, as a full
    // order has no end mark.
    while (length < 11 && order[length] != kEnd) {
        walk[length] = order[length];
        ++length;
    }
    auto value = [&](std::int32_t stat) {
        return stat == 10 ? static_cast<std::int32_t>(ItemRow::rangeOrRarity(item)) : item.stats[stat];
    };
    // Stats 0 to 3 form one group and 4 and 5 another. From 6 on each stat gets a number of its
    // own (6 gives 8, 10 gives 12), so SPD and MOV stay separate even when their values are equal.
    auto group = [](std::int32_t stat) { return stat <= 3 ? 0 : stat <= 5 ? 1 : 2 + stat; };
    auto abbreviation = [&](std::int32_t stat) -> const char* {
        static const char* const names[] = {"STR", "DEF", "ATS", "ADF", nullptr, nullptr, "SPD", "MOV", "HP", "EP", "RNG"};
        return stat == 4 ? tableText(280) : stat == 5 ? tableText(281) : names[stat];
    };
    bool produced = false;
    for (std::uint32_t n = 0; n < length; ++n) {
        const std::int32_t stat = walk[n];
        if (stat == kEnd || value(stat) == 0) {
            continue;
        }
        if (produced) {
            out.append(" ");
        }
        produced = true;
        out.append(abbreviation(stat));
        for (std::uint32_t k = n + 1; k < length; ++k) {
            if (walk[k] != kEnd && group(walk[k]) == group(stat) && value(walk[k]) == value(stat)) {
                out.appendf("%s%s", tableText(259), abbreviation(walk[k]));
                // Struck out so that the outer loop doesn't print this stat a second time.
                walk[k] = kEnd;
            }
        }
        const std::int32_t v = value(stat);
        // The sign comes from the format, so the number must be positive. Widening before the
        // negation keeps the smallest 32-bit value from overflowing.
        const std::int64_t magnitude = v < 0 ? -std::int64_t{v} : v;
        if (stat == 4 || stat == 5) {
            out.appendf(v < 0 ? "-%d%s" : "+%d%s", magnitude, tableText(278));
        } else {
            out.appendf(v < 0 ? "-%d" : "+%d", magnitude);
        }
    }
    return produced;
}

// Writes the target text and returns the help group that refines it by the record's range. With a
// group of 1 or 2 the text is a format that takes the refinement; 0 means no lookup is needed. An
// area that isn't listed leaves the text empty.
std::int32_t ItemManager::getTargetText(const MagicData& record, ComposedText& out) const {
    out.clear();
    switch (record.area) {
    case 10: case 11: case 50: case 52:
        // Text 315 needs bit 2 set and bit 0 clear: flags of 4 or 6 choose it, while 0, 1 and 5
        // choose 316.
        out.append(tableText((record.flags & 5) == 4 ? 315 : 316));
        return 0;
    case 12: case 13: out.append(tableText(317)); return 1;
    case 14: case 15: case 16: out.append(tableText(318)); return 1;
    case 17: out.append(tableText(319)); return 1;
    case 18: case 20: out.append(tableText(321)); return 2;
    case 19: out.append(tableText(320)); return 2;
    case 31: case 32: case 51: case 53: out.append(tableText(322)); return 0;
    default: return 0;
    }
}

void ItemManager::getMagicHelpStr(std::uint16_t id, ComposedText* out, bool embedded, std::uint32_t character) const {
    if (out == nullptr) {
        return;
    }
    const MagicTable* table = m_app.getTables().magic;
    // A character number out of range, such as the 0xFFFF that getItemHelpStr passes, means
    // variant 0 instead of a battle style.
    const auto variant = static_cast<std::uint8_t>(character < kCharacters ? m_area.battleStyle[character] : 0);
    const MagicRow* row = table != nullptr ? table->find(id, variant, 0xFFFF) : nullptr;
    if (row == nullptr) {
        frameworkLog(1, "getMagicHelpStr : magic:%d is none \n", id);
        out->clear();
        return;
    }
    getMagicHelpStr(&row->action, MagicFields::useKind(*row), out, embedded);
}

// Composes the help of one action: header, target line, target and effects, then description. With
// embedded set, the header, element mark and description are left out, because the quartz help has
// written its own around this text. A null record leaves out as it was, whereas the overload
// taking an id clears it when the row isn't found.
void ItemManager::getMagicHelpStr(const MagicData* record, std::uint8_t useKind, ComposedText* out,
                                  bool embedded) const {
    if (out == nullptr) {
        return;
    }
    if (record == nullptr) {
        frameworkLog(1, "getMagicHelpStr : data none \n");
        return;
    }
    out->clear();
    if ((record->flags & ItemRow::kPlainHelpFlag) != 0 || useKind == 0) {
        out->append(record->help.text());
        return;
    }
    ComposedText text;
    PieceText description;
    if (!embedded) {
        text.appendf("#36s#0C%s ", tableText(256));
        // Prepared here but appended near the end, after the effects, so that the description
        // closes the text.
        description.appendf(" %s\n  %s", tableText(257), record->help.text());
        if (record->element != 0) {
            char mark[256] = {};
            getElementMark(record->element, mark, sizeof mark);
            text.append(mark);
        }
    }
    const std::uint8_t c = record->category;
    const FieldScene* field = m_app.getFieldMap();
    const BattleProcBase* battle = field != nullptr ? field->getBattleProc() : nullptr;
    // A Vardan battle reads its names from parallel help groups, each four above the usual one: 5,
    // 6, 7 and 8 become 9, 10, 11 and 12.
    const bool vardan = battle != nullptr && battle->isVardanBattle();
    std::int32_t areaValue = 0;
    const std::int32_t areaClass = getAreaClass(record, &areaValue);
    BoundedText<32> name1, name2, name3;
    auto comp = [&](BoundedText<32>& into, std::uint16_t group, std::int32_t value) {
        const char* found = compHelpText(group, value);
        into.append(found);
        return found != nullptr;
    };
    PieceText line;
    if (targetLineCategory(c)) {
        if (useKind == 1) {
            // The value of effect 503 is attached to the area name, so it is looked up just when
            // that name exists.
            if (comp(name1, vardan ? 9 : 5, areaValue)) {
                std::int32_t extra = 0;
                if (hasEffect(*record, 503, &extra)) {
                    name1.appendf(tableText(323), std::int64_t{extra});
                }
            }
            comp(name2, vardan ? 11 : 7, record->rankValue1);
            comp(name3, vardan ? 12 : 8, record->rankValue2);
            // Area classes other than 0 and 1 leave the line empty here, even though the names
            // have been looked up.
            if (areaClass == 0 || areaClass == 1) {
                line.appendf(tableText(areaClass == 0 ? 301 : 303), name1.c_str(), name2.c_str(), name3.c_str());
            }
        } else if (useKind == 2 || useKind == 4) {
            line.append(tableText(306));
        } else if (useKind == 3) {
            line.append(tableText(305));
        } else if (useKind == 5) {
            line.append(tableText(314));
        }
    } else if (c == 33) {
        if (areaClass >= 0 && areaClass <= 2) {
            line.append(tableText(areaClass == 0 ? 302 : areaClass == 1 ? 304 : 305));
        }
    } else if (useKind == 1) {
        comp(name1, vardan ? 10 : 6, areaValue);
        comp(name2, vardan ? 11 : 7, record->rankValue1);
        // Without a positive rank value there is no second name to show, so text 308, which is
        // given the area name alone, is chosen.
        if (record->rankValue1 <= 0) {
            line.appendf(tableText(308), name1.c_str());
        } else {
            line.appendf(tableText(309), name1.c_str(), name2.c_str());
        }
    } else if (useKind >= 2 && useKind <= 4) {
        // The three texts lie side by side in the table: use kinds 2, 3 and 4 give 310, 311 and
        // 312.
        line.append(tableText(308 + useKind));
    } else if (useKind == 6 || useKind == 7) {
        line.append(tableText(313));
    }
    text.append(line.c_str());

    ComposedText own;
    // Built before the split on category 32, because both endings print the record's own effects,
    // each behind a different separator.
    const bool ownProduced = buildEffectText(record, own, false, 0);
    if (c == 32) {
        text.append("#36s#0C");
        const MagicTable* table = m_app.getTables().magic;
        const SplitEffectData* split = table != nullptr ? table->findSplitEffect(record->id) : nullptr;
        if (split != nullptr) {
            std::int32_t word = 272;
            // The type of the split effect chooses the lead word, and types not listed keep 272.
            // Types 304 and 322, for example, share 270.
            switch (split->effect.type) {
            case 300: word = 266; break;
            case 303: word = 267; break;
            case 304: case 322: word = 270; break;
            case 306: word = 269; break;
            case 307: word = 268; break;
            case 308: case 313: word = 271; break;
            default: break;
            }
            text.append(tableText(word));
            text.append("#11C");
            ComposedText arts;
            // The time and the split effect's text go into one format, so if no text is produced
            // the time is left out as well.
            if (buildEffectText(record, arts, true, 0)) {
                text.appendf(tableText(274), std::int64_t{split->timeB}, arts.c_str());
            }
            if (ownProduced) {
                text.append(tableText(273));
                text.append("#11C");
                text.append(own.c_str());
            }
            text.append("#36s#0C");
            text.append(description.c_str());
        }
        out->append(text.c_str());
        // Category 32 ends here and gets neither the target text nor the linked effects below.
        return;
    }
    text.append("#11C");
    ComposedText target;
    const std::int32_t group = getTargetText(*record, target);
    const char* refined = group != 0 ? compHelpText(static_cast<std::uint16_t>(group),
                                                    static_cast<std::int32_t>(record->range))
                                     : nullptr;
    // The target text serves as a format only when there is a refinement to put into it; otherwise
    // it is appended as plain text.
    if (refined != nullptr) {
        ComposedText formatted;
        formatted.appendf(target.c_str(), refined);
        text.append(formatted.c_str());
    } else {
        text.append(target.c_str());
    }
    if (ownProduced) {
        text.append(tableText(295));
        text.append(own.c_str());
    }
    const MagicTable* table = m_app.getTables().magic;
    // Category 33 also shows the effects of the rows linked to its id, kind 35 before kind 34. For
    // other categories linked stays null and both passes add nothing.
    for (std::uint8_t kind : {std::uint8_t{35}, std::uint8_t{34}}) {
        const MagicRow* linked =
            c == 33 && table != nullptr ? table->findInCategoryList(kind, record->id, 0, 0xFFFF) : nullptr;
        ComposedText linkedText;
        if (linked != nullptr && buildEffectText(&linked->action, linkedText, false, 0)) {
            text.append(tableText(295));
            text.append(linkedText.c_str());
        }
    }
    text.append("#36s#0C");
    if (!embedded) {
        // The endless dungeon's reward screen shows no description.
        if (field != nullptr && field->isMenuOpen(0x8000000)) {
            text.appendf(" %s\n", tableText(257));
        } else {
            text.append(description.c_str());
            if (c == 140 && hasEffect(*record, 410)) {
                text.appendf(tableText(297), std::int64_t{getHighestPartyLevel()});
            }
        }
    }
    out->append(text.c_str());
}

// Resolves the id to an item row and then takes one of four ways: the plain help text, the magic
// text for usable items, the quartz layout for category 200, or the equipment layout. If no row is
// found, out keeps its former content.
void ItemManager::getItemHelpStr(std::uint16_t id, std::uint16_t variant, ComposedText* out) const {
    if (out == nullptr) {
        return;
    }
    const ItemTable* table = m_app.getTables().item;
    std::uint16_t itemId = id;
    if (isItemSetId(id)) {
        const ItemSetData* set = table != nullptr ? table->findItemSet(id) : nullptr;
        // A set's own help counts only when it is longer than four bytes; anything shorter is
        // treated as no text, and the set's first item is described in its place.
        if (set != nullptr && std::strlen(set->help.text()) > 4) {
            out->clear();
            out->append(set->help.text());
            return;
        }
        // An unknown or empty set becomes kNoItem, which skips both lookups below and ends in the
        // log line with the id that was asked for.
        itemId = set != nullptr && set->itemIds.count() > 0 ? set->itemIds[0] : kNoItem;
    }
    const ItemData* row = itemId != kNoItem && table != nullptr ? table->find(itemId, static_cast<std::uint8_t>(variant))
                                                                : nullptr;
    // A variant without a row of its own falls back to variant 0.
    if (row == nullptr && variant != 0 && itemId != kNoItem && table != nullptr) {
        row = table->find(itemId, 0);
    }
    if (row == nullptr) {
        frameworkLog(1, "getItemHelpStr : item data(%d) none \n", id);
        return;
    }
    const MagicData& record = row->action;
    const std::uint8_t category = ItemRow::category(*row);
    if (isPlainCategory(category) || (record.flags & ItemRow::kPlainHelpFlag) != 0) {
        out->clear();
        out->append(record.help.text());
        return;
    }
    // Category 200 is kept out of this way even when it has a use kind, because its layout lists
    // arts and rarity that the magic text doesn't know.
    if (category != 200 && ItemRow::useKind(*row) != 0) {
        getMagicHelpStr(&record, ItemRow::useKind(*row), out, false);
        return;
    }
    ComposedText text;
    text.appendf("#36s#0C%s ", tableText(256));
    ComposedText status;
    if (category == 200) {
        PieceText description;
        // Unlike the equipment layout, this holds just the heading and the line break. The body
        // that follows is put together from the status, effects or art help.
        description.appendf(" %s\n  ", tableText(257));
        char mark[256] = {};
        getElementMark(record.element, mark, sizeof mark);
        text.append(mark);
        const std::uint32_t rarity = getQuartzRare(record.id);
        const std::uint32_t display = ItemRow::displayMode(*row);
        if (rarity >= 1 && rarity <= 3) {
            // Rarity 1 to 3 maps to texts 285 to 287. A higher rarity adds just the space below,
            // and 0 adds neither.
            text.append(tableText(284 + static_cast<std::int32_t>(rarity)));
        }
        if (rarity != 0) {
            text.append(" ");
        }
        const std::uint32_t arts = row->arts.count();
        const MagicTable* magic = m_app.getTables().magic;
        if (arts == 0) {
            // A quartz without arts is labelled by its first two effects: text 290 if either has a
            // type, else 289.
            text.append(tableText(record.effects[0].type != 0 || record.effects[1].type != 0 ? 290 : 289));
        } else if (arts > 1 || display != 0) {
            text.appendf("%s%s", tableText(290), tableText(258));
            text.append("#11C");
            // Names are gathered first so that separators fall only between arts that were really
            // found. With three arts and one missing row, two names and one separator are printed.
            Zizuz::PArray<const char*> names;
            for (std::uint16_t art : row->arts) {
                const MagicRow* found = magic != nullptr ? magic->find(art, 0, 0xFFFF) : nullptr;
                if (found != nullptr) {
                    (void)names.pushBack(found->action.name.text());
                }
            }
            for (std::uint32_t n = 0; n < names.count(); ++n) {
                text.append(names[n]);
                if (n + 1 < names.count()) {
                    text.append(tableText(288));
                }
            }
            text.append("#36s#0C");
        } else {
            // A single art with display mode 0 is described in full rather than named, using its
            // embedded help.
            ComposedText embedded;
            getMagicHelpStr(row->arts[0], &embedded, true, 0xFFFF);
            text.append(embedded.c_str());
        }
        text.append("#36s#0C");
        text.append(description.c_str());
        const bool statusShown = buildStatusText(status, *row, kQuartzOrder);
        text.append(status.c_str());
        // Mirrors the choice above: when the single art was described in full, its own help text
        // takes the place of the quartz's effects here.
        if (arts != 1 || display != 0) {
            ComposedText effects;
            if (buildEffectText(&record, effects, false, 0)) {
                if (statusShown) {
                    // Effects normally follow the status behind separator 288, but a first effect
                    // of type 206 is set off by a mere space.
                    text.append(record.effects[0].type == 206 ? " " : tableText(288));
                }
                text.append(effects.c_str());
            }
        } else {
            if (statusShown) {
                text.append(tableText(288));
            }
            const MagicRow* art = magic != nullptr ? magic->find(row->arts[0], 0, 0xFFFF) : nullptr;
            text.append(art != nullptr ? art->action.help.text() : "");
        }
        out->clear();
        out->append(text.c_str());
        return;
    }
    PieceText description;
    description.appendf(" %s\n  %s", tableText(257), record.help.text());
    text.append("#11C");
    const std::uint32_t slot = getEquipSlotOfCategory(category);
    // A slot outside 0 to 3 has no order, and this null then suppresses both the status and the
    // user line below.
    const std::int8_t* order = slot == 0   ? kWeaponOrder
                               : slot == 1 ? kArmourOrder
                               : slot == 2 ? kBootsOrder
                               : slot == 3 ? kRingOrder
                                           : nullptr;
    const bool statusShown = order != nullptr && buildStatusText(status, *row, order);
    text.append(status.c_str());
    ComposedText effects;
    if (buildEffectText(&record, effects, false, 0)) {
        if (statusShown) {
            text.append(" ");
        }
        text.append(effects.c_str());
    }
    if (order != nullptr) {
        const std::uint16_t user = ItemRow::owner(*row);
        PieceText userLine;
        // Tells no user line apart from an empty one. Owner 0xFFFF adds nothing, while 0xF102 and
        // 0xF121 to 0xF127 still add the separating space. Values matched by no case are taken as
        // character ids and shown by name.
        bool given = true;
        if (user == 0xFFFF) {
            given = false;
        } else if (user == 0xF100 || user == 0xF101) {
            userLine.append(tableText(user == 0xF100 ? 282 : 283));
        } else if (user == 0xF102 || (user >= 0xF121 && user <= 0xF127)) {
            // An empty line.
        } else {
            const char* name = m_app.getCharacterName(user, 0);
            userLine.appendf("%s%s", name != nullptr ? name : "", tableText(284));
        }
        if (given) {
            text.append(" ");
            text.append(userLine.c_str());
        }
    }
    text.append("#36s#0C");
    text.append(description.c_str());
    out->clear();
    out->append(text.c_str());
}
