/*
 * Runs the spawn records of one node instance: a call adds the time step to the record timers,
 * decides which records fire, and creates new nodes through the play work or child works through
 * its manager. Timers, fire counts and once-only marks are kept in the node's spawn states between
 * calls, while its frame bits, instance flags and kill mark serve as triggers. The result tells
 * whether some record may still fire. The play work's cleanup relies on the node's pending mark to
 * keep a dead node that still has spawns to make.
 */
#include "game/camera_effects/effect_spawn.h"

#include <cstring>

#include "framework/animation/dae_controller.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/camera_effects/kx3_effect_object.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

namespace {

// The highest number of records that get a spawn state; the node's spawns array must hold at least
// this many.
constexpr std::uint32_t kActiveRecordLimit = 16;

// The world matrix of a named node of a model; false when there is none.
bool modelNodeMatrix(FDaeController* model, const char* nodeName, Matrix4& out) {
    if (model == nullptr || nodeName[0] == '\0') {
        return false;
    }
    const Zizuz::PScene::PNode* found = model->findNode(nodeName);
    if (found == nullptr || found->getLocalToWorldMatrix() == nullptr) {
        return false;
    }
    out = found->getLocalToWorldMatrix()->getMatrix().toMatrix4();
    return true;
}

}  // namespace

float effectSpawnInterval(const EffectKey& record) {
    const float random = record.spawnIntervalRandom();
    // A negative random part counts as 0, so the range does not reach below the base interval: 0.5
    // with 0.2 gives 0.5 to 0.7.
    return randomFloatRange(record.spawnInterval(), record.spawnInterval() + (random > 0.0f ? random : 0.0f));
}

bool putParticle(EffectNodeWork& self, float dt) {
    if (self.node == nullptr || self.work == nullptr) {
        return false;
    }
    // A node runs its records while spawns are pending and it is not released. A kill mark lets it
    // through regardless, so that trigger 3 can still fire.
    if (!((self.spawnsPending != 0 && self.released == 0) || self.killMark != 0)) {
        return false;
    }
    EffectPlayWork& work = *self.work;
    const Zizuz::PArray<EffectKey>& records = self.node->keys[EffectNode::kSpawnKeys];
    bool pending = false;
    std::uint32_t active = 0;
    for (std::uint32_t i = 0; i < records.count(); ++i) {
        const EffectKey& record = records[i];
        const std::uint8_t fires = record.spawnFires();
        // A limit of 0 is off and 255 means endless, which is skipped too when it has no interval.
        // Skipped records take no spawn state, so this test must give the same answer on each
        // call, or states would shift to other records.
        if (fires == 0 || (fires == 255 && record.spawnInterval() == 0.0f)) {
            continue;
        }
        if (active == kActiveRecordLimit) {
            frameworkLog(1, "エフェクトスレッドワークが足りません: %s", self.effect != nullptr ? self.effect->name : "");
            break;
        }
        EffectSpawnState& spawn = self.spawns[active++];
        spawn.timer += dt;
        bool fire = false;
        if (record.spawnIndex() >= 0 && (fires == 255 || spawn.count < fires)) {
            const bool lifeOver = self.lifeFraction >= 1.0f;
            switch (record.spawnTrigger()) {
                case 0:
                    // The first fire comes when the age reaches the start, without waiting for the
                    // interval. Later the timer restarts at 0 and drops the overshoot: an interval
                    // of 0.1 at steps of 0.04 fires every 0.12.
                    if (self.age >= record.spawnStart()) {
                        if (spawn.firedOnce == 0) {
                            spawn.firedOnce = 1;
                            spawn.timer = 0.0f;
                            fire = true;
                        } else if (spawn.timer >= spawn.interval) {
                            spawn.timer = 0.0f;
                            spawn.interval = effectSpawnInterval(record);
                            fire = true;
                        }
                    }
                    break;
                case 1:
                    fire = (self.frameBits & EffectNodeWork::kLanded) != 0;
                    // Setting the count to the limit stops the record from keeping a dead node
                    // pending; a landing in this same frame still fires.
                    if (lifeOver) {
                        spawn.count = fires;
                    }
                    break;
                case 2:
                case 3:
                    if (spawn.firedOnce == 0 && (lifeOver || (record.spawnTrigger() == 3 && self.killMark != 0))) {
                        spawn.firedOnce = 1;
                        fire = true;
                    }
                    break;
                case 4:
                case 5: {
                    const std::uint32_t bit = record.spawnTrigger() == 4 ? 0x1u : 0x2u;
                    if (lifeOver) {
                        spawn.count = fires;
                    } else if ((self.instanceFlags & bit) != 0) {
                        // The bit is used up here, so once raised it fires only the first record
                        // in table order that waits for it.
                        self.instanceFlags &= ~bit;
                        fire = true;
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (fire) {
            bool targetsEnded = false;
            // The extra byte ends a name that fills all 16 characters.
            char nodeName[17] = {};
            std::memcpy(nodeName, record.spawnNodeName(), 16);
            for (std::uint32_t k = 0; k < record.spawnPerFire(); ++k) {
                Vector3 at = self.worldPosition;
                Matrix4 placed;
                const Matrix4* placement = nullptr;
                ObjectBase* target = self.subject;
                std::uint32_t extraFlags = 0;
                const std::int32_t number = spawn.count + static_cast<std::int32_t>(k);
                switch (record.spawnPlacement()) {
                    case 3:
                        placement = modelNodeMatrix(self.subject != nullptr ? self.subject->getModel() : nullptr,
                                                    nodeName, placed)
                                        ? &placed
                                        : nullptr;
                        break;
                    case 2:
                        placement = modelNodeMatrix(self.model != nullptr ? self.model->getModel() : nullptr,
                                                    nodeName, placed)
                                        ? &placed
                                        : nullptr;
                        if (placement != nullptr) {
                            at = placement->getTranslation();
                        } else if (nodeName[0] != '\0') {
                            frameworkLog(1, "putParticle:: node %s is not found.\n", nodeName);
                        }
                        break;
                    case 1: {
                        target = nullptr;
                        if (work.queryHook != nullptr) {
                            // 254 is a limit and a marker at once: the hook is asked with kind 7,
                            // and its refusal ends the record. A refusal of kind 6 is ignored.
                            const std::int32_t kind = fires == 254 ? 7 : 6;
                            if (!work.queryHook(kind, &work, &self, &record, number, &target) && kind == 7) {
                                targetsEnded = true;
                            }
                        }
                        if (target != nullptr) {
                            at = target->getPosition();
                            placement = modelNodeMatrix(target->getModel(), nodeName, placed) ? &placed : nullptr;
                        }
                        break;
                    }
                    default:
                        break;
                }
                const bool contactOption = self.node->extentBlock != nullptr &&
                                           (self.node->extentBlock->rest[0] & 0x1) != 0;
                if (contactOption && record.spawnTrigger() >= 4 && self.contactFlag != 0) {
                    at = self.contactPoint;
                    self.worldRotation = self.contactRotation;
                    (void)eulerToMatrix4(self.rotationMatrix, self.contactRotation.getX(),
                                         self.contactRotation.getY(), self.contactRotation.getZ());
                    extraFlags = 0x18000;
                }
                if (record.spawnWhat() == 0) {
                    (void)work.createNode(record.spawnIndex(), &at, nullptr, &self, number, target, 0, extraFlags,
                                          placement);
                } else if (record.spawnWhat() == 1) {
                    work.manager->spawnChild(work, record.spawnIndex(), at, placement, target,
                                             record.spawnPlacement() == 2 ? 3u : 0u);
                }
            }
            // The byte wraps only for an endless record, whose count is not held against a limit;
            // a limited one reaches 255 at most.
            spawn.count = static_cast<std::uint8_t>(spawn.count + 1);
            if (targetsEnded) {
                // 255 lies above the limit of 254, so the record neither fires again nor stays
                // pending.
                spawn.count = 255;
            }
        }
        // An endless record would hold a dead node for ever, so it is pending only while the node
        // lives.
        if (fires == 255) {
            pending = pending || self.isAlive();
        } else if (spawn.count < fires) {
            pending = true;
        }
    }
    return pending;
}
