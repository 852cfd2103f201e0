// A mech battle on a t_mg14 written by tools/tbl: a gunner (the player's
// kind) and a brawler, shared and own actions, AI rules and pilot lines;
// fighters bound to bare field characters placed by the test, and the
// framework's random counter fixed.
#pragma once

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_data_table.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_menus.h"
#include "game/minigames/mg14/minigame14.h"
#include "tests/game/tables/table_fixture.h"

namespace Mg14Test {

using N = std::int64_t;
using S = std::string;
using Zizuz::Math::Vector3;

constexpr float kPi = 3.14159265f;
// Pi / 180, the factor from degrees to radians: 90 * kDeg is about 1.5708.
constexpr float kDeg = 0.017453292f;
constexpr float kFrame = 1.0f / 30.0f;

inline TblTool::Row action(const S& owner, N id, N kind, const S& flags, double mag, N cost,
                           const TblTool::NamedValues& more = {}) {
    TblTool::NamedValues values = {{"owner", owner}, {"actionId", id},  {"kind", kind},
                                   {"flags", flags}, {"mag", mag},      {"cost", cost},
                                   {"aniFunction", S{"AniBtlAct"}},     {"displayName", S{"act" + std::to_string(id)}}};
    // The extra values go after the common ones, so a test names just the columns its action needs
    // beyond these.
    values.insert(values.end(), more.begin(), more.end());
    return TblTool::schemaRow("MG14Actoin", values);
}

inline TblTool::Row pilot(N id, const S& key, N hp, N ep, N strength, const S& flags, N speaker, N aiKind) {
    return TblTool::schemaRow("MG14Pilot", {{"key", key}, {"id", id}, {"assetName", S{"CH_KIT"}},
                                            {"height", 1.6}, {"radius", 0.4}, {"aiKind", aiKind}, {"maxHp", hp},
                                            {"maxEp", ep}, {"strength", strength}, {"flags", flags},
                                            {"speakerId", speaker}});
}

inline TblTool::Row line(N speaker, N event, N priority, const S& text, double guard = 0.0) {
    return TblTool::schemaRow("MG14CharMsg", {{"speakerId", speaker}, {"eventKind", event}, {"text", text},
                                              {"priority", priority}, {"repeatGuard", guard}});
}

// Fixture for battle rules without a field: tables, game and HUD are real, the characters are bare
// CharWork objects that the fixture owns and places itself.
class Mg14Battle : public TableTest::TableFixture {
protected:
    static constexpr N kPlayerId = 100;
    static constexpr N kEnemyId = 200;

    // The rows every battle test starts from; tests add their own first.
    virtual void addRows(std::vector<TblTool::Row>& rows) { (void)rows; }

    void SetUp() override {
        TableFixture::SetUp();
        // An empty owner makes an action shared. BRAWLER has its own action 3 beside the shared
        // one, so the two fighters can get different rows for the same id.
        std::vector<TblTool::Row> rows = {
            pilot(kPlayerId, "GUNNER", 1000, 100, 100, "", 11, 0),
            pilot(kEnemyId, "BRAWLER", 1000, 100, 100, "E", 21, 1),
            action("", 3, 1, "", 150.0, 5, {{"knockBack", 2.0}, {"damageTime", 0.5}, {"guardCost", 20.0},
                                            {"hitInterval", 0.3}, {"range", 6.0}}),
            action("", 4, 1, "", 150.0, 1),
            action("", 5, 1, "", 150.0, 5),
            action("", 6, 2, "", 80.0, 5),
            action("", 7, 3, "", 0.0, 0),
            action("", 9, 4, "", 300.0, 0),
            action("", 11, 3, "", 0.0, 10),
            action("", 15, 1, "G", 150.0, 1, {{"knockBack", 2.0}, {"damageTime", 0.5}}),
            action("", 17, 3, "", 0.0, 0),
            action("", 18, 3, "", 0.0, 0),
            action("", 19, 1, "O", 150.0, 5),
            action("BRAWLER", 3, 1, "", 150.0, 5, {{"recoveryTime", 0.5}}),
        };
        // The hook gets the list itself, after the shared rows and before the table is written. An
        // override can therefore add rows or change those already there.
        addRows(rows);
        writeRows("t_mg14", rows);
        // The result screen the game builds reads its own table.
        writeRows("t_mg_result", {TblTool::schemaRow("MGText", {{"id", N{1}}, {"text", S{"-"}}})});
        // Fixed before the game is made, so that the random choices in a test start from the same
        // point in each run.
        setRandomCounter(0);
        m_game = std::make_unique<MiniGame14>();
        m_game->setUp(0);
        m_game->hud->build();
        m_game->battleRunning = true;
        m_game->state = MG14::PLAY;
        m_game->remainingTime = 60.0f;
    }
    void TearDown() override {
        // The game goes first: its fighters hold plain pointers to the characters in m_charas,
        // which must outlive them.
        m_game.reset();
        m_charas.clear();
        TableFixture::TearDown();
    }

    // A fighter of a pilot row on a bare field character at the place.
    MG14::Chr& fighter(N id, const char* key, std::int32_t side, const Vector3& at, float yawRadians) {
        // The list holds pointers, so a character keeps its address when a later fighter makes the
        // list grow, and the pointers given to earlier fighters stay good.
        m_charas.push_back(std::make_unique<CharWork>(static_cast<std::uint16_t>(id)));
        CharWork* c = m_charas.back().get();
        // The qualified call goes straight to the base class's setter and passes by whatever
        // CharWork does for a move, as there is no field under these characters.
        c->ObjectBase::setPosition(at);
        c->setRotation(Vector3(0.0f, yawRadians, 0.0f));
        auto* chr = new MG14::Chr(m_game.get(), c);
        std::strncpy(chr->key, key, MG14::Chr::kKeyLength);
        chr->applyPilot(m_game->table->findPilot(static_cast<std::int32_t>(id), key));
        // Set after applyPilot, so that the caller's side has the last word over what the row
        // brings.
        chr->side = side;
        chr->active = true;
        // The fighter is handed to the game here and the fixture does not delete it; the reference
        // returned is good until m_game is reset.
        EXPECT_TRUE(m_game->addChr(chr));
        return *chr;
    }
    MG14::Chr& player(const Vector3& at = Vector3(0, 0, 0), float yaw = 0.0f) {
        MG14::Chr& p = fighter(kPlayerId, "GUNNER", MG14::kPlayerSide, at, yaw);
        m_game->player = &p;
        return p;
    }
    // By default the enemy stands 3 ahead of the player and faces it: the player looks along +Z,
    // the enemy is turned by pi. With another id the row is found by the key BRAWLER, which allows
    // several enemies of one kind.
    MG14::Chr& enemy(const Vector3& at = Vector3(0, 0, 3), float yaw = kPi, N id = kEnemyId) {
        return fighter(id, "BRAWLER", MG14::kEnemySide, at, yaw);
    }
    // GUNNER has no actions of its own in the shared list, so the default owner gives the shared
    // row; pass BRAWLER to get its own action 3.
    const MG14Actoin* row(std::uint16_t id, const char* owner = "GUNNER") {
        return m_game->table->findAction(id, owner);
    }
    // Makes the action current as if its task had run.
    void doing(MG14::Chr& c, std::uint16_t id) {
        // This sets the action but starts no task, so a test can judge hits and costs for it
        // without stepping the fighter.
        ASSERT_TRUE(c.setAction(id));
    }

    std::vector<std::unique_ptr<CharWork>> m_charas;
    std::unique_ptr<MiniGame14> m_game;
};

}  // namespace Mg14Test
