/*
 * Keeps sets of cloned field characters that either trail a source as frozen poses or stand beside
 * it as battle characters. A set is registered and filled on creation, and its clones, timings and
 * life counters are the state each update works on. Afterimages need setAfterimageOn after
 * creation, since the interval starts below zero and no snapshot is taken until it is set.
 * Snapshots then reuse the clones in a ring, while the update fades them and moves them towards
 * the source. Clones with a battle character are given back through the battle.
 */
#include "game/battle/battle_afterimage.h"

#include <cmath>
#include <cstdio>

#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/text_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/script/kx3_script.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr std::uint32_t kCloneWork = 0x80000;
constexpr std::uint32_t kCloneFlags2 = 0x2;
constexpr std::uint32_t kHiddenFlag = 0x40;
constexpr std::uint32_t kShownCloneFlags = 0x820;
constexpr std::uint32_t kAlternateForm = 0x4000;
const Vector3 kParked(10000.0f, 0.0f, 0.0f);
const Vector3 kPutAway(0.0f, 0.0f, 20.0f);
const Vector3 kNowhere(10000.0f, 10000.0f, 10000.0f);

// The battle's own figures have no clones.
bool refusesClones(std::uint16_t id) { return (id >= 2800 && id <= 3299) || id >= 61440; }

// A clone or source the field has let go of (its characters released with
// the map) is no longer touched.
bool onField(const FieldMap* field, const CharWork* character) {
    if (field == nullptr || character == nullptr) {
        return false;
    }
    for (std::uint32_t n = 0; n < field->getCharacterCount(); ++n) {
        if (field->getCharacter(n) == character) {
            return true;
        }
    }
    return false;
}

BattleProc* battleOf(FieldMap* field) { return field != nullptr ? asBattleProc(field->getBattleProc()) : nullptr; }

// The clone's battle character, set up as the source's.
void makeBattleClone(FieldMap* field, CharWork* clone, BattleCharWork* source) {
    BattleProc* battle = battleOf(field);
    auto* work = new BattleCharWork(battle);
    work->chara = clone;
    // The link must run both ways: releaseClone finds the battle character through the field
    // character, and from it the battle that has to release it.
    clone->m_battleWork = work;
    work->createdByBattle = BattleCharWork::kFieldModel;
    work->workFlags |= kCloneWork;
    if (work->aiWork != nullptr) {
        work->aiWork->summoner = source;
    }
    work->stateFlags |= source->statusRow.flags;
    work->baseScale = source->baseScale;
    // If the setup from the row fails, the row is copied directly, so the clone still carries the
    // source's status row.
    if (!work->setupFromRow(source->statusRow, source->getStatus().level, source->baseScale)) {
        work->statusRow = source->statusRow;
    }
    // The clone starts with the source's target point, current target and target list, provided
    // both have an action work.
    if (work->magicWork != nullptr && source->magicWork != nullptr) {
        work->magicWork->targetPoint = source->magicWork->targetPoint;
        work->magicWork->currentTarget = source->magicWork->currentTarget;
        (void)work->magicWork->targets.copyFrom(source->magicWork->targets);
    }
    clone->setFlags2(kCloneFlags2);
    (void)clone->playAni("AniBtlInit");
}

}  // namespace

AfterimageSet* AfterimageMgr::findSet(const CharWork* source) const {
    for (std::uint32_t n = 0; n < setCount; ++n) {
        if (sets[n]->source == source) {
            return sets[n];
        }
    }
    return nullptr;
}

CharWork* AfterimageMgr::findBySourceId(std::int32_t id) const {
    // Negative ids must be turned away before the cast below, since -1 would become 65535 and
    // could match a real id.
    if (id < 0) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < setCount; ++n) {
        if (sets[n]->source != nullptr && sets[n]->source->getId() == static_cast<std::uint16_t>(id)) {
            return sets[n]->source;
        }
    }
    return nullptr;
}

// An id counts as used while a registered set holds a clone with it. The fifteen ids cover three
// full sets of five dummies or five sets of three afterimages; after that the result is kNoId.
std::uint16_t AfterimageMgr::freeCloneId() const {
    for (std::uint16_t id = kFirstCloneId; id <= kLastCloneId; ++id) {
        bool used = false;
        for (std::uint32_t n = 0; n < setCount; ++n) {
            for (const CharWork* clone : sets[n]->clones) {
                used = used || (clone != nullptr && clone->getId() == id);
            }
        }
        if (!used) {
            return id;
        }
    }
    return CharWork::kNoId;
}

void AfterimageMgr::create(CharWork* source, std::int32_t count, std::uint8_t mode) {
    // The refused range 2800 to 3299 contains the clone ids 2950 to 2964, so a clone cannot become
    // the source of a further set.
    if (source == nullptr || field == nullptr || refusesClones(source->getId()) || findSet(source) != nullptr) {
        return;
    }
    if (setCount == kMaxSets) {
        return;
    }
    auto* set = new AfterimageSet();
    // The set is registered before it is built because freeCloneId looks through registered sets
    // only. Otherwise each clone of this set would be offered the same id.
    sets[setCount++] = set;
    if (!build(*set, source, count, mode)) {
        releaseSet(*set);
        sets[--setCount] = nullptr;
        delete set;
    }
}

bool AfterimageMgr::build(AfterimageSet& set, CharWork* source, std::int32_t count, std::uint8_t mode) {
    // For afterimages a count of 5 becomes 3, while for dummies 5 is kept; 0 or a negative count
    // gives the most for the mode.
    const std::int32_t most = static_cast<std::int32_t>(mode == 1 ? kMaxAfterimages : kMaxDummies);
    if (count <= 0 || count > most) {
        count = most;
    }
    set.sourceModel = source->getModelName();
    set.afterimageMode = mode;
    set.source = source;
    // A source with a base id passes that one on; one without (below 0) lends its own id.
    const std::int32_t statusId = source->getBaseId() >= 0 ? source->getBaseId() : source->getId();
    const KX3Script* script = source->getAniScript();
    char name[CharWork::kDisplayNameLength + 1] = {};
    for (std::int32_t n = 0; n < count; ++n) {
        const std::uint16_t id = freeCloneId();
        if (id == CharWork::kNoId) {
            return false;
        }
        CharWork* clone = field->createChara(set.sourceModel, nullptr, id, kParked, Vector3(0.0f, 0.0f, 0.0f),
                                             source->getScale(), source->getCollisionRadius(), source->getHeight(), 1,
                                             1, 3, 8, true, 0, false);
        if (clone == nullptr) {
            return false;
        }
        // The clone is stored and counted at once, so freeCloneId sees its id as taken and a
        // failure on a later clone still lets create release this one.
        set.clones[n] = clone;
        set.count = n + 1;
        clone->setBaseId(statusId);
        clone->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
        if (script != nullptr && script->m_name[0] != '\0') {
            (void)clone->loadAniScript(script->m_name, false, false);
        }
        std::snprintf(name, sizeof name, mode == 1 ? "Aft [%s]" : "Dmy [%s]", source->getDisplayName());
        clone->setDisplayName(name);
        // Afterimages wait inactive until setAfterimageOn activates them; dummies stay active from
        // the start.
        if (mode == 1) {
            clone->deactivate(false);
        }
        if (source->m_battleWork != nullptr) {
            makeBattleClone(field, clone, source->m_battleWork);
        }
    }
    return true;
}

void AfterimageMgr::setAfterimageOn(CharWork* source, float interval, float life, float fadeTime, float alpha,
                                    float driftTime) {
    if (source == nullptr || refusesClones(source->getId())) {
        return;
    }
    AfterimageSet* set = findSet(source);
    if (set == nullptr) {
        frameworkLog(1, "Error::set_afterimage_on() need set_afterimage_create()\n");
        return;
    }
    set->fadeTime = fadeTime;
    set->driftTime = driftTime;
    set->interval = interval;
    set->cloneLife = life;
    set->alpha = alpha;
    // The mode has to be set again here, because setAfterimageOff leaves it at 0. With the time
    // since the last snapshot at 0, the first pose is taken once more than a full interval has
    // passed.
    set->afterimageMode = 1;
    set->sinceSnapshot = 0.0f;
    for (std::int32_t n = 0; n < set->count; ++n) {
        if (CharWork* clone = set->clones[n]) {
            clone->activate(false);
            clone->setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
        }
    }
}

void AfterimageMgr::setAfterimageOff(const CharWork* source) {
    for (std::uint32_t s = 0; s < setCount; ++s) {
        AfterimageSet* set = sets[s];
        if (source != nullptr && set->source != source) {
            continue;
        }
        // The set and its clones are kept, so setAfterimageOn can start them again without a new
        // creation. Mode 0 sends updateSet down its other branch, which ends snapshots, fading and
        // drift together.
        set->interval = set->cloneLife = set->sinceSnapshot = -1.0f;
        set->fadeTime = set->driftTime = 0.0f;
        set->afterimageMode = 0;
        for (std::int32_t n = 0; n < set->count; ++n) {
            if (CharWork* clone = set->clones[n]) {
                clone->deactivate(false);
            }
        }
    }
}

// The mode and the clones stay as they are. A negative interval makes updateSet return before its
// clone loop, so the life counters and the drift stand still as well.
void AfterimageMgr::stopSnapshots(const CharWork* source) {
    for (std::uint32_t n = 0; n < setCount; ++n) {
        if (source == nullptr || sets[n]->source == source) {
            sets[n]->interval = sets[n]->sinceSnapshot = -1.0f;
        }
    }
}

void AfterimageMgr::bindClip(const CharWork* source, const char* clip, const char* argument) {
    AfterimageSet* set = findSet(source);
    if (set == nullptr || clip == nullptr) {
        return;
    }
    // The set's own record holds at most 31 characters of the name, while the clones are given the
    // full string.
    std::snprintf(set->clip, sizeof set->clip, "%s", clip);
    for (std::int32_t n = 0; n < set->count; ++n) {
        if (CharWork* clone = set->clones[n]) {
            clone->add_chr_animeclip(clip, argument, nullptr, 0, 0, 0);
        }
    }
}

void AfterimageMgr::releaseClone(CharWork* clone) {
    // This test comes first because it only compares pointers: a clone the field has already
    // released must not be read, not even for its battle character.
    if (!onField(field, clone)) {
        return;
    }
    if (BattleCharWork* work = clone->m_battleWork) {
        if (BattleProc* battle = work->battle) {
            battle->releaseChar(work);
        } else {
            delete work;
        }
        return;
    }
    if (field != nullptr) {
        field->releaseCharacter(clone);
    }
}

void AfterimageMgr::releaseSet(AfterimageSet& set) {
    // The slots are taken by reference so that each is nulled after its release, which frees the
    // id for freeCloneId. All five are visited whatever the count; empty ones are turned away by
    // onField.
    for (CharWork*& clone : set.clones) {
        releaseClone(clone);
        clone = nullptr;
    }
    set.count = 0;
}

void AfterimageMgr::release(const CharWork* source) {
    if (source == nullptr) {
        for (std::uint32_t n = 0; n < setCount; ++n) {
            releaseSet(*sets[n]);
            delete sets[n];
            sets[n] = nullptr;
        }
        setCount = 0;
        return;
    }
    for (std::uint32_t n = 0; n < setCount; ++n) {
        if (sets[n]->source == source) {
            releaseSet(*sets[n]);
            delete sets[n];
            // The last set takes its place.
            sets[n] = sets[setCount - 1];
            // Releasing the first of three sets leaves the third in its place, so the order is not
            // kept. If the released set was itself the last, its old pointer was copied onto
            // itself and is cleared here.
            sets[--setCount] = nullptr;
            return;
        }
    }
}

void AfterimageMgr::takeSnapshot(AfterimageSet& set) {
    CharWork* clone = set.clones[set.nextClone];
    const FDaeController* model = set.source->getModel();
    const FAnimationController* animation = model != nullptr ? model->getAnimationController() : nullptr;
    const char* clip = set.source->getPlayingClipName(0);
    const float time = set.source->getCurrentTime(0, nullptr);
    const bool oneShot = animation != nullptr && animation->getIsOneShot(0);
    // A frozen pose: the clip from and to the source's time.
    if (clone == nullptr || clip == nullptr || clip[0] == '\0' ||
        !clone->playAnimation(clip, 0.0f, oneShot ? 0 : 1, 1, time, time, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0)) {
        // One failed pose puts the whole set at rest, a source without a playing clip included.
        // That changes the mode, which updateSet checks again after this call.
        setAfterimageOff(set.source);
        return;
    }
    clone->setPosition(set.source->getPosition());
    clone->setRotation(set.source->getRotation());
    clone->setColor(Vector4(1.0f, 1.0f, 1.0f, set.alpha), 0.0f, 0);
    const BattleCharWork* work = clone->m_battleWork;
    // The zero time steps bring model, springs and scripts to the new place and pose without
    // letting time pass. A clone whose battle character carries kAlternateForm skips them.
    if (work == nullptr || (work->stateFlags & kAlternateForm) == 0) {
        clone->refreshModelMatrix();
        clone->resetSpringJoints();
        clone->updateScriptThreads(0.0f);
        clone->update(0.0f, 0);
    }
    // A life of 0 is stored as 0.001. With a step of 1/60 second it falls below zero in the same
    // update, so the fade starts right away.
    set.life[set.nextClone] = set.cloneLife == 0.0f ? 0.001f : set.cloneLife;
    // With three clones the order is 0, 1, 2, 0, so the oldest pose is replaced first. The
    // division relies on updateSet having returned for a count of 0.
    set.nextClone = static_cast<std::uint8_t>((set.nextClone + 1) % set.count);
}

void AfterimageMgr::updateSet(AfterimageSet& set, float dt) {
    if (set.afterimageMode == 0) {
        if (set.source == nullptr || set.source->m_battleWork == nullptr) {
            return;
        }
        // The loop may stop at the first empty slot because build fills the slots from the front
        // without gaps.
        for (std::int32_t n = 0; n < set.count && set.clones[n] != nullptr; ++n) {
            if (BattleCharWork* work = set.clones[n]->m_battleWork) {
                work->update(dt);
            }
        }
        return;
    }
    if (set.interval < 0.0f || set.count == 0) {
        return;
    }
    set.sinceSnapshot += dt;
    // The excess over the interval is dropped: with an interval of 0.1 and steps of 0.06 the time
    // reaches 0.12 on the second step, a pose is taken and counting resumes from 0, not 0.02.
    if (set.sinceSnapshot > set.interval) {
        set.sinceSnapshot = 0.0f;
        takeSnapshot(set);
        if (set.afterimageMode == 0) {
            return;
        }
    }
    const Vector3 towards = set.source != nullptr ? set.source->getPosition() : kNowhere;
    for (std::int32_t n = 0; n < set.count; ++n) {
        CharWork* clone = set.clones[n];
        if (clone == nullptr) {
            continue;
        }
        if (clone->hasFlags(CharWork::kFlagInactive)) {
            clone->setPosition(kPutAway);
            continue;
        }
        set.life[n] -= dt;
        if (set.life[n] < 0.0f) {
            clone->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), set.fadeTime, 0);
        }
        // The current alpha decides, not the life, so a clone keeps following while it fades and
        // stays put once it is fully transparent.
        if (clone->getColor().current.getW() > 0.0f) {
            clone->clearFlags(kHiddenFlag, true);
            clone->setFlags(kShownCloneFlags, true);
            const Vector3 to = towards - clone->getPosition();
            const float distance = std::sqrt(to.getX() * to.getX() + to.getY() * to.getY() + to.getZ() * to.getZ());
            // The speed is worked out anew from the remaining distance in each update, so the
            // approach slows down: 6 units with a drift time of 2 give 3 per second, 3 units give
            // 1.5. Without a drift time the whole gap is to be covered in this step.
            const float speed = set.driftTime > 0.0f ? distance / set.driftTime : distance / dt;
            clone->moveTo(towards, speed, 0, CharWork::kMoveIgnoreHeight | CharWork::kMoveNoWait, 0.0f, 0.0f, 0, 0.0f);
            clone->updateMove(dt);
        }
    }
}

void AfterimageMgr::update(float dt) {
    for (std::uint32_t n = 0; n < setCount;) {
        // A set whose source the field released goes with its clones.
        if (!onField(field, sets[n]->source)) {
            release(sets[n]->source);
            // The index is not advanced, because release has moved the last set into this slot and
            // it still needs its own check.
            continue;
        }
        updateSet(*sets[n], dt);
        ++n;
    }
}

void afterimageCreate(AfterimageMgr* manager, const CharWork* character, std::int32_t count) {
    set_afterimage_create(manager, const_cast<CharWork*>(character), count);
}

void afterimageAddAnimeClip(AfterimageMgr* manager, const CharWork* character, const char* clipSet,
                            const char* secondName) {
    if (manager != nullptr) {
        manager->bindClip(character, clipSet, secondName != nullptr && secondName[0] != '\0' ? secondName : nullptr);
    }
}

// A null owner puts every set at rest; the sets and clones themselves are not released.
void afterimageReset(AfterimageMgr* manager, const CharWork* owner) {
    if (manager != nullptr) {
        manager->setAfterimageOff(owner);
    }
}
