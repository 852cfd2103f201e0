// Breakable objects, treasure boxes and field rewards: the hits of field
// attacks on breakable map objects, their state kept across visits by
// scenario flags, opening the treasure box at the current look point, the
// proximity flags of boxes, and the rewards of monsters beaten on the field.
#include <cmath>
#include <cstring>

#include "engine/core/ascii_case.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/infinity.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;

namespace {

// hitBreakObject sets this when an object breaks and restoreBreakObjects sets it again from the
// saved flag, so later code can test one bit whichever way the object came to be broken.
constexpr std::uint32_t kBroken = ObjectWork::kFlagBreakFade;
// The two default sounds stand in when an object's own sound id is 0, except at breakValue 5,
// which then stays silent.
constexpr std::uint16_t kDefaultHitSe = 13199;
constexpr std::uint16_t kDefaultInvalidSe = 13171;
constexpr std::int32_t kBreakEffect = 1001;
constexpr std::int32_t kInvalidHitEffect = 1027;
constexpr std::int32_t kHitEffect = 1018;
// The item id of an empty treasure box.
constexpr std::int32_t kEmptyBox = 9999;

// Flag number 0 means that no flag is assigned. It reads as not set, as does any flag without an
// application, so callers pass record fields in unchecked.
bool flagSet(const KX3App* app, std::uint16_t flag) { return app != nullptr && flag != 0 && app->checkFlag(flag); }

// Number 0 is skipped here as well, so an object without an assigned flag never writes to flag 0.
void setFlag(KX3App* app, std::uint16_t flag) {
    if (app != nullptr && flag != 0) {
        app->setFlag(flag);
    }
}

void playClip(ObjectWork& object, const char* name) {
    (void)object.playAnimation(name, 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
}

// Clears bit 0 alone and keeps the look point's other bits. Null is accepted because an object may
// have no look point.
void disableLookPoint(void* look) {
    if (look != nullptr) {
        static_cast<LookPoint*>(look)->flags &= static_cast<std::uint16_t>(~0x1u);
    }
}

}  // namespace

// Effects and sound are chosen from the hit count as it stood before the blow, then the damage is
// taken off, and only a count of 0 leads on to the break. An object already at 0 takes the break
// path even when damage is 0. A null object returns the default result.
BreakHit FieldMap::hitBreakObject(ObjectWork* object, std::uint16_t damage, const Vector3& hitPoint) {
    BreakHit out;
    if (object == nullptr) {
        return out;
    }
    ObjectWork::FieldBreak& state = object->m_fieldBreak;
    // The box draws its three numbers in a fixed order (a call's arguments
    // would take the compiler's).
    Vector3 jitter;
    Vector3 point = hitPoint + randomPointInBox(jitter, Vector3(-0.05f, -0.05f, -0.05f), Vector3(0.05f, 0.05f, 0.05f));
    out.hitEffect = kHitEffect;
    // Both effect ids are filled in for hits that do not break the object too, so out.broke has to
    // be read before breakEffect is used.
    out.breakEffect = state.breakValue == 5 || state.breakValue == 6 ? 0 : kBreakEffect;
    if (state.hits != 0) {
        if (damage != 0) {
            out.sound = state.hitSe != 0 ? state.hitSe : (state.breakValue != 5 ? kDefaultHitSe : 0);
            state.hitFlash = 0.2f;
        } else {
            out.sound = state.invalidSe != 0 ? state.invalidSe : (state.breakValue != 5 ? kDefaultInvalidSe : 0);
            out.hitEffect = kInvalidHitEffect;
        }
    }
    // The ray starts 2 above the hit, so a point slightly under the floor still finds it, and runs
    // far down. Without ground or an application, the effect is placed 0.5 above the point
    // instead.
    KX3App::RayHitResult ray{};
    const bool ground = app != nullptr && app->rayTest(&ray, nullptr, point + Vector3(0.0f, 2.0f, 0.0f),
                                                       point - Vector3(0.0f, 999.5f, 0.0f), 6146, 0);
    out.effectHeight = ground ? ray.point[1] : point.getY() + 0.5f;
    if (app != nullptr) {
        if (out.sound != 0) {
            (void)app->playSe(out.sound, 1.0f, &point);
        }
        app->vibratePreset(1);
    }
    // A count of 1000 or more is never reduced, so such an object reacts to hits but does not
    // break. Otherwise the count stops at 0: 30 hits less 12 damage leaves 18, while 45 damage
    // gives 0, where a plain 16-bit subtraction would wrap to 65521.
    if (damage != 0 && state.hits < 1000) {
        state.hits = damage >= state.hits ? 0 : static_cast<std::uint16_t>(state.hits - damage);
    }
    auto* look = static_cast<LookPoint*>(object->m_lookPoint);
    // Kind 128 starts the map script function named by its look point on every hit, harmless ones
    // included. This has to stay ahead of the return below, or hits that leave the object standing
    // would start nothing.
    if (look != nullptr && look->name[0] != '\0' && state.breakKind == 128) {
        frameworkLog(0, "startFunction[0] %s\n", look->name);
        (void)startScriptFunction(&m_scripts[kMapScript], &m_fieldThreads[0], look->name, false, false, true, true);
        state.hitCooldown = 0.5f;
        out.startedFunction = true;
    }
    if (state.hits != 0) {
        playClip(*object, damage != 0 ? "damage" : "invalid");
        return out;
    }
    out.broke = true;
    setFlag(app, state.brokenFlag);
    playClip(*object, "break");
    // breakValue 6 keeps its collision and is not marked broken here, although its scenario flag
    // has been set above.
    if (state.breakValue != 6) {
        object->setFlags(kBroken);
        object->disableCollision();
    }
    cameraMngr.shake(Zizuz::Math::Vector4(0.05f, 0.05f, 0.05f, 0.0f), 1.0f / 30.0f, 0.2f, 0.0f, 0.0f, 0, 0);
    if (look != nullptr) {
        // A kind 9998 object hides a treasure box whose look point it shares. restoreBreakObjects
        // turned that look point off, and the break turns it back on.
        if (state.breakKind == 9998) {
            // Kind 9999 never drops anything. For the rest dropRate is a percentage: the roll is 0
            // to 99, so a rate of 30 passes on 0 to 29, 0 never passes and 100 always does. The
            // roll comes last, so no random number is used up when a drop is ruled out already.
            look->flags |= 0x1u;
        } else if (state.breakKind != 9999 && state.dropCount != 0 && !flagSet(app, state.pickedFlag) &&
                   randomUint() % 100 < state.dropRate) {
            // Saved so that restoreBreakObjects can show the drop again on a later visit, until
            // pickedFlag is set.
            setFlag(app, state.dropFlag);
            state.dropsShown = 1;
            out.dropped = true;
        }
    }
    if (state.breakValue != 7) {
        const ObjectBase::Bounds& bounds = object->getBounds();
        // The middle of the bounds is scaled before the position is added, so the pieces start
        // from the body of a scaled object and not from its origin.
        const Vector3 centre = object->getPosition() +
                               Zizuz::Math::mulPerElem(bounds.m_min + bounds.m_size * 0.5f, object->getScale());
        const std::uint32_t pieces = randomIntRange(3, 5);
        for (std::uint32_t n = 0; n < pieces; ++n) {
            // The first piece is always a small one, and a fourth, when there is one, is small
            // half the time. The others are large.
            const bool small = n == 0 || (n == 3 && randomUint() % 2 == 0);
            addBreakPiece(centre, small ? 2 : 1, small ? 8.0f : 20.0f);
        }
        out.pieces = pieces;
    }
    return out;
}

// Puts breakable objects into the state their scenario flags record, without clips, effects or
// sounds. The treasure boxes must have their objects, positions and look points by now, because
// hidden boxes are matched through them.
void FieldMap::restoreBreakObjects() {
    for (ObjectWork* object : m_mapObjects) {
        if ((object->getFlags() & ObjectWork::kFlagBreakable) == 0) {
            continue;
        }
        ObjectWork::FieldBreak& state = object->m_fieldBreak;
        if (flagSet(app, state.brokenFlag)) {
            object->clearFlags(0x1u);
            object->setFlags(kBroken);
            object->hideAllNodes();
            object->disableCollision();
            frameworkLog(2, "reinitBreak %s %x\n", object->getName(), static_cast<unsigned>(state.brokenFlag));
        }
        // Once the drop has been picked up there is nothing left to show or to link, so this test
        // precedes both steps.
        if (flagSet(app, state.pickedFlag)) {
            continue;
        }
        if (flagSet(app, state.dropFlag)) {
            state.dropsShown = 1;
        }
        if (state.breakKind != 9998) {
            continue;
        }
        // The box belonging to a hiding object is found by position: less than 0.5 apart, compared
        // as 0.25 squared. The search does not stop at a match, so with several boxes in range the
        // last one is kept.
        for (std::uint32_t n = 0; n < m_objectLists[1].count(); ++n) {
            TreasureBoxRecord* record = getTreasureRecord(n);
            if (record->object == nullptr) {
                continue;
            }
            const Vector3 d = record->object->getPosition() - object->getPosition();
            if (Zizuz::Math::lengthSqr(d) >= 0.25f) {
                continue;
            }
            state.hiddenTreasure = record;
            object->m_lookPoint = record->object->m_lookPoint;
            // The box cannot be looked at while its cover stands. If the cover is already broken,
            // the look point is left as it is.
            if ((object->getFlags() & kBroken) == 0) {
                disableLookPoint(object->m_lookPoint);
            }
        }
    }
}

// Returns 1 when the box counts as opened, an empty one included, and 0 when no look point is
// targeted, no box matches it or the item could not be added.
std::int32_t FieldMap::openTreasureAtLookPoint(bool skipAnimation) {
    if (m_lookPointTarget >= m_lookPoints.count()) {
        return 0;
    }
    LookPoint* look = m_lookPoints[m_lookPointTarget];
    TreasureBoxRecord* record = nullptr;
    // The look point is tied to its box by object name, ignoring ASCII case, and the first match
    // ends the search.
    for (std::uint32_t n = 0; n < m_objectLists[1].count() && record == nullptr; ++n) {
        TreasureBoxRecord* candidate = getTreasureRecord(n);
        if (candidate->object != nullptr && candidate->object->getName() != nullptr &&
            Zizuz::compareFoldingAsciiCase(candidate->object->getName(), look->objName) == 0) {
            record = candidate;
        }
    }
    if (record == nullptr) {
        return 0;
    }
    ObjectWork& box = *record->object;
    if (!skipAnimation) {
        playClip(box, "open");
    }
    // The item the box's message names (the texts' item 9998); a box of the
    // endless dungeon gives the item its party can take.
    std::int32_t item = record->itemId;
    const Infinity* dungeon = app != nullptr ? app->getInfinity() : nullptr;
    // resolveBoxItem works on a 16-bit id in place, so an id outside that range skips it rather
    // than being cut to a different item.
    if (dungeon != nullptr && item >= 0 && item <= 0xFFFF) {
        auto resolved = static_cast<std::uint16_t>(item);
        dungeon->resolveBoxItem(resolved);
        item = resolved;
    }
    setLastTreasureItem(static_cast<std::uint16_t>(item));
    if (item == kEmptyBox) {
        setFlag(app, box.m_openedFlag);
        look->flags &= static_cast<std::uint16_t>(~0x1u);
        return 1;
    }
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // 9999 here means that no refused item was reported. On failure neither the opened flag nor
    // the look point is touched, so the box can be tried again.
    std::uint16_t refused = 9999;
    if (items == nullptr || items->addPartyItem(static_cast<std::uint16_t>(item), 1, false, true, &refused) == 0) {
        if (refused != 9999) {
            setLastTreasureItem(refused);
        }
        return 0;
    }
    setFlag(app, box.m_openedFlag);
    look->flags &= static_cast<std::uint16_t>(~0x1u);
    return 1;
}

void FieldMap::updateTreasureSearch() {
    noteStep("updateTreasureSearch");
    const CharWork* player = getPlayerChara();
    if (player == nullptr) {
        return;
    }
    static const char* const kSpecial[] = {"O_S00TRS02", "O_S00TRS03", "O_S00TRS09",
                                           "O_S00TRS10", "O_S00TRS08", "O_S00TRS05"};
    const bool duct = app != nullptr && (app->getStateFlags() & (1u << 28)) != 0;
    const float radius = duct ? 4.0f : 8.0f;
    // Special boxes have no flag number of their own in the record. They take 512, 513 and so on
    // in list order, so the counter must advance before any test that skips a found box. Otherwise
    // the numbers of later boxes would shift as earlier ones are found.
    std::uint16_t counter = 512;
    for (std::uint32_t n = 0; n < m_objectLists[1].count(); ++n) {
        const TreasureBoxRecord* record = getTreasureRecord(n);
        ObjectWork* box = record->object;
        if (box == nullptr) {
            continue;
        }
        bool special = false;
        for (const char* name : kSpecial) {
            special = special || (box->getAssetName() != nullptr && std::strstr(box->getAssetName(), name) != nullptr);
        }
        const std::uint16_t flag = counter;
        if (special) {
            ++counter;
        }
        if (box->m_foundFlag == 0) {
            continue;
        }
        // An ordinary box is finished once found. A special one is finished only when its numbered
        // flag is set.
        if (flagSet(app, box->m_foundFlag) && !special) {
            continue;
        }
        if (special && flagSet(app, flag)) {
            continue;
        }
        // The height limit applies on top of the full distance: a box 7 away and 2.9 up is about
        // 7.6 off, inside a radius of 8 but not 4. The line test runs only for boxes that pass
        // both.
        const Vector3 d = box->getPosition() - player->getPosition();
        if (std::fabs(d.getY()) >= 3.0f || Zizuz::Math::length(d) > radius ||
            !isLineClear(player->getPosition(), box->getPosition(), 1672)) {
            continue;
        }
        // A special box never seen nor opened has the party remark on it,
        // once: its own flag is set only when the remark played.
        if (special && !flagSet(app, box->m_openedFlag) && !flagSet(app, box->m_foundFlag) && playActiveVoice(6)) {
            setFlag(app, flag);
        }
        // Must follow the remark's test above, which asks whether the box was found before this
        // step.
        setFlag(app, box->m_foundFlag);
    }
}

// A maximum of 0 means a fixed count: 2 and 0 give 2. Otherwise the upper bound is passed one
// higher, so 2 and 4 call randomIntRange(2, 5).
std::uint32_t rewardCount(std::uint16_t minimum, std::uint16_t maximum) {
    if (maximum == minimum || maximum == 0) {
        return minimum;
    }
    return randomIntRange(minimum, static_cast<std::uint32_t>(maximum) + 1);
}

// Rolls each drop on its own, so one monster can give several items or none. The result is the sum
// of the counts that passed: drops of 2 and 1 return 3.
std::uint32_t FieldMap::giveRewardItems(const FieldMonsterReward& reward) {
    std::uint32_t given = 0;
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    for (const FieldMonsterReward::Drop& drop : reward.drops) {
        if (drop.item == 9999) {
            continue;
        }
        // The count is drawn before the chance, so a drop that fails its roll may still have used
        // a random number. A count of 0 skips the chance roll.
        const std::uint32_t count = rewardCount(drop.minimum, drop.maximum);
        if (count == 0 || randomUint() % 100 >= drop.chance) {
            continue;
        }
        if (items != nullptr) {
            (void)items->addPartyItem(drop.item, count);
        }
        given += count;
    }
    return given;
}
