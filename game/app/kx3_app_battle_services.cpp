// What the battle asks of the application: the game character of a battle
// model, the battle reward cycle and the pool of bust-shot render targets.
#include <algorithm>
#include <cstdio>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/tables/character_tables.h"

// Answers the battle's requests for character ids, bust-shot render targets and a message line.
// Model ids 2600 to 2607 are resolved by model name through the pilot table, with 0xFFFF for no
// match, and other ids pass through unchanged. Targets come from two fixed pools, and
// m_bustShotInUse records which are lent out: acquireBustShotTarget adds to it and
// unregisterDrawEntry removes from it.
std::uint16_t KX3App::getGameCharId(std::uint16_t modelId, const char* modelName) const {
    if (modelId >= 2600 && modelId <= 2607) {
        const CharDataTable* table = m_tables.charData;
        const CharDataTable::Pilot* row =
            table != nullptr && modelName != nullptr ? table->findPilotByModel(modelName) : nullptr;
        return row != nullptr ? static_cast<std::uint16_t>(row->pilotId) : 0xFFFF;
    }
    return modelId;
}

Zizuz::PRendering::PRenderTarget* KX3App::getBustShotTarget(std::int32_t size, std::uint32_t index) const {
    if (size == 1 && index < kLargeBustShotTargets) {
        return m_postProcessTargets.offscreen[index];
    }
    if (size == 2 && index < kSmallBustShotTargets) {
        return m_postProcessTargets.large[index];
    }
    return nullptr;
}

Zizuz::PRendering::PRenderTarget* KX3App::getBustShotDepthTarget() const { return m_postProcessTargets.offscreenDepth; }

Zizuz::PRendering::PRenderTarget* KX3App::getSecondBustShotDepthTarget() const {
    return m_postProcessTargets.largeDepth;
}

Zizuz::PRendering::PRenderTarget* KX3App::acquireBustShotTarget(std::int32_t size) {
    if (size != 1 && size != 2) {
        return nullptr;
    }
    const std::uint32_t count = size == 1 ? kLargeBustShotTargets : kSmallBustShotTargets;
    for (std::uint32_t n = 0; n < count; ++n) {
        Zizuz::PRendering::PRenderTarget* target = getBustShotTarget(size, n);
        // The lowest free index wins, and slots whose target is null are passed over.
        if (target != nullptr && !m_bustShotInUse.contains(target)) {
            // A target that cannot be recorded is not handed out, because the next call would see
            // it as free and lend it twice.
            if (m_bustShotInUse.pushBack(target) != Zizuz::ZE_RESULT_NO_ERROR) {
                return nullptr;
            }
            return target;
        }
    }
    frameworkLog(1, size == 1 ? "バストショットレンダーターゲットの空きがありません。\n"
                              : "バストショットスモールレンダーターゲットの空きがありません。\n");
    return nullptr;
}

void KX3App::unregisterDrawEntry(std::int32_t size, Zizuz::PRendering::PRenderTarget* target) {
    if (size != 1 && size != 2) {
        return;
    }
    const std::uint32_t n = m_bustShotInUse.count();
    for (std::uint32_t k = 0; k < n; ++k) {
        if (m_bustShotInUse[k] == target) {
            // The last entry fills the gap and the list shrinks by one, so order is not kept:
            // removing A from A, B, C leaves C, B.
            m_bustShotInUse[k] = m_bustShotInUse[n - 1];
            m_bustShotInUse.adopt(m_bustShotInUse.begin(), n - 1);
            return;
        }
    }
}

void KX3App::showMessageLine(const char* text, std::int32_t x, std::int32_t y) {
    // Text goes through "%s" so percent signs in it stay literal. Overlong text is cut to the
    // buffer and null shows as an empty line.
    std::snprintf(m_messageLine.text, sizeof m_messageLine.text, "%s", text != nullptr ? text : "");
    m_messageLine.x = x;
    m_messageLine.y = y;
    m_messageLine.shown = true;
}
