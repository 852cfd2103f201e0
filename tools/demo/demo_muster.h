// The demo's muster post: a look point a step from the default entry (left,
// then back along the path), where the party gathers for a battle of the whole party. Looked at
// once, it has Merel, Ardin, Kessa and Brann join (five members: the fifth
// waits in the battle's reserve), teaches the party its crafts and arts,
// gives antidotes and a potion, and sends the wolf of the muster post onto
// the way back: a wanted monster (an ordinary battle of its own set) that
// brings a sprite along. The wolf walks up to the party and bites, poisons
// the weakest member once and replies to a big hit with its venom; the
// sprite flees at a fifth of its HP.
#pragma once

#include <cstdint>
#include <string>

namespace DemoTool {

constexpr const char* kDemoMusterLookPoint = "LP_muster";
constexpr float kDemoMusterPosition[3] = {0.2f, 0.0f, 1.1f};
constexpr float kDemoMusterRadius = 0.6f;
// Set once the party has gathered.
constexpr std::uint32_t kDemoMusterWork = 226;
// The party's brave points go up to work 120: the gathered party's limit
// of five.
constexpr std::uint32_t kDemoBraveLimitWork = 120;
constexpr std::int32_t kDemoBraveLimit = 5;
constexpr const char* kDemoMusterMessage = "Merel, Ardin, Kessa and Brann join the party.";
// The members who join, in party order after the leader.
constexpr std::uint16_t kDemoMusterMembers[] = {1, 2, 8, 9};
// Where the two who wait there stand on the map (they come into being as
// the party gathers, by their name rows), and their yaw.
struct DemoMusterStand {
    std::uint16_t member;
    float position[3];
    float yaw;
};
constexpr DemoMusterStand kDemoMusterStands[] = {{8, {1.1f, 0.0f, 1.7f}, 230.0f}, {9, {1.3f, 0.0f, 0.7f}, 280.0f}};
// What each learns: crafts (the craft command; a craft is its one
// learner's, whose magic row owns it) and arts (the arts command).
struct DemoMusterLesson {
    std::uint16_t member;
    std::uint16_t action;
    bool arts;
};
constexpr DemoMusterLesson kDemoMusterLessons[] = {
    {0, 440, false}, {0, 410, false}, {1, 420, true}, {1, 430, true}, {8, 430, true}, {9, 420, true},
};
constexpr std::uint32_t kDemoMusterAntidotes = 2;
// The wolf's battle: the map script's battle set 3 (battle id 3), the wolf
// and the sprite of the monster rows.
constexpr std::int32_t kDemoMusterBattleSet = 3;
constexpr std::uint16_t kDemoMusterBattleId = 3;
constexpr std::uint16_t kDemoMusterMonsterId = 2003;
constexpr const char* kDemoMusterMonsterRow = "mons_fang";
constexpr float kDemoMusterMonsterPosition[3] = {-1.2f, 0.0f, 3.2f};
constexpr float kDemoMusterMonsterYaw = 0.0f;
constexpr const char* kDemoFangAiScript = "data/scripts/battle/dat/almons_fang.dat";

// The look point's line of the map's look points, its function of the
// map's script and the battle set.
std::string demoMusterLookPointSource();
std::string demoMusterSource();
std::string demoMusterBattleSetSource();
// The wolf's AI script: its bite and venom, the venom once on the weakest
// (lowest HP share) and again after a hit of 30 % of its HP, else the bite
// on the nearest, walking up to whom it aims at.
std::string demoFangAiScriptSource();

}  // namespace DemoTool
