// The party's battle voices on the demo's battle tables with voice rows of
// the test's own and the real sound layer in lock step: the lookup with its
// partner fallback, gates and choice, who may speak the random line, the
// queued pair, burst and rush lines, the reaction spoken by the partner, and
// the start and chain poses with nobody able to pose.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/tables/sound_tables.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tools/sound/sound_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;
// Wildcard of the voice rows. As a partner it matches whoever is asked about, and as a gate it
// leaves the row open. The lookup also accepts it as the situation asked for, where it matches a
// row of any situation.
constexpr N kVoiceAny = 0xFFFF;

// One voice row in short form. A zero in voices is an empty place, which a random draw skips and a
// lookup by index returns as 0.
struct VoiceRowSpec {
    N kind;
    N speaker;
    N partner;
    N situation;
    N gate;
    N voices[4];
};

// Turns a spec into a table row. The kind is used twice, as the index of the row type's name and
// as the kind column, so kind 5 gives a BattleVoiceData_F row. It must lie between 0 and 7, as the
// index is not checked. The column voice4 holds the wildcard in each row, so no test here tells
// rows apart by it.
TblTool::Row voiceTableRow(const VoiceRowSpec& v) {
    static const char* const kNames[] = {"BattleVoiceData_A", "BattleVoiceData_B", "BattleVoiceData_C",
                                         "BattleVoiceData_D", "BattleVoiceData_E", "BattleVoiceData_F",
                                         "BattleVoiceData_G", "BattleVoiceData_H"};
    return TableTest::row(kNames[v.kind], {{"voice0", v.speaker},
                                           {"voice1", v.partner},
                                           {"kind", v.kind},
                                           {"voice2", v.situation},
                                           {"voice3", v.gate},
                                           {"voice4", kVoiceAny},
                                           {"voice5", v.voices[0]},
                                           {"voice6", v.voices[1]},
                                           {"voice7", v.voices[2]},
                                           {"voice8", v.voices[3]}});
}

// Characters 0-2 of the party; voices 100 and up.
const VoiceRowSpec kVoiceRows[] = {
    // Kind 5, pairs: 0 about anyone (walked first), 0 about 1, 0 about 2 behind a closed gate.
    {5, 0, kVoiceAny, 4, kVoiceAny, {102, 0, 0, 0}},
    {5, 0, 1, 4, kVoiceAny, {101, 0, 0, 0}},
    {5, 0, 2, 4, 900, {103, 0, 0, 0}},
    {5, 1, 0, 3, kVoiceAny, {104, 0, 0, 0}},
    {5, 2, 0, 4, kVoiceAny, {105, 0, 0, 0}},
    // Kind 7, the random line: each member one voice, 0 two of them.
    {7, 0, kVoiceAny, 0, kVoiceAny, {110, 0, 111, 0}},
    {7, 1, kVoiceAny, 0, kVoiceAny, {112, 0, 0, 0}},
    {7, 2, kVoiceAny, 0, kVoiceAny, {113, 0, 0, 0}},
    // Kinds 0-4: hurt, down, acting, rush and burst.
    {0, 1, 0, 0, kVoiceAny, {120, 0, 0, 0}},
    {1, 1, 0, 0, kVoiceAny, {121, 0, 0, 0}},
    {2, 1, 0, 0, kVoiceAny, {122, 0, 0, 0}},
    {2, 0, 0, 0, kVoiceAny, {123, 0, 0, 0}},
    {3, 0, 1, 0, kVoiceAny, {124, 0, 0, 0}},
    {4, 0, kVoiceAny, 0, kVoiceAny, {125, 0, 0, 0}},
};

// Party of characters 0, 1 and 2 with a sound layer that really plays. Tests see the outcome in
// two places: the application's voice channels for lines spoken at once, and the battle's effect
// requests for queued ones.
class BattleVoices : public BattleTest::AtBarFixture {
protected:
    void writeTables() override {
        TblTool::Table table;
        table.rows.push_back(TableTest::row("AtBonus", {{"id", N{0}}}));
        for (const VoiceRowSpec& v : kVoiceRows) {
            table.rows.push_back(voiceTableRow(v));
        }
        writeTable("t_battle", table);
        std::vector<TblTool::Row> voices;
        // Ids 100 to 129 cover each voice named in kVoiceRows, 101 to 125. A new row with a voice
        // outside this range needs the loop widened, or it has neither a table row nor a wave
        // file.
        for (int id = 100; id < 130; ++id) {
            voices.push_back(TableTest::row("voice", {{"id", N{id}}, {"fileName", "v" + std::to_string(id)},
                                                      {"volumeScale", 1.0}}));
            const std::string path = "data/voice/wav/v" + std::to_string(id) + ".wav";
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            SoundTool::WavSpec spec;
            spec.channels = 1;
            spec.rate = 48000;
            spec.samples = SoundTool::tone(440.0, 48000, 48000, 1, 0.3);
            // A failed write leaves only this function, before t_voice is written. SetUp has to be
            // read with that in mind, as it does not check for the failure itself.
            ASSERT_TRUE(SoundTool::writeFile(path, SoundTool::writeWav(spec)));
        }
        writeRows("t_voice", voices);
    }
    void SetUp() override {
        AtBarFixture::SetUp();
        soundMixSettings().reset();
        m_app.getTables().voice = new SeTable(1);
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        // The id is also the index, so m_members[1] is the character that rows with speaker 1 are
        // about.
        for (std::uint16_t id : {0, 1, 2}) {
            m_members[id] = fighter(id, 10, false, false);
            ASSERT_TRUE(m_battle.activeParty.append(m_members[id]));
        }
    }
    void TearDown() override {
        // The application's pointer goes first, so that nothing reaches the sound layer through it
        // once terminate has run.
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        m_app.getTables().destroy();
        soundMixSettings().reset();
        AtBarFixture::TearDown();
    }
    // The voice the character's channel plays (0 none).
    std::uint16_t speaking(std::int32_t owner) const {
        // A channel counts only with both the owner and a voice set. The first such channel
        // decides.
        for (std::uint32_t n = 0; n < KX3App::kVoiceChannels; ++n) {
            if (m_app.getVoiceChannel(n).owner == owner && m_app.getVoiceChannel(n).voiceId != 0) {
                return m_app.getVoiceChannel(n).voiceId;
            }
        }
        return 0;
    }
    // Run before each new attempt, so that speaking() reports that attempt's line and not one
    // still playing from the last.
    void silenceAll() { m_app.stopCharacterVoice(-2, 0.0f); }
    // The queue in order, each entry as speaker id and voice id, for example {2, 105}.
    std::vector<std::pair<int, int>> queued() const {
        std::vector<std::pair<int, int>> out;
        for (const BattleProc::EffectRequest& entry : m_battle.effectRequests) {
            out.push_back({entry.first, entry.second});
        }
        return out;
    }
    // Uses slot 0 each time, so a second call on the same member replaces the first condition.
    static void giveCondition(BattleCharWork* c, std::uint32_t kind) {
        ConditionSlot& slot = c->magicWork->conditions[0];
        slot.kind = kind;
        slot.active = 1;
    }

    FSound m_sound;
    BattleCharWork* m_members[3] = {};
};

TEST_F(BattleVoices, TheLookupPrefersTheExactPartnerAndHonoursGatesSituationsAndChoice) {
    struct Case {
        std::int32_t speaker;
        std::int32_t partner;
        std::uint32_t kind;
        std::uint32_t situation;
        std::int32_t index;
        std::uint16_t voice;
    };
    // An index of -1 lets the lookup choose among the row's filled places, while 0 and up names a
    // place. For speaker 0 and kind 7 the places are 110, 0, 111, 0, so index 2 gives 111 and
    // index 1 gives 0.
    const Case cases[] = {
        {0, 1, 5, 4, -1, 101},      // the exact row, though the any-partner row comes first
        {0, 2, 5, 4, -1, 102},      // the gated exact row is closed: the any-partner row
        {0, 5, 5, 4, -1, 102},      // nobody's own row: the any-partner row
        {0, 1, 5, 3, -1, 0},        // no row of the situation
        {0, 1, 5, 0xFFFF, -1, 101}, // any situation
        {1, -1, 5, 0xFFFF, -1, 104},
        {0, -1, 7, 0, 2, 111},      // the third voice by its index
        {0, -1, 7, 0, 1, 0},        // an empty place
        {0, -1, 7, 0, 7, 0},        // beyond the four
        {0, -1, 14, 0xFFFF, -1, 0}, // no kind 14
        {9, -1, 7, 0xFFFF, -1, 0},  // nobody's rows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_battle.battleTable->findBattleVoice(c.speaker, c.partner, c.kind, c.situation, c.index), c.voice)
            << c.speaker << " about " << c.partner << " kind " << c.kind << " situation " << c.situation;
    }
    // Flag 900 is the gate of speaker 0's row about 2. The same question gave 102 above while the
    // flag was unset.
    m_app.setFlag(900);
    EXPECT_EQ(m_battle.battleTable->findBattleVoice(0, 2, 5, 4, -1), 103) << "the gate open";
    std::set<std::uint16_t> drawn;
    // With two voices equally likely, 40 draws would miss one of them about once in 2^39 runs. An
    // empty place drawn even once would put a 0 in the set and fail the comparison.
    for (int n = 0; n < 40; ++n) {
        drawn.insert(m_battle.battleTable->findBattleVoice(0, -1, 7, 0, -1));
    }
    EXPECT_EQ(drawn, (std::set<std::uint16_t>{110, 111})) << "a random draw takes only the row's voices";
}

TEST_F(BattleVoices, OnlyMembersAbleToSpeakSayTheRandomLine) {
    giveCondition(m_members[1], COND_SLEEP);
    std::set<int> speakers;
    for (int n = 0; n < 40; ++n) {
        silenceAll();
        // The result is 0xFFFF whether or not someone spoke, so who spoke can only be read from
        // the channels.
        EXPECT_EQ(m_battle.playRandomPartyVoice(), 0xFFFF);
        for (int id : {0, 1, 2}) {
            if (speaking(id) != 0) {
                speakers.insert(id);
            }
        }
    }
    EXPECT_EQ(speakers, (std::set<int>{0, 2})) << "the sleeping member never speaks";
    // Member 1 is still asleep from above, so with these two at 0 HP all three are unable to
    // speak.
    m_members[0]->status.hp = 0;
    m_members[2]->status.hp = 0;
    silenceAll();
    EXPECT_EQ(m_battle.playRandomPartyVoice(), 0xFFFF) << "nobody able, no voice, the same result";
    EXPECT_EQ(speaking(0) + speaking(1) + speaking(2), 0);
}

TEST_F(BattleVoices, PairBurstAndRushLinesAreQueuedForTheSpeaker) {
    // With true the speaker's own line is taken, kind 4 for a burst and kind 3 for a rush. With
    // false it is the kind 5 pair row, of situation 4 for a burst and 3 for a rush. That is why 1
    // about 0, which has only a situation 3 row, adds nothing here but gives 104 for the rush
    // below.
    m_battle.queueBurstVoice(m_members[0], m_members[1], true);
    m_battle.queueBurstVoice(m_members[2], m_members[0], false);
    m_battle.queueBurstVoice(m_members[1], m_members[0], false);  // no burst pair row of 1
    EXPECT_EQ(queued(), (std::vector<std::pair<int, int>>{{0, 125}, {2, 105}}));
    m_battle.queueRushVoice(m_members[0], m_members[1], true);
    EXPECT_EQ(queued(), (std::vector<std::pair<int, int>>{{0, 124}})) << "the single line clears the queue first";
    m_battle.queueRushVoice(m_members[1], m_members[0], false);
    EXPECT_EQ(queued(), (std::vector<std::pair<int, int>>{{0, 124}, {1, 104}}));
    // A partner who speaks as an id of 1000 or more: nothing.
    m_members[1]->aliasCharId = 1200;
    // Without the alias this would add 101 and the rush after it would clear the queue down to one
    // entry. The count staying at 2 shows that the partner is checked before the queue is cleared.
    m_battle.queueBurstVoice(m_members[0], m_members[1], false);
    m_battle.queueRushVoice(m_members[0], m_members[1], true);
    EXPECT_EQ(queued().size(), 2u);
}

TEST_F(BattleVoices, TheReactionIsSpokenByThePartnerAboutTheFirst) {
    struct Case {
        std::int32_t code;
        std::uint16_t voice;
    };
    // The code is not the row kind: code 1 takes kind 0, code 2 kind 1 and code 0 kind 2. Code 3
    // has no line.
    for (const Case& c : {Case{1, 120}, Case{2, 121}, Case{0, 122}, Case{3, 0}}) {
        silenceAll();
        m_battle.playReactionVoice(m_members[0], m_members[1], c.code);
        EXPECT_EQ(speaking(1), c.voice) << "code " << c.code;
        EXPECT_EQ(speaking(0), 0) << "code " << c.code;
    }
    silenceAll();
    // Row {2, 0, 0} would give 123 here, so the silence comes from the two being the same
    // character.
    m_battle.playReactionVoice(m_members[0], m_members[0], 0);
    EXPECT_EQ(speaking(0), 0) << "not about itself, though its row exists";
    giveCondition(m_members[1], COND_SLEEP);
    // Code 1 gave 120 in the loop above, so only the sleep can keep the partner silent.
    m_battle.playReactionVoice(m_members[0], m_members[1], 1);
    EXPECT_EQ(speaking(1), 0) << "a sleeping partner says nothing";
    // Here the second argument is the row kind itself, and kind 4 of speaker 0 is 125.
    m_battle.playCharVoice(m_members[0], 4);
    EXPECT_EQ(speaking(0), 125);
}

TEST_F(BattleVoices, NobodyAbleToPoseGivesNoPose) {
    for (BattleCharWork* c : m_members) {
        c->status.hp = 0;
    }
    // 0xFFFF in startPoseCharId stands for nobody. The chain pose has no result checked here
    // beyond leaving that value alone.
    m_battle.playStartPose();
    m_battle.playChainPose();
    EXPECT_EQ(m_battle.startPoseCharId, 0xFFFF);
    // One able member makes the choice certain, so no random seed is needed.
    m_members[2]->status.hp = 50;
    m_battle.playStartPose();
    EXPECT_EQ(m_battle.startPoseCharId, 2) << "the only one able";
}

}  // namespace
