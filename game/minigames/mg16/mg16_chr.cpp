// The character base of the stage shooter and its enemy class: release,
// highlight, eased values, display offset, shadow, death and drops.
#include "game/minigames/mg16/mg16_chr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/animation/node_handle.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/script/kx3_script.h"

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr float kPi = 3.14159265f;
constexpr std::int32_t kDropLimit = 768;

// The shortest signed turn from current to target, above -pi and up to pi. fmod leaves a value
// within one turn either way, so a single correction is enough: target 3 and current -3 give 6,
// which becomes about -0.283.
float wrappedDifference(float target, float current) {
    float d = std::fmod(target - current, 2.0f * kPi);
    if (d <= -kPi) {
        d += 2.0f * kPi;
    } else if (d > kPi) {
        d -= 2.0f * kPi;
    }
    return d;
}

// The centre node's world translation, else the field character's place.
Vector3 centreOf(const CharWork& c) {
    Zizuz::Math::Matrix4 m;
    if (c.getCenterNode() != nullptr && CharWork::nodeWorldMatrix(c.getCenterNode(), m)) {
        return m.getTranslation();
    }
    return c.getPosition();
}

}  // namespace

EffectPlayWork* playEffect(std::int32_t id, const Vector3* position, const Vector3* angles, float scale,
                           ObjectBase* parent, std::uint32_t attachMode, std::int32_t node) {
    KX3EffectMgr* effects = getEffectMgr();
    KX3EffectData* effect = effects != nullptr ? effects->findEffectById(static_cast<std::uint32_t>(id)) : nullptr;
    if (effect == nullptr) {
        return nullptr;
    }
    FMath::Matrix4 turn;
    eulerToMatrix4(turn, angles != nullptr ? angles->getX() : 0.0f, angles != nullptr ? angles->getY() : 0.0f,
                   angles != nullptr ? angles->getZ() : 0.0f);
    const Vector3 at = position != nullptr ? *position : Vector3(0.0f, 0.0f, 0.0f);
    const Vector3 size(scale, scale, scale);
    // The callers' -1 names no node of their own: the effect starts from its
    // first node (the manager starts nothing from a negative index, and the
    // work would end on its first update).
    return effects->playEffect(nullptr, nullptr, &at, &turn, &size, effect, node < 0 ? 0 : node, nullptr, parent,
                               nullptr, attachMode, 0, 0.0f);
}

Chr::Chr() { resetMotion(); }

Chr::~Chr() {
    // Virtual calls made during destruction reach no further down than the class being destroyed,
    // so a derived class whose cleanup needs its own overrides has to release in its own
    // destructor. A repeated release is harmless: the first one clears the ownership.
    Chr::release();
    (void)hitRows.reset();
    (void)hitNodes.reset();
    (void)shots.reset();
}

void Chr::resetMotion() {
    position = Vector3(0.0f, 0.0f, 0.0f);
    setPosition(0.0f, 0.0f, 0.0f);
    setRotation(0.0f, 0.0f, 0.0f);
    velocity = prevPosition = followOffset = Vector3(0.0f, 0.0f, 0.0f);
    glide.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    offsetX.set(0.0f, 0.0f, 0);
    offsetY.set(0.0f, 0.0f, 0);
    for (LerpedValue<float>& channel : channels) {
        channel.set(0.0f, 0.0f, 0);
    }
    alpha = brightness = 1.0f;
}

// The two carried effects stop in either case; the field character is taken down only when this
// object owns it, and a borrowed one stays bound.
void Chr::release() {
    stopHandle(shadowEffect, true);
    stopHandle(shieldEffect, true);
    if (ownsCharWork == 0) {
        return;
    }
    if (charWork != nullptr) {
        charWork->stopAllEffects();
        FieldMap* field = currentField();
        if (field != nullptr) {
            field->detachAllAttachments(charWork, EquipObject::kAnySlotKind);
        } else {
            charWork->detachAll();
        }
        // Has to run while charWork is still set and not yet given back to the field, because
        // dropBodyNodes compares each handle with that character's model.
        unbindBodyNodes();
        if (field != nullptr) {
            field->releaseCharacter(charWork);
        }
    }
    charWork = nullptr;
    ownsCharWork = 0;
}

void Chr::clearHighlight() {
    if (charWork != nullptr) {
        charWork->setTintOverride(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void Chr::setHighlight(std::int32_t kind) {
    if (charWork == nullptr) {
        return;
    }
    // Fades the tint with depth: f is 0.5 at a depth of 30 or nearer and 0 from 60 on. At 45 it is
    // 0.25, so kind 1 gets an alpha of about 0.02.
    const float depth = std::clamp(std::fabs(aimPoint().getZ()), 30.0f, 60.0f);
    const float f = 1.0f - depth / 60.0f;
    switch (kind) {
        case 1: charWork->setTintOverride(Vector4(0.8f, 0.0f, 0.4f, 0.081f * f)); break;
        case 2: charWork->setTintOverride(Vector4(0.3f, 0.1f, 0.4f, 0.06f * f)); break;
        default: charWork->setTintOverride(Vector4(0.0f, 0.0f, 0.0f, 0.06f * f)); break;
    }
}

// Place and turn go through the setters so that the other's field character follows, with the
// stand offsets of its own row. Hit points, flags and the table row are not carried over.
void Chr::copyStateTo(Chr& other) {
    other.setPosition(position.getX(), position.getY(), position.getZ());
    other.setRotation(rotation.getX(), rotation.getY(), rotation.getZ());
    other.velocity = velocity;
    other.pushBack = pushBack;
    other.recoil = recoil;
    other.pushBackSmoothed = pushBackSmoothed;
    other.recoilSmoothed = recoilSmoothed;
    other.offsetY = offsetY;
    other.offsetX = offsetX;
}

void Chr::setRotation(float x, float y, float z) {
    rotation = Vector3(x, y, z);
    // While the first body node is bound the turn is only recorded here and the field character
    // keeps its own.
    if (charWork != nullptr && bodyNodes[0] == nullptr) {
        charWork->ObjectBase::setRotation(rotation);
    }
}

// The index is unsigned, so a negative one passed in becomes large and is ignored as well.
void Chr::setChannel(std::uint32_t index, float value, float time) {
    if (index > 2) {
        return;
    }
    channels[index].set(value, time, 0);
}

// Advances only these eases. pushBack and recoil run in updateDisplayOffset, which act calls, so a
// frame needs both methods.
void Chr::update(float dt, bool, PlayState&, Zizuz::PArray<Chr*>&) {
    offsetX.update(dt);
    offsetY.update(dt);
    for (LerpedValue<float>& channel : channels) {
        channel.update(dt);
    }
}

void Chr::act(float dt, bool, PlayState& play) {
    if (charWork == nullptr) {
        return;
    }
    updateDisplayOffset(dt);
    updateShadowEffect(play);
}

void Chr::updateFlash(float dt, bool apply) {
    if (charWork == nullptr) {
        return;
    }
    // While a flash lasts the colour is left alone, even on the call that brings the time to 0;
    // the next call with apply set writes it again. The countdown does not depend on apply.
    if (flashTime > 0.0f) {
        flashTime = std::max(0.0f, flashTime - dt);
    } else if (apply) {
        charWork->setColor(Vector4(brightness, brightness, brightness, std::max(0.0f, alpha)), 0.0f, 0);
    }
}

void Chr::init(const MG16Chara* row, const PlayState& play) {
    maxHp = 1;
    hp = 1;
    // A null row means the one already held, so a character can be set up again without naming its
    // row; only with neither does it get the plain 100 points.
    if (row == nullptr) {
        row = chara;
    }
    if (row == nullptr) {
        flags = 0;
        maxHp = hp = 100;
        chara = nullptr;
        return;
    }
    flags = row->charaFlags;
    // Held to 1 to 3 so that it indexes the three values: a difficulty of 0 reads the first, 5 the
    // third.
    const std::int32_t d = std::clamp(play.difficulty, 1, 3);
    maxHp = row->maxHp[d - 1];
    // With a row the character starts at 0 points, which updateShadowEffect and ChrEnemy::update
    // treat as out of play until hp is raised.
    hp = 0;
    chara = row;
}

void Chr::setOnStage(bool on) {
    if (charWork == nullptr) {
        return;
    }
    if (on) {
        onStage = 1;
        charWork->clearFlags(CharWork::kFlagHidden | CharWork::kFlagInactive, true);
        // Set on stage as well as off it, which is why isIntangible asks only for the inactive and
        // hidden flags; with this one included, every character on stage would count as
        // intangible.
        charWork->setFlags(CharWork::kFlagIntangible, true);
    } else {
        onStage = 0;
        charWork->setFlags(CharWork::kFlagHidden | CharWork::kFlagIntangible | CharWork::kFlagInactive, true);
    }
}

bool Chr::isIntangible() const {
    if ((flags & kIntangible) != 0) {
        return true;
    }
    return charWork != nullptr && charWork->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden);
}

// position holds the logical place, while the field character stands off it by its row's height
// and depth: y = 2 with a standHeight of 1.5 puts it at 3.5. Its own getPosition therefore need
// not equal position.
void Chr::setPosition(float x, float y, float z) {
    position = Vector3(x, y, z);
    if (charWork != nullptr) {
        const float up = chara != nullptr ? chara->standHeight : 0.0f;
        const float back = chara != nullptr ? chara->standDepth : 0.0f;
        charWork->ObjectBase::setPosition(Vector3(x, y + up, z + back));
    }
}

Vector3 Chr::aimPoint() const {
    if (charWork == nullptr) {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    // A row with an aimHeight measures from the character's centre; the others take half their
    // height above its place, so a height of 1.8 aims 0.9 up.
    if (chara != nullptr && chara->aimHeight != 0.0f) {
        return charWork->getCenterPosition() + Vector3(0.0f, chara->aimHeight, 0.0f);
    }
    const float half = chara != nullptr ? chara->height * 0.5f : 0.0f;
    return charWork->getPosition() + Vector3(0.0f, half, 0.0f);
}

void Chr::stopMotion() {
    if (charWork == nullptr) {
        return;
    }
    // The script threads stop first, so that none is left to start again what the lines below end.
    for (std::int32_t thread = 0; thread < 4; ++thread) {
        charWork->stopScriptThread(thread);
    }
    charWork->stopAnimation(0.0f, 0);
    charWork->stopSounds();
    charWork->setMoveVector(Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    // The second move vector: what the ground carries it by.
    charWork->m_carryVelocity = Vector3(0.0f, 0.0f, 0.0f);
    charWork->stopMove();
}

void Chr::removeShield(bool finish) {
    // Without a running shield effect nothing changes, the flag included.
    if (isPartyKind() || !isPlaying(shieldEffect)) {
        return;
    }
    if (finish) {
        endEffectHandle(shieldEffect);
    } else {
        stopHandle(shieldEffect, true);
    }
    flags &= ~kShielded;
}

void Chr::updateDisplayOffset(float dt) {
    pushBack.update(dt);
    recoil.update(dt);
    // Each call closes dt * 14 of the remaining gap, about 23 % at 60 frames a second, so a sudden
    // kick reaches the screen softened.
    pushBackSmoothed += (pushBack.current - pushBackSmoothed) * dt * 14.0f;
    recoilSmoothed += (recoil.current - recoilSmoothed) * dt * 14.0f;
    if (charWork != nullptr) {
        // Set with no duration because the parts are already eased. Push and recoil act against
        // each other on z.
        charWork->m_positionOffset.set(
            Vector3(offsetX.current, offsetY.current, pushBackSmoothed - recoilSmoothed), 0.0f, 0);
        charWork->m_offsetIsLocal = 0;
    }
}

void Chr::updateShadowEffect(const PlayState& play) {
    if (charWork == nullptr) {
        return;
    }
    if (hp == 0) {
        if (isPlaying(shadowEffect)) {
            stopHandle(shadowEffect, true);
        }
        return;
    }
    // Runs every frame, so an effect that has ended is started again for as long as hp is not 0.
    if (!isPlaying(shadowEffect)) {
        clearHandle(shadowEffect);
        const float size = chara != nullptr ? chara->shadowScale * chara->scale : 0.0f;
        shadowEffect = makeHandle(playEffect(kShadowEffect, nullptr, nullptr, size, charWork, 3, -1));
    }
    if (isValid(shadowEffect)) {
        const float d = std::min(std::fabs(charWork->getPosition().getY() + play.compositionValues[12]), 30.0f);
        // Full strength up to a distance of 5, then falling to nothing at 30, and at most half the
        // body's own alpha. At 17.5 it is 1 - 12.5 / 25 = 0.5, so an opaque body gives 0.25.
        const float a = (1.0f - (std::max(5.0f, d) - 5.0f) / 25.0f) * (charWork->getColor().current.getW() * 0.5f);
        const Vector4 colour(1.0f, 0.75f, 0.6f, a);
        // All three ends of the colour ease get the same value and its times are zeroed, so the
        // effect's own ease cannot pull the colour elsewhere.
        shadowEffect.work->colour.start = shadowEffect.work->colour.target = shadowEffect.work->colour.current = colour;
        shadowEffect.work->colour.duration = shadowEffect.work->colour.elapsed = 0.0f;
    }
}

void Chr::dropBodyNodes() {
    const FDaeController* model = charWork != nullptr ? charWork->getModel() : nullptr;
    for (FDaeNodeHandle*& node : bodyNodes) {
        if (node != nullptr && node->m_model == model) {
            FDaeNodeHandle::destroy(node);
        } else {
            // The model it was made on is gone with its character.
            delete node;
        }
        // An empty first entry also lets Chr::setRotation turn the field character again.
        node = nullptr;
    }
}

std::uint16_t Chr::fieldId() const { return charWork != nullptr ? charWork->getId() : 0xFFFF; }

// Plays the death only: hp, the flags and the field character stay as they are.
void Chr::die(PlayState&) {
    if (charWork == nullptr) {
        return;
    }
    // Full red at once, then eased away over half a second by the next call.
    charWork->setAddColor(Vector3(1.0f, 0.0f, 0.0f), 0.0f, 0);
    charWork->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.5f, 0);
    // Has to come before the death animation, which it would otherwise stop.
    stopMotion();
    (void)charWork->play_ani(0, "AniStgDead", true, true, false, -1.0f, 1.0f, 0.0f, 0);
    if (KX3App* app = getApp()) {
        (void)app->playSe(4067, 1.0f);
        app->endScreenEffect(0.0f);
    }
    // The effect is started at this point without a parent, so it does not depend on the character
    // afterwards.
    const Vector3 at = centreOf(*charWork);
    (void)playEffect(kDeadEffect, &at, nullptr, (chara != nullptr ? chara->scale : 1.0f) * 0.185f, nullptr, 0, -1);
}

// The list is emptied before any check, so each early return leaves no drops rather than those of
// an earlier call.
void Chr::collectDrops(Zizuz::PArray<Drop>& list, const PlayState& play) const {
    (void)list.reset();
    if (charWork == nullptr || chara == nullptr) {
        return;
    }
    std::int32_t n = chara->points;
    if (chara->charaKind == MG16Chara::kBoss) {
        static const float kBossFactor[3] = {1.75f, 1.6f, 1.3f};
        // Bosses pay more on the lower difficulties: 100 points become 175, 160 or 130. The
        // saturating conversion keeps a huge product within the integer range.
        n = FMath::toInt32Saturated(static_cast<double>(static_cast<float>(n) *
                                                 kBossFactor[std::clamp(play.difficulty, 1, 3) - 1]));
    }
    if (n <= 0) {
        return;
    }
    // A row's points past the particle pool drop no more than the pool holds.
    n = std::min(n, kDropLimit);
    const Vector3 origin = centreOf(*charWork);
    const std::uint32_t kinds[3] = {MG16Chara::kDropsKind1, MG16Chara::kDropsKind2, MG16Chara::kDropsKind3};
    std::int32_t k = 0;
    for (std::uint32_t bit : kinds) {
        k += (flags & bit) != 0 ? 1 : 0;
    }
    // No kind set means no drops, and it keeps k from being a zero divisor below.
    if (k == 0) {
        return;
    }
    // More drops fly faster, up to 80 of them: 50 give 45, and 80 or more give 63.
    const float speed = static_cast<float>(std::min(n, 80)) / 50.0f * 30.0f + 15.0f;
    // Taken from the total before it is split among the kinds, so that together they fan round one
    // circle. With 12 drops of two kinds the step is 30 degrees: the first six cover 0 to 150, the
    // next six 180 to 330.
    const float step = 360.0f / static_cast<float>(n);
    float angle = 0.0f;
    // The angle is captured by reference and runs on from one kind to the next; starting it over
    // would lay the kinds on top of each other.
    const auto add = [&](std::int32_t kind, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            Drop d;
            d.kind = kind;
            d.angle = angle;
            d.speed = speed;
            d.x = origin.getX();
            d.y = origin.getY();
            d.z = origin.getZ();
            (void)list.pushBack(d);
            angle += step;
        }
    };
    if ((flags & MG16Chara::kDropsKind1) != 0) {
        add(1, n / k);
    }
    // From here n is the count for one kind. The remainder is dropped: 10 among three kinds gives
    // 3 each, and 2 among three gives none.
    n /= k;
    if ((flags & MG16Chara::kDropsKind2) != 0) {
        add(2, n);
    }
    if ((flags & MG16Chara::kDropsKind3) != 0) {
        add(3, n);
    }
}

ChrEnemy::~ChrEnemy() { ChrEnemy::release(); }

void ChrEnemy::update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) {
    Chr::update(dt, playing, play, chars);
    if (hp == 0 || chara == nullptr || charWork == nullptr) {
        return;
    }
    KX3Script* script = charWork->getAniScript();
    // Variable 0 of the animation script switches on both behaviours below; a character without a
    // script has neither.
    const std::int32_t var0 = script != nullptr ? script->getVar(0) : 0;
    if (std::strcmp(chara->key.text(), "eye") == 0 && var0 != 0 && play.player() != nullptr) {
        Vector3 d = play.player()->position - aimPoint();
        const float length = Zizuz::Math::length(d);
        // At zero distance there is no direction to face, so the turn stays as it is.
        if (length > 0.0f) {
            d = d / length;
            const Vector3 current = charWork->getRotation();
            // Pitch and yaw toward the player, with yaw 0 along +z. The clamp keeps rounding just
            // past 1 from making asin return NaN.
            const float tx = -std::asin(std::clamp(d.getY(), -1.0f, 1.0f));
            const float ty = std::atan2(d.getX(), d.getZ());
            // Each update closes five times dt of the remaining angle, about 8 % at 60 frames a
            // second, and the third angle settles back to 0.
            const float k = dt * 5.0f;
            setRotation(current.getX() + wrappedDifference(tx, current.getX()) * k,
                        current.getY() + wrappedDifference(ty, current.getY()) * k,
                        current.getZ() + wrappedDifference(0.0f, current.getZ()) * k);
        }
    }
    if (play.bossRequest != 0 && std::strcmp(chara->key.text(), "boss_11_otomo") == 0 && var0 != 0) {
        Vector3 leader(0.0f, 0.0f, 0.0f);
        for (Chr* c : chars) {
            if (c != nullptr && c->charWork != nullptr && c->charWork->getId() == play.bossRequestValue) {
                leader = c->position;
                break;
            }
        }
        // These ids keep formation: a leader at (2, 3, 30) and an offset of (1.5, -1) give (3.5,
        // 2, 30). The offset's z is not used. The leader's logical position is the right base,
        // since setPosition adds this character's stand offsets itself.
        const std::uint16_t id = charWork->getId();
        const Vector3 at = id >= 4556 && id <= 4559
                               ? Vector3(leader.getX() + followOffset.getX(), leader.getY() + followOffset.getY(),
                                         leader.getZ())
                               : charWork->getPosition();
        setPosition(at.getX(), at.getY(), at.getZ());
    }
}

// Only the visible reaction: the amount is not read and hp is not changed here. The flash time
// equals the length of the colour ease, so updateFlash holds back its own colour until the ease is
// over, and another hit starts both afresh.
bool ChrEnemy::onDamage(std::int32_t) {
    flashTime = 0.25f;
    if (charWork != nullptr) {
        charWork->setAddColor(Vector3(0.6f, 0.25f, 0.15f), 0.0f, 0);
        charWork->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.25f, 0);
    }
    return false;
}

}  // namespace Mg16
