// What the condition rules ask of a fighter's model and HUD: an effect at
// one of its nodes, its HP shown again on both meters, and the effect
// scale its size gives.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class BattleCharWork;
class EffectPlayWork;

// The battle effect of the id at the fighter's node ("NODE_CENTER",
// "NODE_HEAD", or none: its position) scaled as given; null without a
// model, an application or the effect.
EffectPlayWork* playConditionEffect(BattleCharWork* fighter, std::uint32_t id, const char* node,
                                    std::uint32_t flags,
                                    const Zizuz::Math::Vector3& scale = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f));
// Twice the model's effect radius on every axis.
Zizuz::Math::Vector3 conditionEffectScale(const BattleCharWork* fighter);
// Up to three slots of the kind that are not pending end and leave the
// fighter's icon marks; a locked one only hides.
void endConditionSlots(BattleCharWork* fighter, std::uint32_t kind, bool secondList);
// HP held to the maximum again, shown on the status window and the mini meter.
void refreshHpMeters(BattleCharWork* fighter);
