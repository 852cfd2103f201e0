/*
 * Loads the "t_infinity" table into one array per kind of row and answers the maze's queries from
 * those arrays. load sizes the arrays from the table's row counts, then passes each row to
 * readRow, which finds its kind by name, takes the next free record of that array and reads the
 * columns in order. A record's used flag marks it as filled, and the list builders skip the
 * others. The queries either find one record or build a list; position lists repeat a record by
 * its weight, so an even pick from the list is a weighted pick. Several results point into the
 * arrays, so they hold only until the table is loaded again.
 */
#include "game/tables/maze_make_data_table.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

namespace {

// The row kinds in the order they are tested: a name that holds another
// stands before it ("InfinityTrapColor" before "InfinityColor",
// "InfinityItemRate" before "InfinityItem", "InfinityCharaItem" before
// "InfinityChara").
enum Kind : std::uint32_t {
    kAsset,
    kCrystal,
    kLayer,
    // One kind for two row names, InfinityMakeLeast and InfinityMakeMost; readRow tells them apart
    // again.
    kMake,
    kPointLight,
    kTrapColor,
    kColor,
    // The four position kinds must stay adjacent and in this order, because readRow picks the
    // array by kind - kPosBreak.
    kPosBreak,
    kPosCrystal,
    kPosMons,
    kPosTbox,
    kLayout,
    kDefine,
    kMons,
    kRaidStrong,
    kHills,
    kItemRate,
    kItemRank,
    kItem,
    kCharaItem,
    kGachaChara,
    kEpisode,
    kReplacement,
    kChara,
    // Also the result for an unknown name, and the place of the extra counter for the
    // InfinityMakeMost rows.
    kKindCount,
};

struct KindName {
    // The name kindOf looks for. The entry of kMake is not used for matching, as that kind has two
    // names.
    const char* text;
    // The name in the over-count line; null: full arrays drop rows silently.
    const char* overCount;
};

// Indexed by Kind, so the entries must keep the enum's order. An entry left out at the end would
// still compile, but with a null text.
constexpr KindName kKinds[kKindCount] = {
    {"InfinityAsset", nullptr},
    {"InfinityCrystal", "InfinityCrystal"},
    {"InfinityLayer", "InfinityLayer"},
    {"InfinityMakeLeast or InfinityMakeMost", nullptr},
    {"InfinityAttachPointLight", "InfinityAttachPointLight"},
    {"InfinityTrapColor", "InfinityTrapColor"},
    {"InfinityColor", "InfinityColor"},
    {"InfinityPosBreak", "InfinityPosBreak"},
    {"InfinityPosCrystal", "InfinityPosCrystal"},
    {"InfinityPosMons", "InfinityPosMons"},
    {"InfinityPosTbox", "InfinityPosTbox"},
    {"InfinityLayout", "InfinityLayout"},
    {"InfinityDefine", "InfinityDefine"},
    {"InfinityMons", "InfinityMons"},
    {"ScrambleRaidStrong", "ScrambleRaidStrong"},
    {"InfinityHills", "InfinityHills"},
    {"InfinityItemRate", "InfinityItemRate"},
    {"InfinityItemRank", "InfinityItemRank"},
    {"InfinityItem", "InfinityItem"},
    {"InfinityCharaItem", "InfinityCharaItem"},
    {"InfinityGachaChara", "InfinityGachaChara"},
    {"InfinityEpisode", "InfinityEpisode"},
    {"InfinityReplacement", "InfinityReplacement"},
    {"InfinityChara", "InfinityGacha"},
};

// The kind of a row name, or kKindCount.
std::uint32_t kindOf(const char* name) {
    // The first match wins, which is why the order of the enum matters.
    for (std::uint32_t kind = 0; kind < kKindCount; ++kind) {
        const bool matches = kind == kMake
                                 ? tableKindMatches(name, "InfinityMakeLeast") || tableKindMatches(name, "InfinityMakeMost")
                                 : tableKindMatches(name, kKinds[kind].text);
        if (matches) {
            return kind;
        }
    }
    return kKindCount;
}

// The next free record of a kind's array, or null (with the kind's line) when full.
template <class T>
T* nextRecord(Zizuz::PArray<T>& records, std::uint32_t& next, std::uint32_t kind) {
    // takeRecord moves the kind's counter on, so the same counter must be passed for the same
    // array throughout one load.
    T* r = takeRecord(records, next);
    if (r == nullptr && kKinds[kind].overCount != nullptr) {
        frameworkLog(1, "t_infinity: over struct %s", kKinds[kind].overCount);
    }
    if (r != nullptr) {
        // Marks the record as filled; collectInto passes over records without this mark.
        r->used = true;
    }
    return r;
}

void readPos(TableRowReader& rows, InfinityPosData& r) {
    r.key = rows.i32();
    r.weight = rows.i32();
    // A pool holds a record once per unit of weight, so an unbounded weight would make the list
    // huge. A negative weight is kept here, and pool counts it as none.
    if (r.weight > Infinity::MazeMakeDataTable::kPoolWeightCap) {
        frameworkLog(1, "t_infinity: the position weight %d of key %d is capped at %d.\n", r.weight, r.key,
                     Infinity::MazeMakeDataTable::kPoolWeightCap);
        r.weight = Infinity::MazeMakeDataTable::kPoolWeightCap;
    }
    // Starts true and is cleared by the first coordinate of 999 or less: a row of all 1000.0
    // counts as unset, but one 12.0 among them is enough to make it set.
    bool allUnset = true;
    for (std::uint32_t i = 0; i < InfinityPosData::kPositions; ++i) {
        float* const members[4] = {&r.x[i], &r.y[i], &r.z[i], &r.w[i]};
        for (float* member : members) {
            *member = rows.f32();
            allUnset = allUnset && *member > 999.0f;
        }
    }
    r.allUnset = allUnset ? 1 : 0;
}

// Fills out with take(r) of every filled record, times(r) times each; the
// list is sized once, so long lists cost no copying.
template <class T, class Out, class Times, class Take>
void collectInto(const Zizuz::PArray<T>& records, Zizuz::PArray<Out>& out, Times times, Take take,
                 std::uint32_t limit = 0) {
    // Summed in 64 bits, so that many large counts can't wrap around before the checks below.
    std::uint64_t total = 0;
    for (const T& r : records) {
        total += r.used ? times(r) : 0u;
    }
    // A limit of 0 means no limit. With limit 10 and counts of 6 and 8, the total of 14 becomes
    // 10, and the list gets the first record six times and the second four times.
    if (limit != 0 && total > limit) {
        total = limit;
    }
    // Cleared before the size check, so a total above 0xFFFFFF or a failed resize doesn't leave
    // the entries of an earlier call.
    out.reset();
    if (total > 0xFFFFFFu || out.resize(static_cast<std::uint32_t>(total)) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    std::uint32_t at = 0;
    // times is asked a second time here, so it must give the same count as in the first pass; at <
    // total keeps the writes inside the list when a limit cut it.
    for (const T& r : records) {
        for (std::uint32_t n = r.used ? times(r) : 0u; n > 0 && at < total; --n) {
            out[at++] = take(r);
        }
    }
}

// Rows of the key stand in the list as often as their weight says: weights 3 and 1 give four
// entries, so an even pick takes the first row three times out of four. Weights of 0 or less add
// nothing.
void pool(const Zizuz::PArray<InfinityPosData>& records, std::int32_t key, Zizuz::PArray<const InfinityPosData*>& out,
          std::uint32_t limit) {
    collectInto(
        records, out,
        [key](const InfinityPosData& r) { return r.key == key && r.weight > 0 ? static_cast<std::uint32_t>(r.weight) : 0u; },
        [](const InfinityPosData& r) { return &r; }, limit);
}

}  // namespace

// Each character sets the bit of its place in kLetters: in "3c", '3' is at place 4 and 'c' at
// place 5, which gives 0x30. Order and repeats don't matter, characters outside the list are
// ignored, and a null code gives 0. The sixteen characters use bits 0-15.
std::uint32_t parseRankCode(const char* code) {
    static constexpr char kLetters[] = "1a2b3c4d5e6f7g8h";
    std::uint32_t mask = 0;
    // The loop must stop at the terminator, as strchr would find it behind the last letter and set
    // bit 16.
    for (const char* c = code; c != nullptr && *c != '\0'; ++c) {
        const char* found = std::strchr(kLetters, *c);
        if (found != nullptr) {
            mask |= 1u << (found - kLetters);
        }
    }
    return mask;
}

bool Infinity::MazeMakeDataTable::load() {
    // A failed load returns before the arrays and asset names below are touched.
    if (!LoadTableData("t_infinity")) {
        return false;
    }
    // The arrays get their size before any row is read; nextRecord only hands out records that
    // already exist.
    resizeRecords(layers, kindRows(*this, "InfinityLayer"));
    resizeRecords(crystals, kindRows(*this, "InfinityCrystal"));
    resizeRecords(makeLeast, kindRows(*this, "InfinityMakeLeast"));
    resizeRecords(makeMost, kindRows(*this, "InfinityMakeMost"));
    resizeRecords(monsters, kindRows(*this, "InfinityMons"));
    resizeRecords(hills, kindRows(*this, "InfinityHills"));
    resizeRecords(raidStrong, kindRows(*this, "ScrambleRaidStrong"));
    resizeRecords(itemRanks, kindRows(*this, "InfinityItemRank"));
    resizeRecords(itemRates, kindRows(*this, "InfinityItemRate"));
    resizeRecords(items, kindRows(*this, "InfinityItem"));
    resizeRecords(gachaCharas, kindRows(*this, "InfinityGachaChara"));
    resizeRecords(episodes, kindRows(*this, "InfinityEpisode"));
    resizeRecords(replacements, kindRows(*this, "InfinityReplacement"));
    resizeRecords(charaItems, kindRows(*this, "InfinityCharaItem"));
    resizeRecords(charas, kindRows(*this, "InfinityChara"));
    resizeRecords(defines, kindRows(*this, "InfinityDefine"));
    resizeRecords(posBreak, kindRows(*this, "InfinityPosBreak"));
    resizeRecords(posCrystal, kindRows(*this, "InfinityPosCrystal"));
    resizeRecords(posMons, kindRows(*this, "InfinityPosMons"));
    resizeRecords(posTbox, kindRows(*this, "InfinityPosTbox"));
    resizeRecords(layouts, kindRows(*this, "InfinityLayout"));
    resizeRecords(trapColors, kindRows(*this, "InfinityTrapColor"));
    resizeRecords(pointLights, kindRows(*this, "InfinityAttachPointLight"));
    resizeRecords(colors, kindRows(*this, "InfinityColor"));
    // The asset names are a fixed table that no resize renews, so names from an earlier load are
    // cleared by hand.
    for (auto& group : assets) {
        for (auto& slot : group) {
            for (TableString& name : slot) {
                name.clear();
            }
        }
    }
    // One counter per array; the two make arrays count apart.
    std::uint32_t next[kKindCount + 1] = {};
    TableRowReader rows(*this, "MazeMakeDataTable");
    while (rows.next()) {
        // The counters live in load and start at zero, so each load fills the arrays from their
        // first record.
        readRow(rows, next);
    }
    releaseBuffer();
    // Built after the last row, since findColor searches through this index.
    indexRecordsById(colors, colorsIndex);
    return true;
}

// Reads one row into the record of its kind. The reader hands out the columns one after another,
// so the order of the reads below is the table's column order and can't be changed freely.
void Infinity::MazeMakeDataTable::readRow(TableRowReader& rows, std::uint32_t* next) {
    const std::uint32_t kind = kindOf(rows.kind());
    switch (kind) {
    case kAsset: {
        // Read unsigned: a negative index would stand below the table.
        const std::uint32_t index = rows.u32();
        const char* names[kAssetGroups * kAssetSlots];
        for (const char*& name : names) {
            name = rows.view();
        }
        // Indexes beyond the table drop the whole row.
        if (index >= kAssetIndexes) {
            return;
        }
        for (std::uint32_t n = 0; n < kAssetGroups * kAssetSlots; ++n) {
            // The names run through the slots of group 0, then group 1 and so on. A name shorter
            // than three characters counts as not given and is replaced by the row's first name,
            // even if that one is short too.
            assets[n / kAssetSlots][n % kAssetSlots][index].assign(std::strlen(names[n]) < 3 ? names[0] : names[n]);
        }
        return;
    }
    case kCrystal:
        if (InfinityCrystalData* r = nextRecord(crystals, next[kind], kind)) {
            std::uint8_t f[10];
            for (std::uint8_t& v : f) {
                v = rows.u8();
            }
            // After the three head bytes the columns alternate between the two lists, starting and
            // ending with listB: f[3] goes to listB, f[4] to listA, up to f[9] in listB.
            const std::uint8_t head[3] = {f[0], f[1], f[2]};
            const std::uint8_t listA[3] = {f[4], f[6], f[8]};
            const std::uint8_t listB[4] = {f[3], f[5], f[7], f[9]};
            std::memcpy(r->head, head, sizeof head);
            std::memcpy(r->listA, listA, sizeof listA);
            std::memcpy(r->listB, listB, sizeof listB);
        }
        return;
    case kLayer:
        if (InfinityLayerData* r = nextRecord(layers, next[kind], kind)) {
            rows.str(r->name);
            for (std::uint8_t& v : r->params) {
                v = rows.u8();
            }
            // Ten pairs in two halves of five. countA counts the nonzero pairA values of the first
            // half and countB those of the second, so 3, 0, 7, 0, 0 in the first half adds 2 to
            // countA.
            for (std::uint32_t pair = 0; pair < 10; ++pair) {
                r->pairA[pair] = rows.u8();
                r->pairB[pair] = rows.u8();
                (pair < 5 ? r->countA : r->countB) += r->pairA[pair] != 0 ? 1 : 0;
            }
        }
        return;
    case kMake: {
        const bool most = tableKindMatches(rows.kind(), "InfinityMakeMost");
        // The InfinityMakeMost rows use the counter behind the last kind; with a shared one, each
        // array would skip the places filled in the other.
        InfinityMakeData* r = most ? nextRecord(makeMost, next[kKindCount], kind) : nextRecord(makeLeast, next[kind], kind);
        if (r != nullptr) {
            r->key = rows.i32();
            rows.bytes(r->counts, sizeof r->counts);
        }
        return;
    }
    case kPointLight:
        if (InfinityPointLightData* r = nextRecord(pointLights, next[kind], kind)) {
            rows.str(r->name);
            for (std::uint32_t& v : r->values) {
                v = rows.u32();
            }
            for (float& v : r->floats) {
                v = rows.f32();
            }
        }
        return;
    case kTrapColor:
        if (InfinityTrapColorData* r = nextRecord(trapColors, next[kind], kind)) {
            r->key1 = rows.u16();
            r->key2 = rows.u16();
            for (std::uint32_t& v : r->values) {
                v = rows.u32();
            }
        }
        return;
    case kColor:
        if (InfinityColorData* r = nextRecord(colors, next[kind], kind)) {
            r->id = rows.u8();
            for (std::uint32_t& v : r->values) {
                v = rows.u32();
            }
        }
        return;
    case kPosBreak:
    case kPosCrystal:
    case kPosMons:
    case kPosTbox: {
        // In the order of the enum from kPosBreak on: kPosMons, two places further, gives posMons.
        Zizuz::PArray<InfinityPosData>* const arrays[] = {&posBreak, &posCrystal, &posMons, &posTbox};
        if (InfinityPosData* r = nextRecord(*arrays[kind - kPosBreak], next[kind], kind)) {
            readPos(rows, *r);
        }
        return;
    }
    case kLayout:
        if (InfinityLayoutData* r = nextRecord(layouts, next[kind], kind)) {
            r->category = rows.i32();
            r->key = rows.i32();
            for (std::uint32_t& v : r->block.values) {
                v = rows.u32();
            }
        }
        return;
    case kDefine:
        if (InfinityDefineData* r = nextRecord(defines, next[kind], kind)) {
            r->key = rows.i32();
            r->value = rows.f32();
        }
        return;
    case kMons:
        if (InfinityMonsData* r = nextRecord(monsters, next[kind], kind)) {
            r->flags = rows.u32();
            r->attr1 = rows.u8();
            r->attr2 = rows.u16();
            r->attr3 = rows.u16();
            r->attr4 = rows.u8();
            r->attr5 = rows.u8();
            r->attr6 = rows.u16();
            // Names and their values alternate in the row, so both are read in one loop.
            for (std::uint32_t slot = 0; slot < InfinityMonsData::kNameSlots; ++slot) {
                snprintf_s(r->names[slot], InfinityMonsData::kNameLength, "%s", rows.view());
                r->nameValues[slot] = rows.u8();
            }
            // The index of the last slot, whatever the row filled; it doesn't tell how many names
            // are present.
            r->lastSlot = InfinityMonsData::kNameSlots - 1;
        }
        return;
    case kRaidStrong:
        if (ScrambleRaidStrongData* r = nextRecord(raidStrong, next[kind], kind)) {
            rows.str(r->name);
            r->value1 = rows.i32();
            r->value2 = rows.u16();
            r->value3 = rows.i32();
        }
        return;
    case kHills:
        if (InfinityHillsData* r = nextRecord(hills, next[kind], kind)) {
            rows.str(r->name);
            // The pointers stand in column order, which differs from a plain grouping of the
            // fields: tboxNum comes last.
            std::int32_t* const values[] = {&r->filterBits, &r->monsterNum, &r->boxCountA,
                                            &r->boxCountB,  &r->breakObjNum, &r->value5,
                                            &r->value6,     &r->value7,      &r->tboxNum};
            for (std::int32_t* v : values) {
                *v = rows.i32();
            }
            // Stored as read; the counts are compared unsigned. The boxes are
            // the two box counts (each -1 for none, else the boxes less one),
            // at most 16 together: the row's last value is the battle angle,
            // a float.
            const std::int64_t boxes = (r->boxCountA >= 0 ? std::int64_t{r->boxCountA} + 1 : 0) +
                                       (r->boxCountB >= 0 ? std::int64_t{r->boxCountB} + 1 : 0);
            // The three checks only log. The record keeps its values as read, so code that uses
            // the counts as array sizes must apply its own bounds.
            if (boxes > 16) {
                frameworkLog(6, "t_infinity: over tbox num");
            }
            // As an unsigned number, -1 is far above 32, so negative counts are logged too.
            if (static_cast<std::uint32_t>(r->breakObjNum) > 32) {
                frameworkLog(6, "t_infinity: over breakobj num");
            }
            if (static_cast<std::uint32_t>(r->monsterNum) > 32) {
                frameworkLog(6, "t_infinity: over monster num");
            }
        }
        return;
    case kItemRate:
        if (InfinityItemRateData* r = nextRecord(itemRates, next[kind], kind)) {
            r->key = rows.u32();
            r->rate = rows.u32();
        }
        return;
    case kItemRank:
        if (InfinityItemRankData* r = nextRecord(itemRanks, next[kind], kind)) {
            r->value = rows.i32();
            // The letters are turned into a bit mask at load, so later rank tests need no string
            // work.
            r->rankMask = parseRankCode(rows.view());
        }
        return;
    case kItem:
        if (InfinityItemData* r = nextRecord(items, next[kind], kind)) {
            r->flags = rows.u16();
            r->sub = rows.u8();
            r->itemId = rows.u16();
            for (std::uint16_t& v : r->rankValues) {
                v = rows.u16();
            }
            r->rankMask = parseRankCode(rows.view());
            r->tail = rows.u16();
        }
        return;
    case kCharaItem:
        if (InfinityCharaItemData* r = nextRecord(charaItems, next[kind], kind)) {
            for (std::uint16_t& v : r->values) {
                v = rows.u16();
            }
        }
        return;
    case kGachaChara:
        if (InfinityGachaCharaData* r = nextRecord(gachaCharas, next[kind], kind)) {
            r->charId = rows.u16();
            r->value1 = rows.u8();
        }
        return;
    case kEpisode:
        if (InfinityEpisodeData* r = nextRecord(episodes, next[kind], kind)) {
            r->first = rows.u8();
            r->second = rows.u8();
            r->value = rows.u16();
        }
        return;
    case kReplacement:
        if (InfinityReplacementData* r = nextRecord(replacements, next[kind], kind)) {
            r->from = rows.u16();
            r->to = rows.u16();
        }
        return;
    case kChara:
        if (InfinityCharaData* r = nextRecord(charas, next[kind], kind)) {
            r->key = rows.u16();
            for (std::uint16_t& v : r->values) {
                v = rows.u16();
            }
        }
        return;
    // Reached when kindOf knows no such name; the row is logged and dropped, and loading goes on.
    default:
        frameworkLog(3, "t_infinity: unknown struct");
        return;
    }
}

// The four pool getters differ only in the array they search. The list holds pointers into that
// array, and a limit of 0 gives the full weighted list.
void Infinity::MazeMakeDataTable::getPosBreakPool(std::int32_t key, Zizuz::PArray<const InfinityPosData*>& out,
                                                std::uint32_t limit) const {
    pool(posBreak, key, out, limit);
}
void Infinity::MazeMakeDataTable::getPosCrystalPool(std::int32_t key, Zizuz::PArray<const InfinityPosData*>& out,
                                                std::uint32_t limit) const {
    pool(posCrystal, key, out, limit);
}
void Infinity::MazeMakeDataTable::getPosMonsPool(std::int32_t key, Zizuz::PArray<const InfinityPosData*>& out,
                                                std::uint32_t limit) const {
    pool(posMons, key, out, limit);
}
void Infinity::MazeMakeDataTable::getPosTboxPool(std::int32_t key, Zizuz::PArray<const InfinityPosData*>& out,
                                                std::uint32_t limit) const {
    pool(posTbox, key, out, limit);
}

// Both key and category must match, and each matching row adds one block. The blocks are copied,
// so unlike the pools this list doesn't depend on the table's arrays afterwards.
void Infinity::MazeMakeDataTable::getLayoutEntries(std::int32_t key, std::int32_t category,
                                         Zizuz::PArray<InfinityLayoutBlock>& out) const {
    collectInto(
        layouts, out, [&](const InfinityLayoutData& r) { return r.key == key && r.category == category ? 1u : 0u; },
        [](const InfinityLayoutData& r) { return r.block; });
}

// A missing key is logged and gives 0.0, which the caller can't tell from a stored 0.0.
float Infinity::MazeMakeDataTable::getDefine(std::int32_t key) const {
    const InfinityDefineData* r = findRecord(defines, [key](const InfinityDefineData& d) { return d.key == key; });
    if (r == nullptr) {
        frameworkLog(1, "notfound MazeDefine: %d\n", key);
        return 0.0f;
    }
    return r->value;
}

// On false, a, b and c keep what the caller had in them.
bool Infinity::MazeMakeDataTable::getChara(std::uint16_t key, std::uint16_t& a, std::uint16_t& b, std::uint16_t& c) const {
    const InfinityCharaData* r = findRecord(charas, [key](const InfinityCharaData& d) { return d.key == key; });
    if (r == nullptr) {
        return false;
    }
    a = r->values[0];
    b = r->values[1];
    c = r->values[2];
    return true;
}

const InfinityHillsData* Infinity::MazeMakeDataTable::findHills(const char* name) const {
    // A null name asks for the current map; without an app there is no map to ask for, and the
    // result is null.
    if (name == nullptr) {
        const KX3App* app = getApp();
        if (app == nullptr) {
            return nullptr;
        }
        name = app->getCurrentMapName();
    }
    // The name must match exactly, including upper and lower case.
    return findRecord(hills, [name](const InfinityHillsData& r) { return std::strcmp(r.name.text(), name) == 0; });
}

const InfinityColorData* Infinity::MazeMakeDataTable::findColor(std::uint8_t id) const {
    return findRecordById(colors, colorsIndex, id);
}

// Selects by bits of flags: one for the floor, one for the kind, and the upper two bytes for
// groups. For floor 2, kind 3 and mask 0x01010000, a record with flags 0x03010801 is taken: it has
// 0x1 and 0x800 and shares a bit with the mask in both upper bytes.
void Infinity::MazeMakeDataTable::collectMonsterGroups(Zizuz::PArray<const InfinityMonsData*>& out, std::uint8_t kind,
                                             std::uint8_t floor, std::uint32_t mask) const {
    // Floors 0-4 test bit 0x1, floors from 5 on test bit 0x2.
    const std::uint32_t floorBit = floor < 5 ? 0x1u : 0x2u;
    // Kinds 1-7 map to 0x200 up to 0x8000, so kind 3 is 0x800; any other kind, 0 included, tests
    // 0x100.
    const std::uint32_t kindBit = kind >= 1 && kind <= 7 ? 0x200u << (kind - 1) : 0x100u;
    const auto selected = [&](const InfinityMonsData& r) {
        if ((r.flags & floorBit) == 0 || (r.flags & kindBit) == 0) {
            return 0u;
        }
        // The record must share a bit with the mask in each of the two upper bytes, so a mask with
        // bits in only one of them selects nothing. A mask of 0 takes just the records with no
        // group bits at all.
        const bool groups = mask != 0 ? (r.flags & mask & 0xFF0000u) != 0 && (r.flags & mask & 0xFF000000u) != 0
                                      : r.flags < 0x10000u;
        return groups ? 1u : 0u;
    };
    collectInto(monsters, out, selected, [](const InfinityMonsData& r) { return &r; });
}

const char* Infinity::MazeMakeDataTable::getAsset(std::uint32_t group, std::uint32_t slot, std::uint32_t index) const {
    // Any index out of range gives an empty string instead of null, so the result can be used as a
    // string without a check.
    if (group >= kAssetGroups || slot >= kAssetSlots || index >= kAssetIndexes) {
        return "";
    }
    return assets[group][slot][index].text();
}

