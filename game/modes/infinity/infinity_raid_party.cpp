// The scramble raid's party: drawn at random from the mode's pool (team 8)
// in a strong and a weak group, kept in the two raid lists, and the raid
// history of each layer half that keeps recent enemy groups from coming
// back.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/lottery_list.h"

namespace {

// Chooses the raid party, keeps it across calls and records which raids are done. setUpRaidParty
// draws once and fills both raid lists; afterwards list 0 follows the team through
// copyTeamToRaidList, while list 1 keeps the drawn party for level averages. The run option bits
// say which of these steps has happened. Setting a layer half's raid bit also pushes partyMark
// into the history that drawRaidGroup reads, so the mark has to be written before the raid is
// recorded.
constexpr std::uint32_t kPartySizeWork = 41;
constexpr std::uint32_t kLeastParty = 4;
constexpr std::uint32_t kPoolTeam = 8;
constexpr std::uint32_t kPartyTeam = 0;
constexpr std::uint16_t kLastPoolId = 54;
constexpr std::uint32_t kPartyStream = 31;
constexpr std::uint32_t kDrawnBit = 1;
constexpr std::uint32_t kCopiedBit = 2;
// Bits 4 to 19; setting one of these is what moves the history on.
constexpr std::uint32_t kRaidBits = 0xFFFF0;
constexpr std::int32_t kSharedHalfDefine = 203;
constexpr std::uint32_t kRaidMissionKind = 16;

}  // namespace

// The result lies between 4 and the list length even without a run or for a negative work value,
// so callers may divide by it and index the lists with it.
std::uint32_t Infinity::raidPartySize() const {
    const std::int32_t wanted = m_run != nullptr && m_run->app != nullptr ? m_run->app->getWork(kPartySizeWork) : 0;
    // The raid lists hold eight.
    const std::uint32_t size = wanted > static_cast<std::int32_t>(kLeastParty) ? static_cast<std::uint32_t>(wanted)
                                                                                : kLeastParty;
    return std::min(size, MazeMaker::kRaidListLength);
}

// Gives 0 for a character without a status, which sorts it last in the draw. m_run must not be
// null.
std::uint16_t Infinity::characterLevel(std::uint16_t id) const {
    KX3App::CharacterStatus* status = m_run->app != nullptr ? m_run->app->getCharacterStatus(id) : nullptr;
    return status != nullptr ? status->level : 0;
}

// Reports a party without storing it; setUpRaidParty does the storing. With redraw false the kept
// party is returned if its size still fits, otherwise a fresh draw is made.
void Infinity::drawRaidParty(bool redraw, Zizuz::PArray<std::uint16_t>* outList, std::uint16_t* outAverage) {
    if (outList != nullptr) {
        outList->reset();
    }
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    const std::uint32_t size = raidPartySize();
    const std::uint16_t* kept = m_run->maker.raidParties[1];
    std::uint32_t keptCount = 0;
    // The kept party ends at the first kNoChara, which is why setUpRaidParty fills the lists with
    // it beforehand.
    while (keptCount < MazeMaker::kRaidListLength && kept[keptCount] != MazeMaker::kNoChara) {
        ++keptCount;
    }
    std::uint16_t party[MazeMaker::kRaidListLength] = {};
    std::uint32_t drawn = 0;
    if (!redraw && keptCount == size) {
        for (; drawn < size; ++drawn) {
            party[drawn] = kept[drawn];
        }
    } else {
        RandMgr& stream = m_run->streams[kPartyStream];
        // Rewinding the stream makes the same pool with the same levels give the same party again.
        stream.seed(stream.getSeed());
        const CharacterList& pool = m_run->app->getTeamList(kPoolTeam);
        Zizuz::PArray<std::uint16_t> ids;
        for (std::uint16_t id = 0; id <= kLastPoolId; ++id) {
            if (pool.contains(id)) {
                (void)ids.pushBack(id);
            }
        }
        // Highest level first.
        const auto compareByLevel = [this](std::uint16_t a, std::uint16_t b) {
            return characterLevel(a) > characterLevel(b);
        };
        // The stable sort leaves equal levels in ascending id order, so the split below does not
        // vary between calls.
        std::stable_sort(ids.begin(), ids.end(), compareByLevel);
        LotteryList<std::uint16_t> groups[2];
        // The strong half gets the extra member: a pool of 10 splits into 6 and 4, a pool of 1
        // into 1 and 0.
        const std::uint32_t strong = ids.count() / 2 + 1;
        for (std::uint32_t n = 0; n < ids.count(); ++n) {
            (void)groups[n < strong ? 0 : 1].add(ids[n], 1.0f);
        }
        // Neither group may fill the party alone at first: size 4 allows 2 from each, size 8
        // allows 5.
        const auto limit = static_cast<std::uint32_t>(static_cast<float>(size) * 0.65f);
        std::uint32_t taken[2] = {};
        for (std::uint32_t k = 0; k < size; ++k) {
            // The group is chosen first, with equal odds whatever the group sizes, and then a
            // member within it.
            LotteryList<std::uint32_t> choice;
            for (std::uint32_t g = 0; g < 2; ++g) {
                if (groups[g].count() != 0 && taken[g] < limit) {
                    (void)choice.add(g, 1.0f);
                }
            }
            // When one group is empty and the other has reached its limit, the limit is dropped so
            // that the party can still fill up.
            if (choice.count() == 0) {
                for (std::uint32_t g = 0; g < 2; ++g) {
                    if (groups[g].count() != 0) {
                        (void)choice.add(g, 1.0f);
                    }
                }
            }
            // The pool has run out, and the party stays shorter than asked.
            if (choice.count() == 0) {
                break;
            }
            const std::uint32_t g = choice.items[LotteryList<std::uint32_t>::pickIndex(choice.weights, &stream)];
            LotteryList<std::uint16_t>& group = groups[g];
            const std::uint32_t pick = LotteryList<std::uint16_t>::pickIndex(group.weights, &stream);
            party[drawn++] = group.items[pick];
            // The member leaves its group.
            for (std::uint32_t n = pick; n + 1 < group.count(); ++n) {
                group.items[n] = group.items[n + 1];
                group.weights[n] = group.weights[n + 1];
            }
            // Items and weights shrink together, keeping pickIndex within the members still there.
            group.items.m_count -= 1;
            group.weights.m_count -= 1;
            ++taken[g];
        }
    }
    std::uint32_t sum = 0;
    for (std::uint32_t n = 0; n < drawn; ++n) {
        if (outList != nullptr) {
            (void)outList->pushBack(party[n]);
        }
        sum += characterLevel(party[n]);
    }
    if (outAverage != nullptr) {
        *outAverage = static_cast<std::uint16_t>(sum / size);
    }
}

// The first call draws the party; later calls put list 0 back into the team, including changes
// that copyTeamToRaidList saved.
void Infinity::setUpRaidParty() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    KX3App& app = *m_run->app;
    std::uint16_t(&lists)[2][MazeMaker::kRaidListLength] = m_run->maker.raidParties;
    const std::uint32_t size = raidPartySize();
    if ((m_run->maker.runOptions & kDrawnBit) != 0) {
        for (std::uint32_t n = 0; n < size; ++n) {
            if (lists[0][n] != MazeMaker::kNoChara) {
                (void)app.addTeamMember(kPartyTeam, lists[0][n]);
            }
        }
        return;
    }
    m_run->maker.runOptions |= kDrawnBit;
    // Places past a short party must read as kNoChara, both for the count in drawRaidParty and for
    // the skip above.
    for (auto& list : lists) {
        std::fill(std::begin(list), std::end(list), MazeMaker::kNoChara);
    }
    Zizuz::PArray<std::uint16_t> party;
    drawRaidParty(true, &party, nullptr);
    for (std::uint32_t n = 0; n < party.count() && n < MazeMaker::kRaidListLength; ++n) {
        (void)app.addTeamMember(kPartyTeam, party[n]);
        lists[0][n] = party[n];
        lists[1][n] = party[n];
    }
}

// Only list 0 is written, so the average level still comes from the party first drawn.
void Infinity::copyTeamToRaidList() {
    if (m_run == nullptr || m_run->app == nullptr) {
        return;
    }
    const CharacterList& team = m_run->app->getTeamList(kPartyTeam);
    std::uint16_t* list = m_run->maker.raidParties[0];
    for (std::uint32_t n = 0; n < team.m_count && n < MazeMaker::kRaidListLength; ++n) {
        list[n] = team.at(n);
    }
    m_run->maker.runOptions |= kCopiedBit;
}

std::uint32_t Infinity::getRunOptions() const { return m_run != nullptr ? m_run->maker.runOptions : 0; }

// Returns the live bytes, so callers change the history through the pointer. When the layer's
// define is not zero, both halves use the record of half 0. m_run must be set.
std::uint8_t* Infinity::raidHistory() const {
    // Outside the layers the raid is layer 0's, as its layer-half bit is.
    const std::int32_t layer = raidLayer();
    // The halves of a layer may share their records.
    const bool shared = getDefine(kSharedHalfDefine + layer) != 0.0f;
    return m_run->layerHalfBytes[layer][shared ? 0 : (m_run->half & 1u)];
}

void Infinity::setRunOption(std::uint32_t bits, bool on) {
    if (m_run == nullptr) {
        return;
    }
    std::uint32_t& options = m_run->maker.runOptions;
    if (!on) {
        options &= ~bits;
        return;
    }
    // Tested before the bits go in, so setting the same raid bit again does not record the group
    // twice. Clearing bits leaves the history alone.
    if ((bits & kRaidBits) != 0 && (options & bits) == 0) {
        if (std::uint8_t* history = raidHistory()) {
            // Runs from the end so that no byte is overwritten before it has moved: 5, 2, 0, 0
            // with mark 7 becomes 7, 5, 2, 0.
            for (std::uint32_t n = 3; n > 0; --n) {
                history[n] = history[n - 1];
            }
            history[0] = m_run->partyMark;
        }
    }
    options |= bits;
}

// The history moves on only the first time for a layer half, but the mission count goes up on each
// call.
void Infinity::recordRaid() {
    if (m_run == nullptr) {
        return;
    }
    setRunOption(getLayerHalfBit(), true);
    if (m_run->app != nullptr) {
        m_run->app->getMissionTracker().addCondValue(kRaidMissionKind, 1);
    }
}

// Without a run the options read as 0, so the answer is false.
bool Infinity::isHalfRaidDone() const { return (getRunOptions() & getLayerHalfBit()) != 0; }
