// Healing outside battle on the demo field: which effects apply to whom,
// the whole-party rule, the result texts and the members recorded for the
// thanks after the camp menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_field_recovery.h"
#include "game/tables/magic_data.h"
#include "game/ui/ui_chr_name.h"
#include "tests/game/camp/camp_field_fixture.h"

namespace {

using CampFieldRecovery::kNoCaster;
using Status = KX3App::CharacterStatus;

// One member's pools in the order HP, maximum HP, EP, maximum EP, CP, maximum CP. The constants
// below each differ from kFull in one number, so a case is short in one pool at a time.
struct Pools {
    std::int32_t hp, maxHp;
    std::uint16_t ep, maxEp, cp, maxCp;
};
constexpr Pools kFull = {100, 100, 50, 50, 40, 40};
constexpr Pools kHurt = {40, 100, 50, 50, 40, 40};
constexpr Pools kFallen = {0, 100, 50, 50, 40, 40};
constexpr Pools kTired = {100, 100, 10, 50, 40, 40};
constexpr Pools kNoCp = {100, 100, 50, 50, 0, 40};

// One effect of a magic record. What p0 and p1 mean depends on the code: an amount for 100, a
// percentage for 103, and for 118 the HP in p0 with the EP in p1.
struct Fx {
    std::uint16_t code;
    std::int32_t p0, p1;
};

// Collects log lines while it is installed as the TTY callback. It reports each level as enabled,
// so the caller has no reason to hold a line back, and it copies the text, so a line stays
// readable after the caller's buffer is gone.
class LogLines : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t level, const char* text) override { lines.push_back({level, text}); }
    bool isLevelEnabled(std::uint32_t) override { return true; }
    std::vector<std::pair<std::uint32_t, std::string>> lines;
};

class FieldRecoveryOnDemo : public CampTest::CampFieldOnDemo {
protected:
    // Puts members 0, 1 and 2 in the party and opens the camp menu, because the thanks are
    // recorded in the menu's own lists. The reactions are cleared last, so a test sees just what
    // its own calls add.
    void SetUp() override {
        CampTest::CampFieldOnDemo::SetUp();
        CharacterList party;
        for (std::uint16_t id : {0, 1, 2}) {
            (void)party.add(id);
        }
        m_app->setPartyList(party);
        m_app->setFixedMemberList(CharacterList());
        field().setPlayerChr(0);
        camp().open(CampMenu::kMainPage, 0);
        frames(2);
        ASSERT_EQ(getCampMemberList().count(), 3u);
        clearReactions();
    }
    void TearDown() override {
        CampFieldRecovery::clearTexts(m_texts);
        CampTest::CampFieldOnDemo::TearDown();
    }
    Status& status(std::uint16_t id) { return *m_app->getCharacterStatus(id); }
    void set(std::uint16_t id, const Pools& p) {
        Status& s = status(id);
        s.hp = p.hp;
        s.maxHp = p.maxHp;
        s.ep = p.ep;
        s.maxEp = p.maxEp;
        s.cp = p.cp;
        s.maxCp = p.maxCp;
    }
    // Builds a record with the effects in the order given, which matters where the first effect's
    // percentage counts. The target byte goes to area; effects that are not given keep the
    // defaults of MagicData.
    static MagicData record(std::uint8_t category, std::uint8_t target, std::initializer_list<Fx> effects) {
        MagicData out;
        out.id = 1;
        out.category = category;
        out.area = target;
        std::uint32_t n = 0;
        for (const Fx& fx : effects) {
            out.effects[n].type = fx.code;
            out.effects[n].values[0] = fx.p0;
            out.effects[n].values[1] = fx.p1;
            ++n;
        }
        return out;
    }
    // Runs the recovery with m_texts as the output. The array is not emptied here, so a test that
    // compares texts clears it between calls.
    std::int32_t apply(const std::vector<std::uint16_t>& party, std::uint16_t caster, std::int32_t target,
                       const MagicData& rec) {
        Zizuz::PArray<std::uint16_t> ids;
        for (std::uint16_t id : party) {
            (void)ids.pushBack(id);
        }
        return applyFieldRecovery(ids, caster, target, rec, m_texts);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const char* text : m_texts) {
            out.emplace_back(text);
        }
        return out;
    }
    // Turns a missing name into an empty string, since a std::string must not be built from a null
    // pointer.
    static std::string name(std::uint16_t id) {
        const char* shown = getCharacterDisplayName(static_cast<std::int16_t>(id));
        return shown != nullptr ? shown : "";
    }
    // Empties the lists as well as the kind: a member still in a list is not added again, and then
    // the kind is not set either.
    void clearReactions() {
        for (auto& list : camp().m_reactionMembers) {
            (void)list.reset();
        }
        camp().m_reactionKind = 0;
    }
    std::vector<std::uint16_t> reactions(std::uint32_t list) {
        std::vector<std::uint16_t> out;
        for (std::uint16_t id : camp().m_reactionMembers[list]) {
            out.push_back(id);
        }
        return out;
    }

    Zizuz::PArray<char*> m_texts;
};

// Heals member 1 in a party of three while member 0, hurt too, stands by to show that nobody else
// is touched. The result is 1 when something was restored and -1 when nothing was.
TEST_F(FieldRecoveryOnDemo, EffectsApplyOnlyWhereATargetNeedsThem) {
    struct Case {
        const char* what;
        std::uint8_t category, target;
        Fx effect;
        Pools before;
        std::int32_t result;
        std::int32_t hp, ep, cp;  // after
        std::vector<std::string> lines;
    };
    const std::string merel = name(1);
    // Code 100 adds a fixed amount, 40 + 50 = 90. With 500 the HP stop at 100 and the line names
    // the 60 really gained. Code 103 takes its percentage from the maximum: 25% of 100 is 25, so
    // 40 becomes 65. Code 118 finds the HP full and raises just the EP, 10 + 20 = 30, so there is
    // one line.
    const std::vector<Case> cases = {
        {"HP on full health", 129, 10, {100, 50, 0}, kFull, -1, 100, 50, 40, {}},
        {"HP on a wound", 129, 10, {100, 50, 0}, kHurt, 1, 90, 50, 40, {merel + " regained 50 HP.\n"}},
        {"HP is capped at the maximum", 129, 10, {100, 500, 0}, kHurt, 1, 100, 50, 40,
         {merel + " regained 60 HP.\n"}},
        {"HP by percent", 129, 10, {103, 25, 0}, kHurt, 1, 65, 50, 40, {merel + " regained 25 HP.\n"}},
        {"HP never wakes the fallen", 129, 10, {100, 50, 0}, kFallen, -1, 0, 50, 40, {}},
        {"a revival wakes the fallen", 129, 10, {MAGADD_RESURRECT_PER, 50, 0}, kFallen, 1, 50, 50, 40,
         {merel + " regained 50 HP.\n"}},
        {"EP on a tired member", 129, 11, {101, 15, 0}, kTired, 1, 100, 25, 40, {merel + " regained 15 EP.\n"}},
        {"EP by percent on full EP", 129, 11, {MAGADD_EP_RECOVERY_PER, 50, 0}, kFull, -1, 100, 50, 40, {}},
        {"CP", 129, 50, {102, 30, 0}, kNoCp, 1, 100, 50, 30, {merel + " regained 30 CP.\n"}},
        {"HP and EP: only the short pool gains", 129, 52, {118, 30, 20}, kTired, 1, 100, 30, 40,
         {merel + " regained 20 EP.\n"}},
        {"a code the camp does not heal with", 129, 10, {110, 30, 0}, kHurt, -1, 40, 50, 40, {}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the texts and both members are put back to a known state
        // before each call.
        CampFieldRecovery::clearTexts(m_texts);
        set(1, c.before);
        set(0, kHurt);
        const std::int32_t result = apply({0, 1, 2}, kNoCaster, 1, record(c.category, c.target, {c.effect}));
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(status(1).hp, c.hp) << c.what;
        EXPECT_EQ(status(1).ep, c.ep) << c.what;
        EXPECT_EQ(status(1).cp, c.cp) << c.what;
        EXPECT_EQ(status(0).hp, kHurt.hp) << c.what << ": a one-target item touches only its target";
        EXPECT_EQ(texts(), c.lines) << c.what;
    }
    CampFieldRecovery::clearTexts(m_texts);
    set(1, kHurt);
    // A target of -1 is refused for a record aimed at one member, though the whole-party art
    // further down accepts it.
    EXPECT_EQ(apply({0, 1, 2}, kNoCaster, -1, record(129, 10, {{100, 50, 0}})), -1) << "no target given";
    EXPECT_EQ(status(1).hp, kHurt.hp);
    // Member 1 is still hurt and could be healed, so the refusal comes from caster 100.
    EXPECT_EQ(apply({0, 1, 2}, 100, 1, record(20, 10, {{100, 50, 0}})), -1) << "a caster without a status record";
    EXPECT_EQ(status(1).hp, kHurt.hp);
}

// Gives the three members a different shortage each, so that one merged effect has to revive,
// restore EP and heal HP in the same call.
TEST_F(FieldRecoveryOnDemo, AWholePartyItemOnlyRevivesOrRestoresEpAndSpeaksInOneLine) {
    set(0, kFallen);
    set(1, kTired);
    set(2, kHurt);
    // The first effect's 30% replaces the 50% of the second. The fallen member wakes with 30 of
    // 100 HP, the tired one goes from 10 to 10 + 15 = 25 EP, and the hurt one from 40 to 70 HP.
    // The target argument 1 does not narrow this down.
    const MagicData both = record(129, 0, {{MAGADD_EP_RECOVERY_PER, 30, 0}, {MAGADD_RESURRECT_PER, 50, 0}});
    EXPECT_EQ(apply({0, 1, 2}, kNoCaster, 1, both), 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"The whole party recovered 30%."}))
        << "104 and 107 become one code with the first effect's percentage";
    EXPECT_EQ(status(0).hp, 30) << "revived by the first effect's percentage";
    EXPECT_EQ(status(1).ep, 25);
    EXPECT_EQ(status(2).hp, 70);

    CampFieldRecovery::clearTexts(m_texts);
    set(0, kHurt);
    set(1, kHurt);
    const MagicData heal = record(129, 0, {{100, 50, 0}});
    LogLines log;
    // The log object is local, so the previous callback is put back right after the call, before
    // an assertion or the end of the scope could leave a dangling pointer installed.
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&log);
    const std::int32_t refused = apply({0, 1}, kNoCaster, 0, heal);
    (void)Zizuz::setTTYCallback(previous);
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(status(0).hp, kHurt.hp);
    EXPECT_EQ(status(1).hp, kHurt.hp);
    EXPECT_TRUE(texts().empty());
    bool logged = false;
    for (const auto& [level, text] : log.lines) {
        // Looks for the sentence inside the line and not for an exact match, so a prefix or other
        // lines logged during the call do no harm.
        logged = logged ||
                 (level == 6 && text.find("MAGADD_RESURRECT_PER と MAGADD_EP_RECOVERY_PER しか対応していません") !=
                                    std::string::npos);
    }
    EXPECT_TRUE(logged) << "the refusal is logged at level 6";

    // The same record heals once the party holds a single id: 40 + 50 = 90. The refusal therefore
    // depends on the number of targets and not on the record alone.
    EXPECT_EQ(apply({0}, kNoCaster, 0, heal), 1) << "with one target the rule does not hold";
    EXPECT_EQ(status(0).hp, 90);
    EXPECT_EQ(texts(), (std::vector<std::string>{name(0) + " regained 50 HP.\n"}));
}

// Heals thirteen characters, of whom just 0, 1 and 2 are in the camp party, to separate three
// things: who is healed, who gets a line and who is recorded for the thanks.
TEST_F(FieldRecoveryOnDemo, AnArtOnManyGivesTheFirstTwelveALineAndRecordsThePartyForThanks) {
    std::vector<std::uint16_t> many;
    for (std::uint16_t id = 0; id < 13; ++id) {
        many.push_back(id);
        set(id, kHurt);
    }
    set(1, kFull);
    status(1).ep = 50;
    const MagicData art = record(20, 0, {{100, 10, 0}});
    EXPECT_EQ(apply(many, 1, -1, art), 1);
    ASSERT_EQ(m_texts.count(), 1u) << "one text of the effect";
    const std::string text = texts()[0];
    // The limit counts targets, not lines. Ids 0 to 11 are the first twelve, id 1 is full and has
    // nothing to report, so 11 lines remain; id 12 is not moved up into the free place.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << "12 targets of 13 may have a line; Merel was full";
    EXPECT_EQ(status(12).hp, 50) << "yet is healed";
    // Member 1 is missing because she gained nothing and is the caster as well; ids 3 to 12 are
    // healed but are not in the party.
    EXPECT_EQ(reactions(0), (std::vector<std::uint16_t>{0, 2})) << "only party members thank, once each";
    EXPECT_EQ(camp().m_reactionKind, 24);

    clearReactions();
    CampFieldRecovery::clearTexts(m_texts);
    struct Case {
        std::uint8_t category;
        std::uint32_t list;
        std::int32_t kind;
    };
    // The category chooses the list, and the kind is the list's number plus 24: category 213 goes
    // to list 2 with kind 26.
    for (const Case& c : {Case{213, 2, 26}, Case{211, 1, 25}, Case{214, 1, 25}, Case{129, 0, 24}}) {
        set(0, kHurt);
        EXPECT_EQ(apply({0, 1, 2}, kNoCaster, 0, record(c.category, 10, {{100, 10, 0}})), 1);
        EXPECT_EQ(reactions(c.list), std::vector<std::uint16_t>{0}) << int(c.category);
        EXPECT_EQ(camp().m_reactionKind, c.kind) << int(c.category);
        set(0, kHurt);
        // Zeroes the kind but leaves the member in the list, so the second call shows that the
        // kind is written just when somebody is newly added.
        camp().m_reactionKind = 0;
        (void)apply({0, 1, 2}, kNoCaster, 0, record(c.category, 10, {{100, 10, 0}}));
        EXPECT_EQ(reactions(c.list).size(), 1u) << "not added again";
        EXPECT_EQ(camp().m_reactionKind, 0) << "nor the kind set again";
        // Categories 211 and 214 share list 1. Without this the second of them would find the
        // member listed already and leave the kind at 0.
        clearReactions();
    }
}

// Fixes the random counter so that the outcome of effect 122 is known. Each target uses one draw,
// and an even draw wins.
TEST_F(FieldRecoveryOnDemo, TheGambleGivesEachTargetItsLineAndQueuesTheTextSoFar) {
    // Counters whose next two draws are even (both gain) or even then odd
    // (the second fails).
    const auto find = [](bool secondFails) {
        // The search has no upper limit; it ends at the first counter c whose own hash is even and
        // whose successor has the wanted parity. The first target then draws with c and the second
        // with c + 1.
        for (std::uint32_t c = 1;; ++c) {
            if ((randomHash(c) & 1u) == 0 && ((randomHash(c + 1) & 1u) != 0) == secondFails) {
                return c;
            }
        }
    };
    const MagicData gamble = record(20, 0, {{122, 15, 0}});
    const std::string first = name(0) + " regained 15 CP.\n";

    set(0, kNoCp);
    set(1, kNoCp);
    setRandomCounter(find(false));
    EXPECT_EQ(apply({0, 1}, 2, -1, gamble), 1);
    // A text is queued after each target and holds everything said so far, so two targets give two
    // texts and the second repeats the first line.
    EXPECT_EQ(texts(), (std::vector<std::string>{first, first + name(1) + " regained 15 CP.\n"}));

    CampFieldRecovery::clearTexts(m_texts);
    set(0, kNoCp);
    set(1, kNoCp);
    setRandomCounter(find(true));
    EXPECT_EQ(apply({0, 1}, 2, -1, gamble), 1) << "the first non-zero part wins";
    EXPECT_EQ(texts(), (std::vector<std::string>{first, first + name(1) + "'s gamble failed!\n"}));
    EXPECT_EQ(status(1).hp, 1) << "a failed gamble leaves 1 HP";

    CampFieldRecovery::clearTexts(m_texts);
    set(0, kNoCp);
    set(1, kFull);
    // Both draws are even here, so the missing second line comes from member 1's full CP and not
    // from a lost gamble.
    setRandomCounter(find(false));
    EXPECT_EQ(apply({0, 1}, 2, -1, gamble), 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{first})) << "a full second target adds nothing";
}

}  // namespace
