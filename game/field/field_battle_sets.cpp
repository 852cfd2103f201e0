// Battle sets: the bodies of the map script's functions that the encounters
// draw their monsters from. The records are bytes of a loaded image, so each
// one is checked against the image's end before it is read.
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity.h"
#include "game/script/script_image.h"

namespace {

constexpr std::uint32_t kMonsterSetSize = 148;
constexpr std::uint32_t kLevelEntrySize = 80;
constexpr std::uint32_t kEntryLimit = 255;
constexpr std::int32_t kEndTag = -1;
constexpr std::int32_t kLevelTag = -2;

std::int32_t readS32(const std::uint8_t* p) {
    std::int32_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The Infinity generator's maps carry no battle sets in their scripts.
bool isGeneratorMap(const KX3App* app) {
    if (app == nullptr) {
        return false;
    }
    const char* map = app->getCurrentMapName();
    return (app->isInfinityActive() && (map[0] == 'i' || std::strncmp(map, "d81", 3) == 0)) ||
           std::strcmp(map, "d8001") == 0;
}

}  // namespace

const std::uint8_t* FieldMap::getBattleSet(std::int32_t id, const std::uint8_t** end) const {
    if (id < 0) {
        return nullptr;
    }
    if (isGeneratorMap(app)) {
        // The generator answers for its floors; its sets carry their
        // monster sets apart (Infinity::getMonsterSet), so only the header
        // is read here.
        Infinity* mode = app->getInfinity();
        const std::uint8_t* generated = mode != nullptr ? mode->getBattleSet(id) : nullptr;
        if (generated == nullptr) {
            frameworkLog(1, "FieldMap::getBattleSet: no generated battle set %d\n", static_cast<int>(id));
        } else if (end != nullptr) {
            *end = generated + kMonsterSetHeaderSize;
        }
        return generated;
    }
    const KX3Script& script = m_scripts[kMapScript];
    if (script.m_image == nullptr || script.m_imageSize < ScriptImage::kHeaderSize) {
        return nullptr;
    }
    if (static_cast<std::uint32_t>(id) >= ScriptImage::functionTableSize(script.m_image) / 4) {
        return nullptr;
    }
    const std::uint32_t offset = GetFunctionByIndex(FunctionLookup{}, script.m_image, id);
    if (offset == 0 || offset > script.m_imageSize || script.m_imageSize - offset < kMonsterSetHeaderSize) {
        return nullptr;
    }
    if (end != nullptr) {
        *end = script.m_image + script.m_imageSize;
    }
    return script.m_image + offset;
}

const std::uint8_t* FieldMap::findMonsterSet(std::int32_t battleSetId, std::int32_t monsterSetId,
                                             const std::uint8_t** levelEntry) const {
    if (isGeneratorMap(app)) {
        Infinity* mode = app->getInfinity();
        return mode != nullptr ? mode->getMonsterSet(battleSetId, monsterSetId) : nullptr;
    }
    const std::uint8_t* end = nullptr;
    const std::uint8_t* set = getBattleSet(battleSetId, &end);
    if (set == nullptr) {
        return nullptr;
    }
    const std::uint8_t* found = nullptr;
    const std::uint8_t* at = set + kMonsterSetHeaderSize;
    for (std::uint32_t n = 0; n < kEntryLimit; ++n) {
        if (end - at < 4) {
            return nullptr;
        }
        const std::int32_t tag = readS32(at);
        if (tag == kEndTag) {
            break;
        }
        const std::uint32_t size = tag == kLevelTag ? kLevelEntrySize : kMonsterSetSize;
        if (static_cast<std::uint64_t>(end - at) < size) {
            return nullptr;  // a cut entry: the set is damaged
        }
        if (tag == kLevelTag) {
            if (levelEntry != nullptr && readS32(at + 4) == monsterSetId) {
                *levelEntry = at;
            }
        } else if (tag == monsterSetId) {
            found = at;
        }
        at += size;
    }
    return found;
}
