// The marks over interactive map objects: shown while the object still
// offers something (an unbroken breakable, a look point whose flag is not
// yet set, a shown crystal), faded out with the player's distance between
// 18 and 20 units, and hidden during battles and events.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/map_records.h"
#include "game/objects/object_work.h"

namespace {

constexpr std::uint16_t kMarkLookPointType = 4;
constexpr float kMarkFullDistance = 18.0f;

// 1 while the object offers its action, else 0.
float markOf(const ObjectWork& object, const KX3App* app) {
    const std::uint32_t flags = object.getFlags();
    if ((flags & ObjectWork::kFlagBreakable) != 0) {
        return (flags & ObjectWork::kFlagBreakFade) == 0 ? 1.0f : 0.0f;
    }
    if (const auto* point = static_cast<const LookPoint*>(object.m_lookPoint);
        point != nullptr && point->type == kMarkLookPointType) {
        const bool done = app != nullptr && object.m_breakScenarioFlag != 0 &&
                          app->checkFlag(static_cast<std::uint16_t>(object.m_breakScenarioFlag));
        return done ? 0.0f : 1.0f;
    }
    if (object.isCrystalHitObject()) {
        return (flags & ObjectWork::kFlagActive) != 0 ? 1.0f : 0.0f;
    }
    return 0.0f;
}

}  // namespace

void FieldMap::updateMarkEffects() {
    const bool battle = m_heap.battle != nullptr && m_heap.battle->isActive();
    const bool quiet = battle || m_pendingBattle != -1 || isEventScriptRunning() || m_dashToggle != 0;
    const CharWork* player = getPlayerChara();
    for (ObjectWork* object : m_mapObjects) {
        auto* mark = static_cast<EffectPlayWork*>(object->getEffect());
        if (mark == nullptr || !mark->isPlaying(false)) {
            continue;
        }
        float alpha = 0.0f;
        if (!quiet) {
            alpha = markOf(*object, app);
            if (player != nullptr) {
                const Zizuz::Math::Vector3 d = object->getPosition() - player->getPosition();
                const float h = std::sqrt(d.getX() * d.getX() + d.getZ() * d.getZ());
                alpha *= 1.0f - std::clamp((h - kMarkFullDistance) * 0.5f, 0.0f, 1.0f);
                alpha *= object->getColor().current.getW();
            }
        }
        const Zizuz::Math::Vector4 colour(1.0f, 1.0f, 1.0f, alpha);
        mark->colour.set(colour, 0.0f, 0);
        mark->finalColour = colour;
        mark->shaderValues[0] = 0.0f;
        mark->setVisible(alpha > 0.0f);
    }
}
