#include "game/battle/hud/battle_view.h"

#include <cmath>

#include "game/battle/battle_char_work.h"

bool BattleView::addLookTarget(BattleCharWork* character, float weight) {
    if (character == nullptr || lookCount >= kLookCapacity) {
        return false;
    }
    lookTargets[lookCount++] = {character, weight};
    return true;
}

void BattleView::computeZoomLimits(float& nearest, float& farthest) const {
    // The spread of the look targets around their weighted centre.
    Zizuz::Math::Vector3 centre(0.0f, 0.0f, 0.0f);
    float total = 0.0f;
    for (std::uint32_t n = 0; n < lookCount; ++n) {
        const Zizuz::Math::Vector3 at = lookTargets[n].character->getPosition();
        centre = centre + at * lookTargets[n].weight;
        total += lookTargets[n].weight;
    }
    if (total > 0.0f) {
        centre = centre * (1.0f / total);
    }
    float spread = 0.0f;
    for (std::uint32_t n = 0; n < lookCount; ++n) {
        const Zizuz::Math::Vector3 d = lookTargets[n].character->getPosition() - centre;
        spread = std::fmax(spread, std::sqrt(d.getX() * d.getX() + d.getZ() * d.getZ()));
    }
    nearest = std::fmin(limit, 4.0f + spread);
    farthest = std::fmin(limit, 8.0f + 2.0f * spread);
}

void BattleView::update(float dt) {
    for (Movement& movement : movements) {
        if (movement.elapsed < movement.duration) {
            movement.elapsed = std::fmin(movement.duration, movement.elapsed + dt);
        }
    }
}

bool BattleView::isMoving() const {
    for (const Movement& movement : movements) {
        if (movement.duration > movement.elapsed) {
            return true;
        }
    }
    return false;
}

void BattleView::reset() {
    savedMode = mode;
    mode = 0;
    lookCount = 0;
    for (Movement& movement : movements) {
        movement = {};
    }
}
