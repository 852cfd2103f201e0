/*
 * Resets and searches the action record, copies it to the heap and sorts actions into effect
 * classes. effectClassOf walks the slots in order and passes each accepted kind to classOfKind
 * until one yields a class.
 */
#include "game/tables/magic_data.h"

#include <new>

void MagicData::clear() {
    id = kEmpty;
    ownerId = 0;
    aux1 = 0;
    flags = 0;
    category = 0;
    icon = 0;
    element = 0;
    area = 0;
    param = 0;
    range = 0.0f;
    rangeParam1 = 0.0f;
    rangeParam2 = 0.0f;
    rangeParam3 = 0.0f;
    timeA = 0;
    timeB = 0;
    rankValue1 = -1;
    rankValue2 = 0xFF;
    name.clear();
    help.clear();
    for (MagicEffect& effect : effects) {
        effect = MagicEffect();
    }
    variant = 0;
    // A negative value makes reach() fall back to param; a leftover adjustment would hide the
    // reach of the next action loaded here.
    adjustedReach = -1.0f;
}

const MagicEffect* MagicData::findEffect(std::uint16_t kind) const {
    for (const MagicEffect& effect : effects) {
        if (effect.type == kind) {
            return &effect;
        }
    }
    return nullptr;
}

MagicData* makeMagicDataCopy(const MagicData& source) { return new (std::nothrow) MagicData(source); }

namespace {

std::uint32_t classOfKind(std::uint32_t kind) {
    switch (kind) {
        case 1:
        case 109:
        case 235:
        case 8:
            return kEffectClassPhysical;
        case 2:
        case 3:
        case 112:
        case 222:
            return kEffectClassMagic;
        case 100:
        case 101:
        case 102:
        case 103:
        case 104:
        case 105:
        case 78:
        case 80:
            return kEffectClassRecovery;
        default:
            break;
    }
    // Kinds 27, 32 and 33 lie in the gaps between these ranges and get no class.
    if ((kind >= 10 && kind <= 26) || (kind >= 28 && kind <= 31) || (kind >= 34 && kind <= 41)) {
        return kEffectClassSupport;
    }
    return kEffectClassNone;
}

}  // namespace

std::uint32_t effectClassOf(const MagicData* action, const EffectFilter* filter, std::int32_t* out) {
    if (action == nullptr) {
        return kEffectClassNone;
    }
    for (const MagicEffect& effect : action->effects) {
        if (filter != nullptr && !filter->isEffectActive(effect.type)) {
            continue;
        }
        const std::uint32_t found = classOfKind(effect.type);
        // A slot without a class does not end the search: kinds 0, 10, 1 give support from the
        // second slot, and the 1 is not looked at. Without a hit, out stays unwritten.
        if (found != kEffectClassNone) {
            if (out != nullptr) {
                *out = effect.values[0];
            }
            return found;
        }
    }
    return kEffectClassNone;
}
