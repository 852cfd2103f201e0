// The layer's hill bonus (two decks of outcome flags drawn once a layer)
// and the replacement items a box or a lottery gives in place of one the
// party cannot take.
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"
#include "game/tables/infinity_item_data.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// The deck is the flag range 29328 to 29332; a set flag is a card already drawn. The run record
// keeps only the offset from the first flag.
constexpr std::uint16_t kBonusAFirst = 29328;
constexpr std::uint16_t kBonusACount = 5;
constexpr std::uint16_t kBonusBFirst = 29341;
constexpr std::uint16_t kBonusBCount = 3;
constexpr std::uint16_t kFirstDrawDone = 29288;
constexpr std::uint16_t kSecondDrawDone = 29289;
constexpr std::uint16_t kRepeatedBonus = 29344;
constexpr std::uint32_t kBonusAWork = 88;
constexpr std::uint32_t kBonusBWork = 89;
constexpr std::uint32_t kHillsStream = 23;
// Index of the floor whose seed slot marks the layer's bonus as drawn. Each layer has ten slots,
// so layer 2 uses slot 24.
constexpr std::uint32_t kHillFloor = 4;
constexpr std::uint16_t kDefaultKey = 15;
constexpr std::uint16_t kDeepKey = 8192;
constexpr std::uint32_t kBoxItemStream = 21;

// One flag of the deck not yet drawn, the deck refilled when all are.
std::uint16_t drawFromDeck(KX3App& app, RandMgr& stream, std::uint16_t first, std::uint16_t count) {
    MazePickList<std::uint16_t> candidates;
    // Two rounds are enough: if the first finds every flag set, it resets the deck, and the second
    // then finds all of them free. The caller sets the flag that is returned; this function does
    // not.
    for (std::uint32_t round = 0; round < 2 && candidates.count() == 0; ++round) {
        for (std::uint16_t n = 0; n < count; ++n) {
            if (!app.checkFlag(static_cast<std::uint16_t>(first + n))) {
                (void)candidates.add(static_cast<std::uint16_t>(first + n), 1.0f);
            }
        }
        if (candidates.count() == 0) {
            for (std::uint16_t n = 0; n < count; ++n) {
                app.resetFlag(static_cast<std::uint16_t>(first + n));
            }
        }
    }
    // Reached only if the deck still looks full after the reset, or is empty; it keeps the
    // indexing below in range.
    if (candidates.count() == 0) {
        return first;
    }
    return candidates.items[MazePickList<std::uint16_t>::pickIndex(candidates.weights, &stream)];
}

}  // namespace

// Draws the layer's bonus once and repeats it on later calls. The outcome goes to the scripts
// through two works, and the stored offsets let a repeat rebuild the same work values without
// touching the decks.
void Infinity::drawHillBonus() {
    if (m_run == nullptr || m_run->app == nullptr || m_run->layer < 0 ||
        m_run->layer >= static_cast<std::int8_t>(kLayerCount)) {
        return;
    }
    KX3App& app = *m_run->app;
    const auto layer = static_cast<std::uint32_t>(m_run->layer);
    // Held by reference because the draw writes it at the end; any nonzero value means this layer
    // has its bonus.
    std::uint32_t& seed = m_run->runRecord.floorSeed[layer * 10 + kHillFloor];
    app.resetFlag(kRepeatedBonus);
    if (seed != 0) {
        app.setFlag(kRepeatedBonus);
        // The stored offset is turned back into a flag number: offset 3 gives 29331.
        app.setWork(kBonusAWork, kBonusAFirst + m_run->hillBonusA[layer]);
        app.setWork(kBonusBWork, kBonusBFirst + m_run->hillBonusB[layer]);
    } else {
        RandMgr& stream = m_run->streams[kHillsStream + layer];
        // The defaults are the outcome of the first draw, 29328 with 29341, which takes no random
        // number.
        std::uint16_t a = kBonusAFirst;
        std::int32_t b = kBonusBFirst;
        if (!app.checkFlag(kFirstDrawDone)) {
            app.setFlag(kFirstDrawDone);
        } else if (!app.checkFlag(kSecondDrawDone)) {
            app.setFlag(kSecondDrawDone);
            // The second draw is fixed too: the last flag of deck A, 29332, and no card from deck
            // B.
            a = kBonusAFirst + kBonusACount - 1;
            b = -1;
        } else {
            // Seeding the stream with its own seed restarts its sequence, so the draw depends only
            // on that seed and not on numbers taken earlier.
            stream.seed(stream.getSeed());
            a = drawFromDeck(app, stream, kBonusAFirst, kBonusACount);
            // The last card of deck A excludes a B card, so deck B is neither read nor refilled in
            // that case.
            b = a != kBonusAFirst + kBonusACount - 1 ? drawFromDeck(app, stream, kBonusBFirst, kBonusBCount) : -1;
            stream.advance(0);
        }
        app.setFlag(a);
        m_run->hillBonusA[layer] = static_cast<std::uint8_t>(a - kBonusAFirst);
        app.setWork(kBonusAWork, a);
        // Without a B card the work and the stored offset still take the first B value, but no B
        // flag is set. Only the flags and the A value tell this from a real draw of 29341.
        if (b < 0) {
            b = kBonusBFirst;
        } else {
            app.setFlag(static_cast<std::uint16_t>(b));
        }
        m_run->hillBonusB[layer] = static_cast<std::uint8_t>(b - kBonusBFirst);
        app.setWork(kBonusBWork, b);
        seed = stream.getSeed();
    }
    // Both marks are set for a fresh draw and for a repeated one alike.
    m_run->runRecord.restorePlayerPending = 1;
    m_run->runRecord.startPending = 1;
}

// Picks evenly among the used rows for the key, then among those for the default key, and returns
// 9999 when neither has a row. A null stream falls back to randomUint, whose result does not
// follow from the run's streams.
std::uint16_t Infinity::pickReplacementItem(std::uint16_t key, RandMgr* stream) const {
    if (m_run == nullptr || m_run->table == nullptr) {
        return 9999;
    }
    const std::uint16_t defaultKey = m_run->layer >= 4 ? kDeepKey : kDefaultKey;
    // Key 15 is a request for the default, so from layer 4 on it becomes 8192 before the rows are
    // searched.
    if (key == kDefaultKey) {
        key = defaultKey;
    }
    const auto& rows = m_run->table->replacements;
    for (const std::uint16_t wanted : {key, defaultKey}) {
        std::uint32_t count = 0;
        for (const InfinityReplacementData& row : rows) {
            count += row.used && row.from == wanted ? 1u : 0u;
        }
        // Skipping an empty key also keeps the remainder below from dividing by zero.
        if (count == 0) {
            continue;
        }
        std::uint32_t pick = (stream != nullptr ? stream->next() : randomUint()) % count;
        for (const InfinityReplacementData& row : rows) {
            // The countdown moves only on matching rows, since the && stops earlier on others.
            // With 3 matches and a random 7, pick is 1 and the second match is returned.
            if (row.used && row.from == wanted && pick-- == 0) {
                return row.to;
            }
        }
    }
    return 9999;
}

// Rewrites the item in place, first by the party's character rows and then by whether it can be
// received. An item with no character row that can be received stays as it is.
void Infinity::resolveBoxItem(std::uint16_t& item) const {
    if (m_run == nullptr || m_run->table == nullptr || m_run->app == nullptr || !isInRunMap()) {
        return;
    }
    const KX3App& app = *m_run->app;
    const ItemManager* items = app.getItemManager();
    const auto receivable = [items](std::uint16_t id) {
        return items == nullptr || items->canReceiveItem(id, true, true);
    };
    RandMgr& stream = m_run->streams[kBoxItemStream];
    // Rows: character id, the box's item, the item that character gets.
    bool keyed = false;
    MazePickList<std::uint16_t> candidates;
    const FieldScene* field = app.getFieldMap();
    const CharacterList& party = app.getPartyList();
    for (const InfinityCharaItemData& row : m_run->table->charaItems) {
        if (!row.used || row.values[1] != item) {
            continue;
        }
        // Set before any member is checked: an item with character rows is never handed out as
        // itself by this branch, even when nobody in the party qualifies.
        keyed = true;
        for (std::uint32_t n = 0; n < party.m_count; ++n) {
            FieldCharacterState state;
            const std::uint16_t member = party.at(n);
            if (member == row.values[0] && field != nullptr && field->findCharacterState(member, state) &&
                receivable(row.values[2])) {
                (void)candidates.add(row.values[2], 1.0f);
            }
        }
    }
    if (keyed) {
        item = candidates.count() != 0 ? candidates.items[stream.next() % candidates.count()]
                                       : pickReplacementItem(kDefaultKey, &stream);
    }
    // A character's item has passed this test already, so this concerns a plain item or a
    // replacement chosen above.
    if (!receivable(item)) {
        std::uint16_t key = kDefaultKey;
        for (const InfinityItemData& row : m_run->table->items) {
            if (row.used && row.itemId == item) {
                // The first mask wins: flags 0x05 give key 1 although 0x04 is in the second mask,
                // and flags 0x40 give key 4. An item without a row keeps key 15.
                key = (row.flags & 0x31u) != 0 ? 1 : (row.flags & 0x44u) != 0 ? 4 : kDefaultKey;
                break;
            }
        }
        item = pickReplacementItem(key, &stream);
    }
    stream.advance(0);
}
