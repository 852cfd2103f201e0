// The shooter's combat on bare field characters: shot rows of the enemy
// and the player, one hit sphere each, and shot records flown by hand.
#pragma once

#include <cstdio>

#include "framework/core/math_helpers.h"
#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace Mg16Test {

constexpr float kFrame = 1.0f / 30.0f;

class Mg16Combat : public Mg16Game {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        rows.push_back(TblTool::schemaRow("MG16Shot", {{"owner", S{"enemy_a"}}, {"shotFlags", N{0x10}},
                                                       {"damage", N{100}}, {"speed", 54.0}, {"power", 1.0},
                                                       {"hitRadius", 0.5}}));
        rows.push_back(TblTool::schemaRow("MG16Shot", {{"owner", S{"enemy_a"}}, {"shotFlags", N{0x80}},
                                                       {"damage", N{10}}, {"speed", 20.0}, {"power", 1.0},
                                                       {"hitRadius", 0.5}, {"lifetime", 0.0}}));
        rows.push_back(TblTool::schemaRow("MG16Shot", {{"owner", S{"quill"}}, {"shotFlags", N{0x1}},
                                                       {"damage", N{10}}, {"speed", 30.0}, {"power", 1.0},
                                                       {"hitRadius", 0.5}}));
        rows.push_back(TblTool::schemaRow("MG16Atari", {{"key", S{"enemy_a"}}, {"radius", 1.0}}));
        rows.push_back(TblTool::schemaRow("MG16Atari", {{"key", S{"quill"}}, {"radius", 1.0}}));
        rows.push_back(TblTool::schemaRow("MG16Atari", {{"key", S{"ravel"}}, {"radius", 1.0}}));
        rows.push_back(TblTool::schemaRow("MG16Assist", {{"assistId", N{5}}, {"shotPowerScale", 0.5}}));
    }
    void SetUp() override {
        Mg16Game::SetUp();
        game().state = MG16::PLAY;
        game().playing = 1;
        game().play.difficulty = 1;
        float* c = game().play.compositionValues;
        c[17] = c[18] = c[19] = 1.0f;
        c[20] = 1000.0f;
        c[21] = 60.0f;
        c[22] = 1.0f;
        c[23] = 1.0f;
    }

    // A character with its table's shots and hit spheres, like a made one.
    Mg16::Chr& armed(const char* key, std::uint16_t id, const Vector3& at) {
        Mg16::Chr& c = character(key, id, at);
        for (const MG16Shot& shot : game().dataTable->shots) {
            if (shot.used && shot.owner == c.chara) {
                (void)c.shots.pushBack(&shot);
            }
        }
        c.charWork->clearFlags(CharWork::kFlagInactive | CharWork::kFlagHidden, true);
        std::snprintf(c.charWork->m_keyName, sizeof c.charWork->m_keyName, "%s", key);
        game().buildHitSpheres(c.charWork, c.hitRows, c.hitNodes);
        return c;
    }
    Mg16::Chr& enemyAt(const Vector3& at) {
        Mg16::Chr& e = armed("enemy_a", static_cast<std::uint16_t>(4400 + m_enemies++), at);
        e.setOnStage(true);
        e.maxHp = e.hp = 1000;
        return e;
    }
    // Two party members with spheres; quill controlled.
    void armedParty() {
        Mg16::Chr& a = armed("quill", 1, Vector3(0, 0, 0));
        Mg16::Chr& b = armed("ravel", 10, Vector3(0, 0, 0));
        a.hp = a.maxHp;
        b.hp = b.maxHp;
        game().play.party[0] = &a;
        game().play.party[1] = &b;
        a.setOnStage(true);
        // The one waiting is hidden, so no shot finds it.
        b.setOnStage(false);
    }
    // A shot record in flight from the owner, placed by hand.
    Mg16::Shot& flying(std::uint32_t slot, Mg16::Chr& owner, const MG16Shot& row, const Vector3& at,
                       const Vector3& velocity) {
        Mg16::Shot& s = game().shots[slot];
        s.reset();
        s.owner = &owner;
        s.row = &row;
        s.active = true;
        s.position = s.previousPosition = s.origin = at;
        s.velocity = velocity;
        return s;
    }
    // One frame of the combat update with the spheres where they stand.
    void settle() { game().updateCombat(0.0f); }

    std::uint16_t m_enemies = 0;
};

inline MG16Shot playerRow(std::int32_t damage, std::uint32_t extraFlags = 0) {
    MG16Shot row;
    row.shotFlags = 0x1 | extraFlags;
    row.damage = damage;
    row.power = 1.0f;
    row.hitRadius = 0.5f;
    row.speed = 30.0f;
    row.used = true;
    return row;
}

}  // namespace Mg16Test
