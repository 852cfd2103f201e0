// Map gimmicks, traps and special monsters: the per-frame step over entry
// boxes, traps, proximity triggers and doors, the announcements of rare,
// golden and strong monsters near the player, and the collected-flags count.
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/modes/infinity/infinity.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint32_t kMenuOpen = 0x2;
constexpr std::uint32_t kMapChanging = 1u << 2;
// These two bits are a door's whole open state: neither set means closed, and the one that is set
// tells which closing clip belongs to it.
constexpr std::uint32_t kDoorFirstSide = 0x20;
constexpr std::uint32_t kDoorSecondSide = 0x40;

// Ties the beginning of a trap box's name to the flag that standing in it sets.
struct TrapPrefix {
    const char* prefix;
    std::uint16_t flag;
};
constexpr TrapPrefix kTraps[] = {{"TRAP_EpDown", 816}, {"TRAP_CpDown", 817}, {"TRAP_Fire", 822},
                                 {"TRAP_Confusion", 823}, {"TRAP_Blind", 818}, {"TRAP_Poison", 819},
                                 {"TRAP_Craft", 820},   {"TRAP_Magic", 821}};

// Takes a world point into the box's own space, where the box reaches from -0.5 to 0.5 on each
// axis whatever its size. The matrix is stored by columns, with the translation in elements 12 to
// 14.
Vector3 boxLocal(const EntryBox& box, const Vector3& p) {
    const float* m = box.worldToBox.m;
    return Vector3(m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
                   m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]);
}

// Both ends are excluded, so a point exactly on a face is outside.
bool inside(float v, float half) { return v > -half && v < half; }

// The plain test with the latch: true once per stay inside.
bool enters(EntryBox& box, const Vector3& point) {
    // Leaving clears the latch, so coming back counts as a new entry. Since the call changes the
    // box, callers test the enabled bit and the kind before it; otherwise a box they skip would
    // use up its entry.
    if (!box.contains(point)) {
        box.flags &= ~EntryBox::kPlayerInside;
        return false;
    }
    if ((box.flags & EntryBox::kPlayerInside) != 0) {
        return false;
    }
    box.flags |= EntryBox::kPlayerInside;
    return true;
}

// The name counts as well as the kind, so a box of another kind whose name starts with AV_ is also
// treated as one.
bool isAvBox(const EntryBox& box) { return box.kind == EntryBox::kAv || std::strncmp(box.name, "AV_", 3) == 0; }

}  // namespace

// A cylinder stands upright on its position, with scale[0] as its diameter and scale[1] as its
// height, and ignores the box matrix. With scale 4 and 3 at height 10, it holds points less than 2
// away and strictly between 10 and 13.
bool EntryBox::contains(const Zizuz::Math::Vector3& p) const {
    if ((flags & kCylinder) != 0) {
        const float r = scale[0] * 0.5f;
        const float dx = p[0] - position[0];
        const float dz = p[2] - position[2];
        const float up = p[1] - position[1];
        return dx * dx + dz * dz < r * r && up > 0.0f && up < scale[1];
    }
    const Vector3 local = boxLocal(*this, p);
    return inside(local[0], 0.5f) && inside(local[1], 0.5f) && inside(local[2], 0.5f);
}

// Sets the flag of each trap box the position is in and returns how many boxes matched. It uses
// contains and not the latch, so the flags are set again on each call while the player stays
// inside.
std::uint32_t FieldMap::applyTrapAreas(const Vector3& position) {
    std::uint32_t matched = 0;
    for (const EntryBox* box : m_entryBoxes) {
        // The first letter is a quick way out before the costlier position test.
        if ((box->flags & EntryBox::kEnabled) == 0 || box->kind != EntryBox::kOneShot || box->name[0] != 'T' ||
            !box->contains(position)) {
            continue;
        }
        for (const TrapPrefix& trap : kTraps) {
            // Only the beginning has to match, so a name such as TRAP_Fire01 sets flag 822.
            if (std::strncmp(box->name, trap.prefix, std::strlen(trap.prefix)) == 0) {
                if (app != nullptr) {
                    app->setFlag(trap.flag);
                }
                ++matched;
                // One box sets at most one flag and is counted once.
                break;
            }
        }
    }
    // Flag 580 limits the voice to the first trap ever met. It is set before the voice is tried,
    // so a voice that fails to play is not tried again.
    if (matched != 0 && app != nullptr && !app->checkFlag(580)) {
        app->setFlag(580);
        noteStep("activeVoice18");
        (void)playActiveVoice(18);
    }
    return matched;
}

void FieldMap::updateMinimapPlayer() {
    if (const CharWork* player = getPlayerChara(); player != nullptr && m_minimap != nullptr) {
        m_minimapPlayer = player->getPosition() + Vector3(0.0f, 0.05f, 0.0f);
    }
}

namespace {

// A monster the announcements look at: field kind 2, active and shown.
bool announceable(const CharWork& character) {
    return character.m_characterRole == CharWork::kRoleMonster &&
           !character.hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden);
}

}  // namespace

// The reach is measured on the ground and the height difference must stay below 3. The line test
// comes last, so it is run only for monsters that already passed the cheaper checks.
bool FieldMap::monsterInRange(const CharWork& monster, const CharWork& player, float reach) {
    return announceable(monster) && xzDistanceSqr(monster.getPosition(), player.getPosition()) < reach * reach &&
           std::fabs(monster.getPosition()[1] - player.getPosition()[1]) < 3.0f &&
           isLineClear(player.getPosition(), monster.getPosition(), 0x688);
}

// Three latches hold whether a rare (0), golden (1) or strong (2) monster was in range on the last
// check, so an announcement comes on approach and not on each frame. The rare one must be settled
// first, because it holds back the strong one.
void FieldMap::announceSpecialMonsters(const CharWork& player) {
    // On maps whose name starts with 'a' the warnings for too many rare or golden monsters are
    // left out; the one for strong monsters is still logged.
    const bool quietMap = app != nullptr && app->getCurrentMapName()[0] == 'a';
    // Rare monsters: one per map.
    const CharWork* firstRare = nullptr;
    const CharWork* rareInRange = nullptr;
    std::uint32_t rares = 0;
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        const CharWork* c = getCharacter(n);
        if ((c->m_charDataFlags & 0x20000000u) == 0) {
            continue;
        }
        // A second rare monster ends the loop before its range is tested, so only the first in
        // character order can be announced.
        if (++rares > 1) {
            if (!quietMap) {
                frameworkLog(1, "レア魔獣の数がアクティブボイスフラグ数を超えています（最大数%d）。\n", 1);
            }
            break;
        }
        firstRare = c;
        if (rareInRange == nullptr && monsterInRange(*c, player, 16.0f)) {
            rareInRange = c;
        }
    }
    if (rareInRange != nullptr) {
        // Once flag 577 is set the latch takes over. Until then the event script is called and the
        // latch is left as it was.
        if (app != nullptr && app->checkFlag(577)) {
            if (m_specialLatches[0] == 0) {
                noteStep("rareMonsterEffect");
            }
            m_specialLatches[0] = 1;
        } else if (rareInRange == firstRare) {
            // Every frame while the event has not been seen.
            (void)runScriptFunction(&m_scripts[kInfinityScript], "EV_crystalmons00", 0xFFFF);
        }
    } else {
        m_specialLatches[0] = 0;
    }
    // Golden (10 slots, flags 566-575) and strong (16 slots, 518-533) monsters.
    struct Kind {
        std::uint32_t dataBits;
        std::uint32_t slots;
        float reach;
        std::uint16_t firstFlag;
        const char* tooMany;
        bool logEverywhere;
        std::uint8_t latch;
    } const kinds[2] = {{0x40000000u, 10, 20.0f, 566, "ゴールデン魔獣の数がアクティブボイスフラグ数を超えています。\n", false, 1},
                        {0x80000u | 0x1000u, 16, 16.0f, 518, "強敵魔獣の数がアクティブボイスフラグ数を超えています。\n", true, 2}};
    for (const Kind& kind : kinds) {
        // While a rare monster is latched, the strong ones are not looked at and their latch keeps
        // its value.
        if (kind.latch == 2 && m_specialLatches[0] != 0) {
            continue;
        }
        // The slot is the monster's place among those of its kind, counted before the range test.
        // Hidden or distant monsters take a slot too, so each keeps its flag as long as the
        // character order holds.
        std::uint32_t slot = 0;
        std::int32_t inRange = -1;
        for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
            const CharWork* c = getCharacter(n);
            if ((c->m_charDataFlags & kind.dataBits) == 0) {
                continue;
            }
            // A monster beyond the last slot would be given a flag outside the kind's range, so
            // the scan stops here.
            if (slot == kind.slots) {
                if (kind.logEverywhere || !quietMap) {
                    frameworkLog(1, "%s", kind.tooMany);
                }
                break;
            }
            if (inRange < 0 && monsterInRange(*c, player, kind.reach)) {
                inRange = static_cast<std::int32_t>(slot);
            }
            ++slot;
        }
        // The latch opens again only when none of the kind is in range. Passing straight from one
        // golden monster to another therefore brings no second announcement.
        if (inRange < 0) {
            m_specialLatches[kind.latch] = 0;
            continue;
        }
        if (m_specialLatches[kind.latch] != 0) {
            continue;
        }
        // Latched before the voice is tried, so there is one attempt per approach even when the
        // voice is refused.
        m_specialLatches[kind.latch] = 1;
        if (kind.latch == 2) {
            noteStep("strongMonsterEffect");
        }
        // The third golden monster has slot 2 and so flag 568; the last strong one has slot 15 and
        // flag 533.
        const auto flag = static_cast<std::uint16_t>(kind.firstFlag + inRange);
        // The flag is set only if the voice was accepted. A refused voice gets another chance at
        // the next approach, a played one does not.
        if (app != nullptr && !app->checkFlag(flag) && playActiveVoice(kind.latch == 1 ? 10 : 7)) {
            app->setFlag(flag);
        }
    }
}

bool FieldMap::playActiveVoice(std::int32_t kind) { return app != nullptr && app->triggerActiveVoice(kind); }

// Runs one frame of the gimmicks. The order matters: one-shot boxes and traps also work under an
// open menu, while the minimap, doors, announcements, triggers and exits come after the menu check
// and wait until it closes.
void FieldMap::updateGimmicks() {
    noteStep("updateGimmicks");
    CharWork* player = getPlayerChara();
    // Nothing runs during a map change or a battle, and the box latches stay as they were, so a
    // player who is still in a box afterwards does not enter it again.
    if (app == nullptr || player == nullptr || (app->getStateFlags() & kMapChanging) != 0 ||
        (m_heap.battle != nullptr && m_heap.battle->isActive())) {
        return;
    }
    KX3Script& script = m_scripts[kMapScript];
    const Vector3 feet = player->getPosition();
    // Raised from the feet because contains leaves out the faces: feet standing exactly on a
    // cylinder's base would count as outside.
    const Vector3 point = feet + Vector3(0.0f, 0.8f, 0.0f);
    for (EntryBox* box : m_entryBoxes) {
        if ((box->flags & EntryBox::kEnabled) != 0 && box->kind == EntryBox::kOneShot && enters(*box, point)) {
            (void)runScriptFunction(&script, box->name, 0xFFFF);
        }
    }
    if ((app->getStateFlags() & kMenuOpen) != 0) {
        (void)applyTrapAreas(feet);
        return;
    }
    updateMinimapPlayer();
    updateDoors(false);
    (void)applyTrapAreas(feet);
    for (EntryBox* box : m_entryBoxes) {
        if ((box->flags & EntryBox::kEnabled) == 0 || box->kind != EntryBox::kMinimap || !enters(*box, feet)) {
            continue;
        }
        // An exit is shown on the minimap when its centre lies in the entered area; the other
        // plain boxes are taken off.
        for (EntryBox* exit : m_entryBoxes) {
            if ((exit->flags & EntryBox::kEnabled) != 0 && exit->kind == EntryBox::kPlain) {
                exit->onMinimap =
                    box->contains(Vector3(exit->position[0], exit->position[1], exit->position[2])) ? 1 : 0;
            }
        }
        // The minimap takes the box's area when its map data comes.
        noteStep("minimapArea");
        // One area per frame. Boxes after this one have not been latched, so if the player is in
        // one of them too, it is entered on a later frame.
        break;
    }
    announceSpecialMonsters(*player);
    for (std::uint32_t n = 0; n < m_objectLists[4].count(); ++n) {
        const auto* trigger = static_cast<const ProximityTriggerRecord*>(m_objectLists[4][n]);
        // A trigger is carried by a character or, without one, by a map object. If both are set
        // the character decides, and a hidden or inactive one silences the trigger.
        const ObjectBase* carrier = trigger->character;
        if (trigger->character != nullptr) {
            if (trigger->character->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden)) {
                continue;
            }
        } else if (trigger->mapObject != nullptr) {
            const std::uint32_t flags = trigger->mapObject->getFlags();
            if ((flags & 0x1u) == 0 || (flags & 0x4u) != 0) {
                continue;
            }
            carrier = trigger->mapObject;
        }
        // A radius of zero switches the trigger off. A flag number of zero means no condition;
        // otherwise either flag being set silences it.
        if (carrier == nullptr || trigger->radius == 0.0f ||
            (trigger->flag != 0 && app->checkFlag(trigger->flag)) ||
            (trigger->flag2 != 0 && app->checkFlag(trigger->flag2))) {
            continue;
        }
        // There is no latch here: the function is called on each frame the player is in reach,
        // until one of the trigger's flags is set.
        if (xzDistanceSqr(carrier->getPosition(), feet) >= trigger->radius * trigger->radius ||
            std::fabs(carrier->getPosition()[1] - feet[1]) >= trigger->height) {
            continue;
        }
        // Only triggers on map objects need a clear line to the player; those on characters work
        // through walls. Both ends are raised by 0.5 to keep the line off the ground.
        if (trigger->mapObject != nullptr && trigger->character == nullptr &&
            !isLineClear(carrier->getPosition() + Vector3(0.0f, 0.5f, 0.0f), feet + Vector3(0.0f, 0.5f, 0.0f), 0x688)) {
            continue;
        }
        (void)runScriptFunction(app->getSystemScript(), trigger->function, 0xFFFF);
    }
    // A generated floor has no scene script: its event boxes (the lifts)
    // call the dungeon script.
    const Infinity* mode = app->getInfinity();
    KX3Script& events = mode != nullptr && mode->isInInfinityMap() ? m_scripts[kInfinityScript] : script;
    for (EntryBox* box : m_entryBoxes) {
        if ((box->flags & EntryBox::kEnabled) != 0 && box->kind == EntryBox::kEvent && !isAvBox(*box) &&
            enters(*box, point)) {
            (void)startScriptFunction(&events, &m_fieldThreads[0], box->name, true, false, true, true);
            // One event per frame, since they all start on the same field thread. Boxes not
            // reached stay unlatched and can still be entered on the next frame.
            break;
        }
    }
    std::int32_t nearest = -1;
    float best = 0.0f;
    bool exited = false;
    for (std::uint32_t n = 0; n < m_entryBoxes.count(); ++n) {
        EntryBox& box = *m_entryBoxes[n];
        // Boxes named AV_ are left to the loop further down; without this check, one of plain kind
        // would change the map.
        if ((box.flags & EntryBox::kEnabled) == 0 || box.kind != EntryBox::kPlain || isAvBox(box)) {
            continue;
        }
        const Vector3 local = boxLocal(box, point);
        // Turns 3 world units into box units. At a depth of 2 this gives 1.5, so the limit is 2.0
        // in box units, or 4 world units from the centre: 3 beyond the face. A depth of zero gets
        // no margin, which avoids the division.
        const float widen = box.scale[2] != 0.0f ? 3.0f / box.scale[2] : 0.0f;
        if (inside(local[0], 0.5f) && inside(local[1], 0.5f) && inside(local[2], 0.5f + widen)) {
            const Vector3 d = Vector3(box.position[0], box.position[1], box.position[2]) - feet;
            const float distance = Zizuz::Math::lengthSqr(d);
            // Squared distances are enough to find the closest. The test for a negative index lets
            // the first box in without a start value for best.
            if (nearest < 0 || distance < best) {
                nearest = static_cast<std::int32_t>(n);
                best = distance;
            }
        }
        // Only one exit can be taken per frame: once exited is set, enters is no longer called and
        // the other exits keep their latches. The search for the nearest goes on regardless.
        if (!exited && enters(box, point)) {
            exited = true;
            player->stopMove();
            (void)app->requestMapChange(box.next, box.entry, m_mapChangeFade, false, false);
            m_exitRequested = 1;
        }
    }
    for (EntryBox* box : m_entryBoxes) {
        if ((box->flags & EntryBox::kEnabled) != 0 && isAvBox(*box) && enters(*box, point)) {
            (void)runScriptFunction(&m_scripts[kMapScript], box->name, 0xFFFF);
        }
    }
    // The flag is used up here even when the script cannot be started, so the request is not kept
    // for a later frame.
    if (app->checkFlag(836)) {
        app->resetFlag(836);
        // The state is read afresh, as an exit above may have asked for a map change. The thread
        // is shared with the event boxes, so a script running on it is not disturbed.
        if ((app->getStateFlags() & kMapChanging) == 0 && !m_fieldThreads[0].isRunning()) {
            (void)startScriptFunction(&script, &m_fieldThreads[0], "FC_OnHitMapGimmick", true, false, true, true);
        }
    }
    // Called only when the nearest link changes, including to -1 when the player leaves the last
    // one.
    if (nearest != m_nearestEntryBox) {
        // The link the player nears names where it leads.
        showPlaceName(nearest, false, false);
    }
    m_nearestEntryBox = nearest;
}

// With entering set, doors that someone is standing at are put straight into their open clip and
// nothing else is done. Otherwise each door goes through one step of opening, standing open or
// closing.
void FieldMap::updateDoors(bool entering) {
    noteStep("updateDoors");
    const CharWork* player = getPlayerChara();
    if (player == nullptr || (m_heap.battle != nullptr && m_heap.battle->isActive()) || m_mapObjects.count() == 0) {
        return;
    }
    for (ObjectWork* door : m_mapObjects) {
        // All bits of kDoor must be present; sharing only some of them does not make an object a
        // door.
        if ((door->getFlags() & kDoor) != kDoor) {
            continue;
        }
        const ObjectBase::Bounds& bounds = door->getBounds();
        // The middle of the panel, used to tell the sides apart; the distances below are measured
        // from the door's position instead.
        const Vector3 centre = door->getPosition() + bounds.m_min + bounds.m_size * 0.5f;
        const float yaw = door->getRotation()[1];
        const Vector3 facing(std::sin(yaw), 0.0f, std::cos(yaw));
        auto nearMonster = [&](float reach) -> const CharWork* {
            for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
                const CharWork* c = getCharacter(n);
                if (c != player && announceable(*c) &&
                    Zizuz::Math::length(c->getPosition() - door->getPosition()) < reach) {
                    return c;
                }
            }
            return nullptr;
        };
        auto openTowards = [&](const Vector3& at, bool immediate) {
            Vector3 d = at - centre;
            d.setY(0.0f);
            // The sign tells which side the person is on. With yaw 0 the door faces +z, so someone
            // at greater z gets open2 and someone at smaller z open1. Height is dropped first, and
            // a result of zero counts as the second side.
            const bool second = Zizuz::Math::dot(facing, d) >= 0.0f;
            door->setFlags(second ? kDoorSecondSide : kDoorFirstSide);
            const char* clip = second ? (immediate ? "open2_c" : "open2") : (immediate ? "open1_c" : "open1");
            (void)door->playAnimation(clip, 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
        };
        const float toPlayer = Zizuz::Math::length(player->getPosition() - door->getPosition());
        if (entering) {
            if (door->isTouching(player)) {
                openTowards(player->getPosition(), true);
            } else if (const CharWork* monster = nearMonster(3.0f); monster != nullptr) {
                openTowards(monster->getPosition(), true);
            }
            continue;
        }
        // A door in motion is left alone until its clip ends, so it cannot reverse halfway, and
        // its collision is lifted only after it has swung open.
        if (!door->isAnimationFinished(0.0f, 0)) {
            continue;
        }
        const std::uint32_t open = door->getFlags() & (kDoorFirstSide | kDoorSecondSide);
        if (open != 0) {
            // A door opens only within 5 units but stays open up to 8, so a player near the limit
            // does not make it flap. A monster closer than 4 also holds it.
            if (nearMonster(4.0f) != nullptr || toPlayer < 8.0f) {
                door->disableCollision();
                continue;
            }
            const bool first = (open & kDoorFirstSide) != 0;
            (void)door->playAnimation(first ? "close1" : "close2", 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0,
                                      0);
            // Clearing the bit marks the door closed at once, and the collision returns as the
            // closing clip starts, not when it ends.
            door->clearFlags(first ? kDoorFirstSide : kDoorSecondSide);
            door->enableCollision();
        } else if (toPlayer < 5.0f) {
            const Vector3 forward = player->getForwardVector();
            // The facing turned by a quarter on the ground. Two parallel rays, 0.1 to either side,
            // run from the player's middle to 0.1 beyond the collision radius: with a radius of
            // 0.3 they are 0.4 long.
            const Vector3 side(forward[2], 0.0f, -forward[0]);
            const Vector3 from = player->getPosition() + Vector3(0.0f, 0.5f, 0.0f);
            const float length = player->getCollisionRadius() + 0.1f;
            bool pushed = false;
            for (float offset : {0.1f, -0.1f}) {
                const Vector3 start = from + side * offset;
                if (door->rayTestCollision(start, start + forward * length, "", 0x688)) {
                    pushed = true;
                    break;
                }
            }
            // His step stops him a hair short of the panel, out of the rays'
            // reach when he walks into it at a slant: his body carried on
            // along his facing by the rays' own spare reach shows whether he
            // is walking into this door.
            CharSweepHit hit;
            // The sweep runs only if both rays missed, and it counts only when the body it hits
            // belongs to this door and not to a wall or another door beside it.
            pushed = pushed || (CharPhysics::sweepCylinder(*player, player->getPosition(),
                                                           player->getPosition() + forward * 0.1f, 0x688, &hit) &&
                                hit.m_record != nullptr && hit.m_record->m_character == door);
            if (pushed) {
                openTowards(player->getPosition(), false);
            }
        }
    }
}

// Takes ownership of the trigger. When it is refused it is deleted here, so after false the caller
// must not touch the pointer again.
bool FieldMap::addProximityTrigger(ProximityTriggerRecord* trigger) {
    if (trigger == nullptr) {
        return false;
    }
    // The bound is asked first, so a refused trigger never reaches the list.
    if (!m_proximityBound.admits(m_objectLists[4].count(), "addProximityTrigger") ||
        m_objectLists[4].pushBack(trigger) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete trigger;
        return false;
    }
    return true;
}

void FieldMap::checkCollectionAchievement() {
    if (app == nullptr) {
        return;
    }
    std::uint32_t collected = 0;
    // Only even numbers are read, 472 flags in all; 203 of them set are enough.
    for (std::uint32_t flag = 5120; flag <= 6062; flag += 2) {
        collected += app->checkFlag(static_cast<std::uint16_t>(flag)) ? 1 : 0;
    }
    if (collected >= 203) {
        app->unlockTrophy(6);
    }
}
