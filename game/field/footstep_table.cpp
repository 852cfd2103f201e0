// Footsteps: the two ground tables, the step's sound and effect, the
// footprint trail and the water splash.
#include "game/field/footstep_table.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// The four heavy sounds from here have slow counterparts from kFirstSlowHeavySound on, in the same
// order: 35162 is replaced by 35158.
constexpr std::uint16_t kFirstHeavySound = 35160;
constexpr std::uint16_t kFirstSlowHeavySound = 35156;
constexpr float kStepLift = 0.11f;
// Added by the trail itself, so a print on ground at height 2 lies at 2.01, while the step's
// effect starts at 2.11.
constexpr float kPrintLift = 0.01f;
constexpr float kMovingSplash = 0.001f;
constexpr std::int32_t kPrintKindA = 8;
constexpr std::int32_t kPrintKindB = 3;
constexpr const char* kSplashFile = "system/water_in.eff";
constexpr const char* kSplashNode = "+Program";

// One row per ground kind, the row's index being the kind. Each sound array holds the four
// variations that playStep() picks from; a 0 means no sound and an empty name no effect.
struct TableRow {
    std::uint16_t normal[4];
    const char* normalEffect;
    std::uint16_t heavy[4];
    const char* heavyEffect;
};

// Four sounds in a row: FOUR(35100) gives 35100, 35101, 35102 and 35103.
#define FOUR(a) {a, a + 1, a + 2, a + 3}
constexpr TableRow kRows[FootstepTable::kKindCount] = {
    {FOUR(35100), "", FOUR(35160), ""},
    {FOUR(35104), "foot01", FOUR(35160), "foot12"},
    {FOUR(35108), "", FOUR(35160), ""},
    {FOUR(35112), "", FOUR(35160), "foot12"},
    {FOUR(35116), "", FOUR(35160), ""},
    {FOUR(35120), "", FOUR(35160), ""},
    {FOUR(35124), "", FOUR(35160), ""},
    {{35128, 35129, 35130, 35130}, "", FOUR(35160), ""},
    {FOUR(35132), "", FOUR(35132), ""},
    {FOUR(35136), "", FOUR(35160), ""},
    {FOUR(35140), "foot10", FOUR(35160), "foot10"},
    {FOUR(35144), "", FOUR(35160), ""},
    {FOUR(35152), "", {0, 0, 0, 0}, ""},
    {{30022, 30022, 30022, 30022}, "", {0, 0, 0, 0}, ""},
    {{0, 0, 0, 0}, "", {0, 0, 0, 0}, "foot16"},
    {FOUR(35144), "", {0, 0, 0, 0}, ""},
};
#undef FOUR

// Only the first effect name is filled. The second stays empty, so loadForMap() loads nothing for
// it and effects[1] remains null. The effect pointers are overwritten without a release, so a
// loaded entry must be released first.
void fill(FootstepEntry& entry, const std::uint16_t sounds[4], const char* effect) {
    std::memcpy(entry.sounds, sounds, sizeof entry.sounds);
    std::memset(entry.names, 0, sizeof entry.names);
    // The array was zeroed and the copy leaves its last byte alone, so a name that is too long is
    // cut but still ends.
    std::strncpy(entry.names[0], effect, sizeof entry.names[0] - 1);
    entry.effects[0] = entry.effects[1] = nullptr;
}

bool isPrintKind(std::int32_t kind) { return kind == kPrintKindA || kind == kPrintKindB; }

Matrix4 rotationOf(const Vector3& euler) {
    Matrix4 m;
    (void)eulerToMatrix4(m, euler.getX(), euler.getY(), euler.getZ());
    return m;
}

}  // namespace

// ---- FootprintTrail ----

FootprintTrail::FootprintTrail(KX3EffectMgr& effects, std::int32_t kind) : m_effects(effects), m_kind(kind) {
    (void)m_effects.loadEffectFile(&m_effect, kind == kPrintKindA ? "system/footprint8.eff" : "system/footprint3.eff",
                                   true);
}

// Plays are stopped before their data is released. If the base play still refers back to
// m_basePlay after that, the link is cut, since the member is about to vanish.
FootprintTrail::~FootprintTrail() {
    if (m_effect != nullptr) {
        m_effects.stopEffectsOfData(m_effect, true);
        m_effects.releaseEffectFile(m_effect, true);
        m_effect = nullptr;
    }
    if (m_basePlay != nullptr && m_basePlay->handleSlot == &m_basePlay) {
        m_basePlay->handleSlot = nullptr;
    }
    m_basePlay = nullptr;
}

// Just forgets the nodes without ending them; killSlot() is the one that ends a print.
void FootprintTrail::clearSlots() {
    for (Slot& slot : m_slots) {
        slot = Slot();
    }
}

// Ends a print only if its node belongs to the current base play and is found in that play's list,
// so a node that has since left the play is not killed. The slot is emptied in either case.
void FootprintTrail::killSlot(Slot& slot) {
    EffectNodeWork* node = slot.node;
    if (node != nullptr && m_basePlay != nullptr && node->work == m_basePlay && node->isAlive()) {
        for (EffectNodeWork* live = m_basePlay->nodes; live != nullptr; live = live->next) {
            if (live == node) {
                node->kill(false);
                break;
            }
        }
    }
    slot = Slot();
}

// Adds one print to a ring of slots, all of them nodes of one base play that is started on demand.
// When that play has ended, a new one begins at slot 0.
void FootprintTrail::place(const Vector3& point, const Matrix4& rotation) {
    if (m_effect == nullptr) {
        return;
    }
    if (m_basePlay == nullptr || !m_basePlay->isPlaying(true)) {
        const Vector3 scale(1.0f, 1.0f, 1.0f);
        m_basePlay = nullptr;
        (void)m_effects.playEffect(&m_basePlay, nullptr, &point, nullptr, &scale, m_effect, 0, nullptr, nullptr,
                                   nullptr, 0, 0, 0.0f);
        // The old slots name node works of the ended play.
        clearSlots();
        m_index = 0;
        if (m_basePlay == nullptr) {
            return;
        }
    }
    // Clears the slot two ahead of the one being filled. At index 0 the print goes to slot 0 and
    // slot 2 is emptied, at index 1 slot 1 is filled and slot 3 emptied, so each slot is free well
    // before its turn and the oldest prints go first.
    killSlot(m_slots[(m_index + 2) % kSlotCount]);
    Slot& slot = m_slots[m_index % kSlotCount];
    slot.inUse = 1;
    const Vector3 at = point + Vector3(0.0f, kPrintLift, 0.0f);
    // Even indices create node 1 and odd ones node 2, so successive prints alternate between the
    // two.
    slot.node = m_basePlay->createNodeIfPlaying((m_index & 1) == 0 ? 1 : 2, &at, &rotation, nullptr, 0, nullptr, 0,
                                                kPrintInstanceFlags, nullptr);
    m_index = (m_index + 1) % kSlotCount;
}

// The handle link is cut before the play is finished, and the slots are forgotten without killing
// their nodes, so the prints are left to the finishing play. The next place() starts a fresh one.
void FootprintTrail::stop() {
    if (m_basePlay != nullptr) {
        EffectPlayWork* play = m_basePlay;
        if (play->handleSlot == &m_basePlay) {
            play->handleSlot = nullptr;
        }
        m_effects.finishEffect(play);
    }
    m_basePlay = nullptr;
    clearSlots();
}

// ---- WaterSplashState ----

WaterSplashState::~WaterSplashState() { detach(); }

void WaterSplashState::detach() {
    // The splash is owned by the character that goes: it ends now, while
    // its handle slot (here) still exists.
    if (m_splash != nullptr && m_splash->handleSlot == &m_splash) {
        EffectPlayWork* splash = m_splash;
        if (splash->manager != nullptr) {
            splash->manager->stopEffect(splash, true);
        }
        // stopEffect() may already have emptied m_splash through its handle, so both pointers are
        // tested again before use.
        if (m_splash != nullptr && m_splash->handleSlot == &m_splash) {
            m_splash->handleSlot = nullptr;
        }
    }
    m_splash = nullptr;
    m_character = nullptr;
}

void WaterSplashState::update(float dt) {
    // A dt that is not finite would spoil the cool-down for good, so such an update is skipped.
    if (m_character == nullptr || !std::isfinite(dt)) {
        return;
    }
    const float speed = std::isfinite(m_character->m_moveSpeed) ? m_character->m_moveSpeed : 0.0f;
    KX3App* app = getApp();
    if (m_coolDown <= 0.0f && app != nullptr) {
        const Vector3 position = m_character->getPosition();
        // The ray runs from 2 above the character to 0.3 below, yet only a surface at or above its
        // position counts. At height 1 a surface at 1.2 makes a splash, while one at 0.8 is hit
        // but refused.
        KX3App::RayHitResult hit{};
        if (app->rayTest(&hit, nullptr, position + Vector3(0.0f, 2.0f, 0.0f), position - Vector3(0.0f, 0.3f, 0.0f),
                         kWaterMask, kWaterSurface) &&
            hit.point[1] >= position.getY()) {
            m_point = Vector3(hit.point[0], hit.point[1], hit.point[2]);
            // Set even if the splash effect is not loaded, so the ray is not cast again on every
            // update in the water.
            m_coolDown = kCoolDown;
            KX3EffectMgr& effects = app->getEffectMgr();
            if (KX3EffectData* splash = effects.findEffectById(kSplashEffectId)) {
                // The earlier splash is let go, not stopped: it plays on by itself while m_splash
                // takes the new one.
                if (m_splash != nullptr && m_splash->handleSlot == &m_splash) {
                    m_splash->handleSlot = nullptr;
                }
                m_splash = nullptr;
                EffectPlayWork* work = effects.playEffect(&m_splash, m_character, &m_point, nullptr, nullptr, splash, 0,
                                                          nullptr, nullptr, nullptr, 0,
                                                          static_cast<std::int32_t>(kSplashEffectId), 0.0f);
                // The extra particles are for a moving character; one that stands still gets the
                // plain splash.
                if (work != nullptr && speed > kMovingSplash) {
                    (void)emitteParticle(*work, kSplashNode, &m_point, nullptr, nullptr, 0, nullptr, 0,
                                         FootprintTrail::kPrintInstanceFlags, nullptr);
                }
            }
        }
    }
    // The wait shortens with the distance covered: at speed 4 a dt of 0.1 takes off 0.4, while at
    // speed 1 or below it takes off 0.1.
    m_coolDown = std::fmax(0.0f, m_coolDown - std::fmax(speed, 1.0f) * dt);
}

// ---- FootstepTable ----

FootstepTable::~FootstepTable() { releaseForMap(); }

// Fills both tables from kRows without loading effects. m_trail is set to null without a delete,
// so call this before loadForMap() or after releaseForMap().
void FootstepTable::init() {
    for (std::uint32_t kind = 0; kind < kKindCount; ++kind) {
        fill(m_normal[kind], kRows[kind].normal, kRows[kind].normalEffect);
        fill(m_heavy[kind], kRows[kind].heavy, kRows[kind].heavyEffect);
    }
    m_trail = nullptr;
    m_water = false;
}

// Gives null until the effect manager has been created, which callers take to mean that no effects
// are to be loaded or played.
KX3EffectMgr* FootstepTable::effects() const {
    KX3App* app = getApp();
    return app != nullptr && app->getEffectMgr().isCreated() ? &app->getEffectMgr() : nullptr;
}

// Loads the tables' effects, then searches the map's collision records for print grounds and
// water, so the map's objects must already be listed. A repeated call loads only what is still
// null and keeps an existing trail.
void FootstepTable::loadForMap() {
    KX3EffectMgr* manager = effects();
    if (manager == nullptr) {
        return;
    }
    for (FootstepEntry* table : {m_normal, m_heavy}) {
        for (std::uint32_t kind = 0; kind < kKindCount; ++kind) {
            FootstepEntry& entry = table[kind];
            for (std::uint32_t n = 0; n < 2; ++n) {
                // Empty names are passed over; "foot01" becomes "system\\foot01.eff".
                if (std::strlen(entry.names[n]) > 3 && entry.effects[n] == nullptr) {
                    char path[64];
                    std::snprintf(path, sizeof path, "system\\%s.eff", entry.names[n]);
                    (void)manager->loadEffectFile(&entry.effects[n], path, true);
                }
            }
        }
    }
    bool water = false;
    for (ObjectWork* object : m_field.getMapObjectList()) {
        if (object == nullptr || (object->getFlags() & ObjectWork::kFlagCollision) == 0) {
            continue;
        }
        for (std::uint32_t n = 0; n < object->getNodeInfoCount(); ++n) {
            const CollisionOwner* record = object->getNodeInfo(n);
            if (record == nullptr) {
                continue;
            }
            if (isPrintKind(record->m_param0)) {
                // The first print ground found decides the trail's kind for the whole map; later
                // ones of the other kind change nothing.
                if (m_trail == nullptr) {
                    m_trail = new FootprintTrail(*manager, record->m_param0);
                }
            } else if ((record->m_flags & CollisionOwner::kFlagWater) != 0) {
                water = true;
            }
        }
    }
    if (!water) {
        return;
    }
    m_water = true;
    // Only characters listed at this moment get a water state here.
    for (void* entry : m_field.getCharaList()) {
        auto* character = static_cast<CharWork*>(entry);
        // A character keeps the state it has: a second one would leak it.
        if (character != nullptr && character->m_waterState == nullptr) {
            character->m_waterState = new WaterSplashState(character);
        }
    }
    (void)manager->loadEffectFileWidtId(WaterSplashState::kSplashEffectId, kSplashFile);
}

// Gives back what loadForMap() took. Pointers and the water flag are reset on the way, so the
// destructor's call after an earlier release finds nothing left to give back.
void FootstepTable::releaseForMap() {
    KX3App* app = getApp();
    KX3EffectMgr* manager = app != nullptr ? &app->getEffectMgr() : nullptr;
    for (FootstepEntry* table : {m_normal, m_heavy}) {
        for (std::uint32_t kind = 0; kind < kKindCount; ++kind) {
            for (KX3EffectData*& effect : table[kind].effects) {
                if (effect != nullptr && manager != nullptr) {
                    manager->releaseEffectFile(effect, true);
                }
                effect = nullptr;
            }
        }
    }
    delete m_trail;
    m_trail = nullptr;
    if (m_water && manager != nullptr && manager->isCreated()) {
        manager->releaseEffectById(WaterSplashState::kSplashEffectId);
    }
    m_water = false;
}

void FootstepTable::stopFootprints() {
    if (m_trail != nullptr) {
        m_trail->stop();
    }
}

// For a bike the result is an offset from the bike itself, because playStep() hands the effect the
// character along with it; for others it is a point in the world. At yaw 0 foot 1 lies at (0.05,
// 0, 0.25) from the position, or at (-0.1, 0, 0.25) for the heavy model. Foot numbers other than 1
// and 2 give the position itself.
Vector3 FootstepTable::stepPoint(const CharWork& character, bool bike, bool heavyModel, std::int32_t foot) const {
    const float yaw = character.getRotation().getY();
    Vector3 offset(0.0f, 0.0f, 0.0f);
    if (bike) {
        offset = Vector3(foot == 1 ? -0.5f : 0.0f, 0.0f, -1.0f);
    } else if (foot == 1 || foot == 2) {
        // The heavy model's feet sit the other way round and wider apart.
        const float side = heavyModel ? -0.1f : 0.05f;
        offset = Vector3(foot == 1 ? side : -side, 0.0f, 0.25f);
    }
    (void)rotateAroundY(offset, yaw);
    return bike ? offset : character.getPosition() + offset;
}

// Colours the effect by the light where the step falls: 0.5 at weight 0.5 plus 0.4 at strength 1
// gives 0.65, and sums above 1 are cut to 1. Start, current and target get the same colour, so it
// does not drift.
void FootstepTable::tint(EffectPlayWork& work) const {
    const Vector4 a = m_field.getLightColour().current;
    const float* b = m_field.getMainLight().color;
    float c[3];
    for (int n = 0; n < 3; ++n) {
        const float value = a[n] * a.getW() + b[n] * b[3];
        c[n] = std::isfinite(value) ? std::fmin(1.0f, value) : 1.0f;
    }
    const Vector4 colour(c[0], c[1], c[2], 1.0f);
    work.colour.start = colour;
    work.colour.current = colour;
    work.colour.target = colour;
}

// Chooses the ground kind, then the sound and effect, places the print and effect, and plays the
// sound. Returns the sound's number, or 0 if there is none, which is also the result for a bike.
std::int32_t FootstepTable::playStep(CharWork* character, std::int32_t step, std::int32_t foot,
                                     std::int32_t groundOverride, bool muteHeavy, bool ignoreSpeed, bool positional) {
    if (character == nullptr) {
        return 0;
    }
    const std::int32_t ground = character->m_groundObject != nullptr ? character->m_groundObject->m_param0 : -1;
    // Either of the two special values asks for the ground under the character; any other override
    // is taken as the kind itself. With no ground object the kind is -1 and becomes the default
    // below.
    std::int32_t kind = groundOverride == kGroundKind || groundOverride == kTableGroundKind ? ground : groundOverride;
    if (kind == -1) {
        kind = kDefaultKind;
    }
    const bool bike = character->isBike();
    // On this ground a bike keeps the ground's own kind, even against an override.
    if (bike && ground == kPrintKindA) {
        kind = kPrintKindA;
    }
    if (kind < 0 || kind >= static_cast<std::int32_t>(kKindCount)) {
        return 0;
    }
    const char* model = character->getModelName();
    const bool heavyModel = model != nullptr && std::strcmp(model, kHeavyModel) == 0;
    const float speed = std::isfinite(character->m_moveSpeed) ? character->m_moveSpeed : 0.0f;
    // The low two bits choose the variation, so steps 0 to 7 give 0, 1, 2, 3, 0, 1, 2, 3.
    const std::uint32_t variation = static_cast<std::uint32_t>(step) & 3u;
    std::uint16_t sound = 0;
    KX3EffectData* effect = nullptr;
    if (bike) {
        effect = m_heavy[kind].effects[0];
    } else if (heavyModel) {
        const FootstepEntry& entry = m_heavy[kind];
        sound = entry.sounds[variation];
        // Decided before the slow sound is put in, so muteHeavy silences slow and fast steps
        // alike. Kind 8 uses 35132 to 35135 in the heavy table, which lie outside this range and
        // are neither exchanged nor muted.
        const bool heavy = sound >= kFirstHeavySound && sound < kFirstHeavySound + 4;
        effect = entry.effects[0];
        if (!ignoreSpeed && speed < m_field.m_heavyStepThreshold) {
            if (heavy) {
                sound = static_cast<std::uint16_t>(kFirstSlowHeavySound + variation);
            }
            effect = entry.effects[1];
        }
        if (muteHeavy && heavy) {
            sound = 0;
        }
    } else {
        const FootstepEntry& entry = m_normal[kind];
        sound = entry.sounds[variation];
        // Below running speed the second effect is taken, which is null as init() leaves it, so a
        // walking step shows no effect unless something else fills it.
        effect = entry.effects[speed < m_field.m_moveTuning.run ? 1 : 0];
    }
    const Vector3 at = character->getPosition();
    const bool placed = std::isfinite(at.getX()) && std::isfinite(at.getY()) && std::isfinite(at.getZ()) &&
                        std::isfinite(character->getRotation().getY());
    // A character whose place is not finite only sounds its step.
    if (placed && (effect != nullptr || isPrintKind(kind))) {
        Vector3 point = stepPoint(*character, bike, heavyModel, foot);
        const Vector3 euler = character->getRotation();
        const Matrix4 rotation = rotationOf(euler);
        // Prints are left only by the character under control, on foot and outside event scripts.
        if (isPrintKind(kind) && !bike && m_trail != nullptr && !m_field.isEventScriptRunning() &&
            character == m_field.getControlledChara()) {
            // Passed to getGroundHeight() to be set onto the ground; the result then serves the
            // print and, lifted, the step's effect.
            float at[3] = {point.getX(), point.getY(), point.getZ()};
            (void)m_field.getGroundHeight(at, nullptr, nullptr, 1.5f, -1000.0f);
            point = Vector3(at[0], at[1], at[2]);
            m_trail->place(point, rotation);
        }
        point += Vector3(0.0f, kStepLift, 0.0f);
        KX3EffectMgr* manager = effects();
        if (effect != nullptr && manager != nullptr) {
            const Vector3 scale(1.0f, 1.0f, 1.0f);
            EffectPlayWork* work = manager->playEffect(nullptr, nullptr, &point, &rotation, &scale, effect, 0, nullptr,
                                                       bike ? character : nullptr, nullptr,
                                                       bike ? EffectPlayWork::kStartPosition : 0u, 0, 0.0f);
            if (work != nullptr) {
                tint(*work);
            }
        }
    }
    // Outside the placement test, so the step is heard even when its effect could not be placed.
    if (sound != 0) {
        if (KX3App* app = getApp()) {
            const Vector3 position = character->getPosition();
            (void)app->playSe(sound, 1.0f, positional ? &position : nullptr);
        }
    }
    return sound;
}
