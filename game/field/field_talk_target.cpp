// The talk-target pick of the contact step: the engaged monster in the
// leader's attack reach becomes the field attack's locked target; the
// townspeople close in front turn their heads to the leader for a while,
// and the leader's head turns to the one it could talk to.
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_attack_data.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/player_control_state.h"

using Zizuz::Math::Vector3;

namespace {

constexpr float kTalkDistance = 1.5f;
constexpr float kLookSpeed = 5.0f;
constexpr float kLookTime = 2.0f;
// The leader's flag that keeps its head from turning.
constexpr std::uint32_t kNoLook = 0x4000;

bool isVehicle(const CharWork& c) { return c.isHorse() || c.isBike(); }

// The look at the object (none: straight ahead), set again only when the
// head looks elsewhere, so that its smoothing runs on.
void lookAt(CharWork& c, ObjectBase* object) {
    const bool point = c.m_lookPoint.getX() < CharWork::kNoLookPoint;
    if (c.m_lookTarget != object || c.m_lookMode != CharWork::kLookObject || point) {
        c.setLookAtObject(object, kLookSpeed, false);
    }
}

}  // namespace

ObjectBase::Attachment* FieldMap::findTalkTarget(float dt) {
    m_lockedTargetId = 0xFFFF;
    CharWork* leader = getPlayerChara();
    if (leader == nullptr) {
        return nullptr;
    }
    const Vector3 forward = leader->getForwardVector();
    const Vector3 leaderHead = leader->getHeadPosition();
    CharWork* candidate = nullptr;
    if (CharWork* engaged = m_engagedMonster != 0xFFFF ? findChara(m_engagedMonster) : nullptr) {
        const float reach = fieldAttackReach(fieldAttackDataOf(app, leader->getId()), false);
        if (PlayerControlState::testAttackReach(forward, leader->getPosition(), engaged->getPosition(),
                                                engaged->getRadius(), reach) > 0.0f &&
            isLineClear(leader, engaged, kLineMask, nullptr, nullptr, false)) {
            m_lockedTargetId = engaged->getId();
            candidate = engaged;
        }
    }
    float nearest = 0.0f;
    const bool leaderLooks = !leader->hasFlags(kNoLook);
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c == nullptr || c == leader || c == candidate || c->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden) ||
            (c->m_charFlags2 & 0x2u) != 0 || c->m_talkable == 0 || c->m_characterRole == CharWork::kRoleMonster ||
            isVehicle(*c)) {
            continue;
        }
        const Vector3 toward = c->getHeadPosition() - leaderHead;
        const float distance = Zizuz::Math::length(toward);
        if (m_lockedTargetId == 0xFFFF && distance < kTalkDistance && Zizuz::Math::dot(forward, toward) > 0.0f &&
            (candidate == nullptr || distance < nearest)) {
            candidate = c;
            nearest = distance;
        }
        // A townsperson who notices the leader in front looks at it a while.
        const bool facesLeader = Zizuz::Math::dot(c->getForwardVector(), -toward) > 0.0f;
        if (c->hasFlags(CharWork::kFlagLookHeld) && distance < kTalkDistance && facesLeader && leaderLooks) {
            lookAt(*c, leader);
            c->m_talkLookTime = kLookTime;
        } else if (c->m_talkLookTime > 0.0f) {
            c->m_talkLookTime -= dt;
            if (c->m_talkLookTime <= 0.0f) {
                c->m_talkLookTime = 0.0f;
                lookAt(*c, nullptr);
            }
        }
    }
    if (candidate != nullptr && candidate->m_characterRole != CharWork::kRolePlayerSide &&
        candidate->m_characterRole != 5) {
        if (ObjectBase::Attachment* entry = leader->findAttachment(candidate)) {
            return entry;
        }
        lookAt(*leader, candidate);
        return nullptr;
    }
    lookAt(*leader, nullptr);
    return nullptr;
}
