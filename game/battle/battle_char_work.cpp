/*
 * Sets up a fighter's record with the helper works it owns, takes it apart again, and answers the
 * small questions about its model, targets and crafts. The constructor makes the magic, AI and
 * hair works, and release deletes them and parts the record from its model. Queries about the
 * model allow for a null chara, but those about targets and AI actions go straight through
 * magicWork and aiWork, so they must not be called after release. The craft lists are kept
 * separately and only combined when usableCraftPairs builds the list of what may be used.
 */
#include "game/battle/battle_char_work.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_magic.h"
#include "framework/core/text_helpers.h"
#include "game/battle/battle_proc.h"
#include "game/field/field_map.h"
#include "game/field/char_work.h"
#include "game/script/kx3_script.h"

std::int16_t BattleReactionRow::id() const {
    std::int16_t v;
    // Copied bytewise because the row is a plain byte array, which need not be aligned for a wider
    // read.
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

std::int32_t BattleReactionRow::kindWord() const {
    std::int32_t v;
    std::memcpy(&v, bytes + 56, sizeof v);
    return v;
}

BattleCharWork::BattleCharWork(BattleProc* battle) : battle(battle) {
    statusRow.chrId = 0xFFFF;
    tint.set(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
    magicWork = new BattleMagic(this);
    aiWork = new BattleAiWork(this);
    hairReset = new BattleHairReset(this);
    savedAnim.reset();
    savedAnim2.reset();
    iconMarks.lookUp(battle != nullptr ? battle->battleTable : nullptr);
}

BattleCharWork::~BattleCharWork() {
    release();
    // The release leaves the targeted actions alone, so a fighter that is only released still
    // holds them until it is destroyed.
    clearTargetedActions();
}

void BattleCharWork::release() {
    if (chara != nullptr) {
        (void)chara->callAniFunction("AniBtlRelease", 0);
    }
    // Each pointer is set to null after its delete, which lets the destructor run the release
    // again on a fighter already let go.
    delete scriptObject;
    scriptObject = nullptr;
    delete aiWork;
    aiWork = nullptr;
    delete magicWork;
    magicWork = nullptr;
    delete hairReset;
    hairReset = nullptr;
    // Only the follower is owned. The fighter this one follows is merely forgotten, since deleting
    // it here would destroy another record.
    followOwner = nullptr;
    delete follower;
    follower = nullptr;
    delete scriptList;
    scriptList = nullptr;
    (void)effectList.reset();
    CharWork* model = chara;
    if (model == nullptr) {
        return;
    }
    // The link is cut on both sides before the model is let go, so a model that lives on does not
    // point back to this record.
    chara = nullptr;
    model->m_battleWork = nullptr;
    // A part's model is its own: the field never listed it.
    if (createdByBattle == kOwnModel) {
        model->release();
        delete model;
        return;
    }
    // A bank model stays in use after the battle, so its effects and any held clip must be ended
    // here.
    model->stopAllEffects();
    model->setClipHold(false);
    model->m_bankInUse = 0;
    if (createdByBattle == kFieldModel) {
        frameworkLog(2, "戦闘キャラの破棄(%d:%s) \r\n", model->getId(), model->getName());
        if (battle != nullptr && battle->fieldMap != nullptr) {
            battle->fieldMap->releaseCharacter(model);
        }
    }
}

std::uint16_t BattleCharWork::getModelId() const { return chara != nullptr ? chara->getId() : kNoCharacter; }

std::uint16_t BattleCharWork::getCharId() const { return aliasCharId != kNoCharacter ? aliasCharId : getModelId(); }

// Without a field character this is false, although getPosition then reports x 10000.
bool BattleCharWork::isParked() const { return chara != nullptr && chara->getPosition().getX() >= 9999.0f; }

Zizuz::Math::Vector3 BattleCharWork::getPosition() const {
    return chara != nullptr ? chara->getPosition() : Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f);
}

void BattleCharWork::setOwner(std::int16_t owner, const char* suffix) {
    ownerId = owner;
    // Printing through "%s" copies a percent sign in the suffix literally, and the size cuts the
    // text to fit with its terminator.
    std::snprintf(formSuffix, sizeof formSuffix, "%s", suffix != nullptr ? suffix : "");
}

BattleCharWork* BattleCharWork::getTargetChar(std::int32_t index) const {
    if (index < 0) {
        return magicWork->currentTarget;
    }
    const BattleCharList& targets = magicWork->targets;
    return static_cast<std::uint32_t>(index) < targets.count() ? targets[static_cast<std::uint32_t>(index)] : nullptr;
}

CharWork* BattleCharWork::getTargetChara(std::int32_t index) const {
    const BattleCharWork* target = getTargetChar(index);
    return target != nullptr ? target->chara : nullptr;
}

std::uint32_t BattleCharWork::getTargetCount() const { return magicWork->targets.count(); }

std::uint16_t BattleCharWork::getCurrentAiActionId() const { return aiWork->preparedActionId(); }

void BattleCharWork::clearSecondTargets() {
    magicWork->secondTargets.clear();
    magicWork->secondTargetMark = 0;
}

const StatusData& BattleCharWork::getCharData(bool noRedirect) const {
    return noRedirect ? statusRow : getOwnerEntry()->statusRow;
}

void BattleCharWork::setStateFlags(std::uint32_t bits) {
    stateFlags |= bits;
    // The test looks at the bits passed in, not at those already set. Under condition 0xc0 the
    // flag is still recorded but the clip is left alone.
    if ((bits & kAnimationHeld) != 0 && chara != nullptr && (magicWork->getConditionFlags(false) & 0xc0) == 0) {
        chara->setClipHold(true);
    }
}

void BattleCharWork::clearStateFlags(std::uint32_t bits) {
    stateFlags &= ~bits;
    if ((bits & kAnimationHeld) != 0 && chara != nullptr && (magicWork->getConditionFlags(false) & 0xc0) == 0) {
        chara->setClipHold(false);
    }
}

bool BattleCharWork::playAni(const char* name) { return chara != nullptr && chara->callAniFunction(name, 0); }

namespace {

bool holds(const Zizuz::PArray<std::uint16_t>& ids, std::uint16_t id) {
    for (std::uint16_t held : ids) {
        if (held == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

void BattleCharWork::setCraftIds(const std::uint16_t* ids, std::uint32_t count, std::uint16_t sCraft) {
    (void)craftIds.reset();
    // The list was emptied first, so null ids leave it empty, and ids must not point into craftIds
    // itself. Of 200 ids the first 128 are kept; repeats stay in until usableCraftPairs drops
    // them.
    for (std::uint32_t n = 0; ids != nullptr && n < count && n < kCraftCapacity; ++n) {
        if (craftIds.pushBack(ids[n]) != Zizuz::ZE_RESULT_NO_ERROR) {
            break;
        }
    }
    sBreakCraftId = sCraft;
}

bool BattleCharWork::addExtraCraft(std::uint16_t id) {
    if (holds(extraCraftIds, id) || extraCraftIds.count() >= kCraftCapacity) {
        return false;
    }
    return extraCraftIds.pushBack(id) == Zizuz::ZE_RESULT_NO_ERROR;
}

void BattleCharWork::sealCraft(std::uint16_t id) {
    if (id != kNoMagic) {
        if (!holds(sealedCraftIds, id) && sealedCraftIds.count() < kCraftCapacity) {
            (void)sealedCraftIds.pushBack(id);
        }
        return;
    }
    // The pairs are gathered into a list of their own, so sealing while walking them does not
    // disturb the loop.
    Zizuz::PArray<CraftPair> usable;
    for (const CraftPair& pair : usableCraftPairs(usable)) {
        // Passing 0xFFFF on would mean "seal everything" again and recurse without end.
        if (pair.actionId != kNoMagic) {
            sealCraft(pair.actionId);
        }
    }
}

void BattleCharWork::unsealCraft(std::uint16_t id) {
    const std::uint32_t n = sealedCraftIds.count();
    for (std::uint32_t k = 0; k < n; ++k) {
        if (sealedCraftIds[k] == id) {
            // Order is given up for a single copy: removing 5 from 5, 7, 9 leaves 9, 7. One match
            // is enough, as sealCraft adds no id twice.
            sealedCraftIds[k] = sealedCraftIds[n - 1];
            if (n == 1) {
                (void)sealedCraftIds.reset();
            } else {
                sealedCraftIds.adopt(sealedCraftIds.begin(), n - 1);
            }
            return;
        }
    }
}

void BattleCharWork::removeCraftBlocked(std::uint16_t id) {
    const std::uint32_t n = craftBlockedIds.count();
    for (std::uint32_t k = 0; k < n; ++k) {
        if (craftBlockedIds[k] != id) {
            continue;
        }
        if (n == 1) {
            (void)craftBlockedIds.reset();
            return;
        }
        // Moving the later entries down keeps their order: removing 5 from 5, 7, 9 leaves 7, 9.
        for (std::uint32_t m = k; m + 1 < n; ++m) {
            craftBlockedIds[m] = craftBlockedIds[m + 1];
        }
        craftBlockedIds.adopt(craftBlockedIds.begin(), n - 1);
        return;
    }
}

bool BattleCharWork::isCraftBlocked(std::uint16_t id) const { return holds(craftBlockedIds, id); }
bool BattleCharWork::hasSCraftText(std::uint16_t id) const { return holds(sCraftTextIds, id); }
bool BattleCharWork::isScriptCraft(std::uint16_t id) const { return holds(scriptCraftIds, id); }

Zizuz::PArray<BattleCharWork::CraftPair>& BattleCharWork::usableCraftPairs(Zizuz::PArray<CraftPair>& out) const {
    (void)out.reset();
    const std::uint16_t shown = getCharId();
    const auto listed = [&out](std::uint16_t id) {
        for (const CraftPair& pair : out) {
            if (pair.actionId == id) {
                return true;
            }
        }
        return false;
    };
    for (const std::uint16_t id : craftIds) {
        if (!listed(id) && !holds(sealedCraftIds, id)) {
            (void)out.pushBack({shown, id});
        }
    }
    // Extras skip the seal test. With crafts 10, 11, 10, sealed 11 and extras 10, 12, 11, the
    // result is 10, 12, 11: the sealed 11 comes back as an extra.
    for (const std::uint16_t id : extraCraftIds) {
        if (!listed(id)) {
            (void)out.pushBack({shown, id});
        }
    }
    return out;
}
