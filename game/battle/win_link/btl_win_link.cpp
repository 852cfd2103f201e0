#include "game/battle/win_link/btl_win_link.h"

#include <algorithm>
#include <cmath>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr std::uint32_t kKeepHeightFlag = 0x200;

// One character at the offset from the base, both turned by the base angle,
// and facing the base angle plus its own rotation (degrees).
void placeOne(CharWork* character, Vector3 offset, float rotation, const Vector3& base, float baseAngle) {
    if (character == nullptr) {
        return;
    }
    (void)rotateAroundY(offset, baseAngle);
    const float angle = normalizeAngle(rotation * kDegreesToRadians + baseAngle);
    character->place(Vector3(base.getX() + offset.getX(), base.getY() + offset.getY(), base.getZ() + offset.getZ()),
                     true);
    character->setRotation(Vector3(0.0f, angle, 0.0f));
}

bool oneOf(std::uint32_t type, std::initializer_list<std::uint32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

BtlWinLink::BtlWinLink() : m_table(new BtlWinTbl()) {}

BtlWinLink::~BtlWinLink() { destroy(); }

void BtlWinLink::destroy() {
    delete m_table;
    m_table = nullptr;
    m_pair = nullptr;
}

void BtlWinLink::selectPair(CharWork* first, CharWork* second) {
    if (first == nullptr || second == nullptr) {
        return;
    }
    m_pair = m_table != nullptr ? m_table->findPair(first->getId(), second->getId()) : nullptr;
    if (m_pair == nullptr) {
        m_pair = m_table != nullptr ? m_table->findPair(-1, -1) : nullptr;
        frameworkLog(1, "fallback to dummy BtlWinLinkPair.\n");
    }
    m_talker = first;
    m_answerer = second;
    if (m_pair != nullptr && m_pair->talkerId != static_cast<std::int16_t>(first->getId())) {
        std::swap(m_talker, m_answerer);
    }
}

CharWork* BtlWinLink::getCharacter(std::int32_t index) const {
    return index == 0 ? m_talker : index == 1 ? m_answerer : nullptr;
}

float BtlWinLink::talkerWidth(std::uint32_t type) {
    if (type == 0) {
        return 0.5f;
    }
    if (oneOf(type, {1, 3, 5, 7})) {
        return 0.65f;
    }
    if (oneOf(type, {2, 4, 6, 8})) {
        return 0.8f;
    }
    return type == 9 ? 1.0f : 0.0f;
}

float BtlWinLink::answererWidth(std::uint32_t type) {
    if (type == 0) {
        return 0.5f;
    }
    if (oneOf(type, {1, 3, 5})) {
        return 0.65f;
    }
    if (oneOf(type, {2, 4, 6})) {
        return 0.8f;
    }
    return type == 9 ? 1.0f : 0.0f;
}

std::uint32_t BtlWinLink::stanceTypeOf(std::int16_t charId, std::uint8_t index) const {
    const BtlWinLinkChr* chr = m_table != nullptr ? m_table->findChr(charId) : nullptr;
    return chr != nullptr && index <= 2 ? chr->stanceTypes[index] : 1u;
}

void BtlWinLink::placeCharacters(std::int32_t variant, const Vector3& base, float baseAngle) {
    if (m_pair == nullptr) {
        return;
    }
    const BtlWinLinkPair& pair = *m_pair;
    if (variant == kStanceLayout) {
        const std::uint32_t tT = stanceTypeOf(pair.talkerId, pair.talkerStance);
        const std::uint32_t tA = stanceTypeOf(pair.answererId, pair.answererStance);
        float wT = talkerWidth(tT);
        float wA = answererWidth(tA);
        float dT = 0.0f;
        float dA = 0.0f;
        float r = 0.0f;
        if (pair.layoutAngle != 0.0f) {
            wT = wA = 0.65f;
            r = pair.layoutAngle;
        } else {
            const float g = std::max(wT, wA) * 0.5f;
            dT = dA = g;
            const std::initializer_list<std::uint32_t> deep = {2, 4, 6, 9};
            if (oneOf(tT, deep) && oneOf(tA, deep)) {
                (wT > wA ? dT : dA) = g + 1.5f;
            } else if (tT == 7 || tT == 8) {
                dA = tA == 3 ? g + 1.0f : g + 1.5f;
            } else if (tT == 5) {
                dT = g + 1.0f;
            } else if (oneOf(tT, {2, 4, 6})) {
                dT = g + 1.5f;
            } else if (tT == 9) {
                dT = g + 2.0f;
            } else if (tA == 3) {
                dA = g + 1.0f;
            } else if (oneOf(tA, {2, 4, 6})) {
                dA = g + 1.5f;
            } else if (tA == 9) {
                dA = g + 2.0f;
            }
        }
        placeOne(m_talker, Vector3(-wT, 0.0f, -dT), r, base, baseAngle);
        placeOne(m_answerer, Vector3(wA, 0.0f, -dA), -r, base, baseAngle);
        return;
    }
    if (variant != kExplicitLayout) {
        return;
    }
    const float s = pair.sideOffset;
    const float d = pair.depthOffset;
    const float answererAngle = pair.answererAngle < -1000.0f ? -pair.talkerAngle : pair.answererAngle;
    placeOne(m_talker, Vector3(-s, 0.0f, -std::fabs(d) - d), pair.talkerAngle, base, baseAngle);
    placeOne(m_answerer, Vector3(s, 0.0f, -std::fabs(d) + d), answererAngle, base, baseAngle);
    if (m_talker == nullptr || m_answerer == nullptr) {
        return;
    }
    m_talker->setFlags(kKeepHeightFlag, true);
    m_answerer->setFlags(kKeepHeightFlag, true);
    const float height = (m_talker->getPosition().getY() + m_answerer->getPosition().getY()) * 0.5f;
    m_talker->setPositionAxis(1, height);
    m_answerer->setPositionAxis(1, height);
}
