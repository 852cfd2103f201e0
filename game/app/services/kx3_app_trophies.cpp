// Achievement checks of the application: the record of what this run has
// reported, achievement 0 following the 52 others, and the cooking check
// run whenever a recipe state changes.
#include "framework/app/service_bases.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camp/mission_conditions.h"
#include "game/tables/notebook_collection_tables.h"

namespace {

constexpr std::uint16_t kNoAchievementFlag = 810;
constexpr std::uint16_t kLowDifficultyFlag = 799;
constexpr std::uint32_t kAllOthers = 52;
constexpr std::uint32_t kCookingAchievement = 8;
constexpr std::int32_t kCookingTarget = 28;

}  // namespace

// Returns true only when this call got the unlock accepted; an id already recorded and a refused
// unlock both give false. n indexes the record directly, so callers keep it below kTrophyCount.
bool KX3App::reportTrophy(std::uint32_t n) {
    // The record is set only once the store took the unlock: before the
    // statistics arrive every unlock fails, and a later one must try again.
    if (m_trophyRecord[n] != 0) {
        return false;
    }
    FNet* net = ::getPlatformServices();
    if (net != nullptr && net->unlockAchievement(static_cast<std::int32_t>(n)) == 0) {
        m_trophyRecord[n] = 1;
        return true;
    }
    return false;
}

// Without platform services the count is 0, so the comparisons with kAllOthers fail and
// achievement 0 is left alone.
std::uint32_t KX3App::getUnlockedTrophyCount() const {
    const FNet* net = ::getPlatformServices();
    return net != nullptr ? net->getUnlockedAchievementCount() : 0;
}

// Flag 810 blocks every id here, flag 799 only id 3. When the count stands at 52 after a report,
// the method calls itself with 0; the n != 0 test keeps that nested call from recursing again.
void KX3App::unlockTrophy(std::uint32_t n) {
    if (checkFlag(kNoAchievementFlag) || (n == 3 && checkFlag(kLowDifficultyFlag)) || n >= kTrophyCount) {
        return;
    }
    reportTrophy(n);
    if (n != 0 && getUnlockedTrophyCount() == kAllOthers) {
        unlockTrophy(0);
    }
}

// Covers a count that already stands at 52 with no new unlock to trigger the test. Going through
// unlockTrophy keeps the flag 810 block in force.
void KX3App::checkAllTrophies() {
    if (getUnlockedTrophyCount() == kAllOthers) {
        unlockTrophy(0);
    }
}

void KX3App::clearTrophyRecord() {
    for (std::uint8_t& reported : m_trophyRecord) {
        reported = 0;
    }
}

// Starts from the routes in work 92 and widens them in two passes: first the routes that the
// included ones name, then the routes that name an included one. With work 92 = 1, work 94 = 1 and
// work 96 = 1, the first pass adds route 2 (mask 3) and the second adds route 4 (mask 7).
std::uint32_t KX3App::getRecipeRouteMask() const {
    // Route values 0, 1, 2 name routes 1, 2, 4; works 94-96 hold the values
    // of routes 1, 2 and 4.
    static constexpr std::uint32_t kRoutes[3] = {1, 2, 4};
    static constexpr std::uint32_t kRouteWorks[3] = {94, 95, 96};
    auto routeOfValue = [](std::int32_t value) -> std::uint32_t {
        return value >= 0 && value <= 2 ? kRoutes[value] : 0;
    };
    std::uint32_t mask = static_cast<std::uint32_t>(getWork(92));
    for (std::uint32_t n = 0; n < 3; ++n) {
        if ((mask & kRoutes[n]) != 0) {
            mask |= routeOfValue(getWork(kRouteWorks[n]));
        }
    }
    // The second pass tests this snapshot, so a route it adds does not pull in further ones.
    const std::uint32_t named = mask;
    for (std::uint32_t n = 0; n < 3; ++n) {
        if ((named & routeOfValue(getWork(kRouteWorks[n]))) != 0) {
            mask |= kRoutes[n];
        }
    }
    return mask;
}

// With amongLearnt false, only recipe indices below 28 count, and excellent and strange are
// counted whether learnt or not. With it true, every index below kRecipeCount is looked at, but
// only learnt recipes add to the other two counts.
KX3App::RecipeCounts KX3App::countRecipes(bool amongLearnt) const {
    RecipeCounts counts;
    const NoteCookTable* cook = m_tables.noteCook;
    if (cook == nullptr) {
        return counts;
    }
    const std::uint32_t mask = getRecipeRouteMask();
    // Route 1 learns through bit 13, route 2 through bit 12, route 4 through bit 14.
    std::uint32_t learntBits = 0;
    learntBits |= (mask & 1) != 0 ? 1u << 13 : 0;
    learntBits |= (mask & 2) != 0 ? 1u << 12 : 0;
    learntBits |= (mask & 4) != 0 ? 1u << 14 : 0;
    for (std::uint32_t n = 0; n < cook->recipes.count(); ++n) {
        const std::uint16_t recipe = cook->recipes[n].recipeIndex;
        if (recipe >= (amongLearnt ? kRecipeCount : static_cast<std::uint32_t>(kCookingTarget))) {
            continue;
        }
        const std::uint32_t word = getRecipeWord(recipe);
        // One matching bit is enough: mask 3 looks for bits 13 and 12, and a word with just bit 12
        // set is learnt.
        const bool learnt = (word & learntBits) != 0;
        counts.learnt += learnt ? 1 : 0;
        if (amongLearnt && !learnt) {
            continue;
        }
        counts.excellent += (word & (1u << 8)) != 0 ? 1 : 0;
        counts.strange += (word & (1u << 9)) != 0 ? 1 : 0;
    }
    return counts;
}

// Bits are only ever added. Recipe 0xFFFF applies them to each recipe of the table; those nested
// calls pass check as false, so the achievement test runs at most once, after all words are set.
void KX3App::setRecipeState(std::uint32_t recipe, std::uint32_t bits, bool check) {
    if (recipe == 0xFFFF) {
        const NoteCookTable* cook = m_tables.noteCook;
        for (std::uint32_t n = 0; cook != nullptr && n < cook->recipes.count(); ++n) {
            setRecipeState(cook->recipes[n].recipeIndex, bits, false);
        }
    } else if (recipe < kRecipeCount) {
        m_recipeWords[recipe] |= bits;
    }
    if (check) {
        const RecipeCounts counts = countRecipes(false);
        // reportTrophy does not look at flag 810 itself, so it is tested here.
        if (counts.learnt >= kCookingTarget && counts.excellent >= kCookingTarget &&
            counts.strange >= kCookingTarget && !checkFlag(kNoAchievementFlag)) {
            reportTrophy(kCookingAchievement);
            if (getUnlockedTrophyCount() == kAllOthers) {
                unlockTrophy(0);
            }
        }
        frameworkLog(2, "トロフィー判定：レシピ数：%d   逸品数：%d   珍妙：%d\n", counts.learnt, counts.excellent,
                     counts.strange);
    }
    const RecipeCounts learnt = countRecipes(true);
    refreshRecipeConditions(m_missionTracker, learnt.learnt, learnt.excellent, learnt.strange);
}
