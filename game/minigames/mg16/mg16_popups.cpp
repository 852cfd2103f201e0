// The shooter's hit feedback: damage numbers that pop up and rise where a
// hit landed (or follow the hurt player), drawn oldest first; and kill
// particles that burst out on the screen and fly into the bomb gauge,
// raising it by one each as they arrive.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/objects/simple_particles.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr float kPopupHalfPi = 1.5707963f;
constexpr float kPopupRadiansPerDegree = 3.14159265f / 180.0f;
// Distance on the screen at which a particle counts as having reached the gauge.
constexpr float kGaugeArrival = 30.0f;

// Indexed by kind - 1, then by main or sub part, so a kind outside 1 to 3 must be rejected before
// the lookup.
const char* const kParticleNames[3][2] = {{"mg16_bp1_main", "mg16_bp1_sub"},
                                          {"mg16_bp2_main", "mg16_bp2_sub"},
                                          {"mg16_bp3_main", "mg16_bp3_sub"}};

// Each ease jumps to 0 and then runs to 1, which lets a reused popup start afresh. The fade sets
// the lifetime; the pop and the rise end earlier or stand still at 1.
void restartEases(Mg16::Popup& p) {
    p.fade.set(0.0f, 0.0f, 0);
    p.fade.set(1.0f, Mg16::Popup::kShownFor, 2);
    p.pop.set(0.0f, 0.0f, 0);
    p.pop.set(1.0f, 0.25f, 2);
    p.rise.set(0.0f, 0.0f, 0);
    p.rise.set(1.0f, 0.5f, 2);
}

}  // namespace

namespace Mg16 {

Popup::Popup() {
    fade.set(0.0f, 0.0f, 0);
    pop.set(0.0f, 0.0f, 0);
    rise.set(0.0f, 0.0f, 0);
}

// A value of 0 means there is nothing to show. The end of the fade is tested before the eases
// advance, so the popup is cleared on the call after the fade completes.
void Popup::update(float dt) {
    if (value != 0 && fade.duration > 0.0f && fade.elapsed >= fade.duration) {
        value = 0;
        return;
    }
    fade.update(dt);
    pop.update(dt);
    rise.update(dt);
    if (value == 0) {
        return;
    }
    // Both cosines fall from 1 to 0 as their ease runs: e drives the fading out, f the extra size,
    // tilt and flash at the start.
    const float e = std::cos(fade.current * kPopupHalfPi);
    const float f = std::cos(pop.current * kPopupHalfPi);
    const std::uint32_t n = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    if (follow != nullptr && follow->charWork != nullptr) {
        // Following replaces the position on each update, so the number stays with a moving
        // character.
        position = follow->charWork->getPosition();
    }
    const float s = scale * pop.current;
    const float pitch = 56.0f * s;
    // The rise covers 100 units times the scale, from 50 below the point to 50 above it. Kind 2
    // stays level.
    const float y = position.getY() + (kind == 2 ? 0.0f : (rise.current * 100.0f - 50.0f) * scale);
    std::uint32_t rest = value;
    for (std::uint32_t place = 0; place < kDigits; ++place) {
        const std::uint32_t digit = rest % 10;
        rest /= 10;
        const float x = position.getX() - static_cast<float>(n) * pitch / 2.0f + static_cast<float>(place) * pitch;
        for (std::uint32_t row = 0; row < kRows; ++row) {
            Sprite3D& sprite = digitSprites[row][place];
            // Digits lie 32 texels apart in the texture, so a 7 starts at 224. Kind 2 takes its
            // digits from a second line, 48 texels down.
            sprite.uvOffset[0] = static_cast<float>(digit) * 32.0f / textureWidth;
            sprite.uvOffset[1] = (kind == 2 ? 48.0f : 0.0f) / textureHeight;
            // The size overshoots while popping in: halfway through, s is 0.5 of the scale and f
            // 0.707, giving about 0.66, and the end is exactly the scale.
            const float grow = s * (1.0f + 0.45f * f);
            sprite.position.set(Vector3(x, y, position.getZ()), 0.0f, 0);
            sprite.scale.set(Vector3(grow, grow, 1.0f), 0.0f, 0);
            sprite.rotation.set(Vector3(f * 45.0f * kPopupRadiansPerDegree, 0.0f, f * -27.0f * kPopupRadiansPerDegree), 0.0f, 0);
            // Row 0 darkens ahead of the fade, reaching black when e is about 0.26, while row 1
            // keeps its full colour.
            const float c = row == 0 ? 1.35f * e - 0.35f : 1.0f;
            // Places beyond the number's length get alpha 0; otherwise a value of 7 would show as
            // padded with zeros.
            sprite.colour.set(Vector4(c, c, c, place < n ? e : 0.0f), 0.0f, 0);
            sprite.addColour.set(Vector4(1.0f, 1.0f, 1.0f, row == 0 ? 0.35f * f : 0.0f), 0.0f, 0);
            sprite.advance(dt);
        }
    }
}

// The kind must be set beforehand, as it chooses the emitters. For a kind outside 1 to 3 nothing
// is set up, and moveKillParticles passes over such a node too.
void KillParticle::setUp(float angleDegrees, float speed, const Vector3& worldPoint) {
    if (kind < 1 || kind > 3) {
        return;
    }
    target = Vector3(569.0f, 839.0f, 0.0f);
    FieldMap* field = currentField();
    for (int which = 0; which < 2 && field != nullptr; ++which) {
        SimpleParticleEmitRequest request;
        std::strncpy(request.m_name, kParticleNames[kind - 1][which], sizeof request.m_name - 1);
        request.m_flags = SimpleParticleEmitRequest::kLoop;
        request.m_duration = 1.0f;
        request.m_interval = which == 0 ? 1.0f : 0.015f;
        request.m_count = 1;
        request.m_burstCount = which == 0 ? 1 : -1;
        SimpleParticleEmitter* emitter = field->getSimpleParticles(1).emit(request);
        if (emitter != nullptr) {
            // The emitter keeps a pointer into this particle, which is how it follows the flight.
            // The emitters must therefore be removed before the particle is deleted.
            emitter->m_positionSource = &screenPosition;
            (void)emitters.pushBack(emitter);
        }
    }
    const float point[3] = {worldPoint.getX(), worldPoint.getY(), worldPoint.getZ()};
    float screen[2] = {};
    float depth = 0.0f;
    (void)UIServices::projectToScreen(point, screen, &depth);
    screenPosition = Vector3(screen[0], screen[1], depth);
    // Points away from the gauge, then turns by the given angle. With the gauge straight to the
    // right and an angle of 90 this gives 270, before the random 10 to 45 degrees to either side.
    float theta = std::atan2(target.getY() - screenPosition.getY(), target.getX() - screenPosition.getX()) / kPopupRadiansPerDegree +
                  180.0f + angleDegrees;
    const float spread = randomFloatRange(10.0f, 45.0f);
    theta += randomUint() % 2u == 0 ? spread : -spread;
    velocity = Vector3(std::cos(theta * kPopupRadiansPerDegree), std::sin(theta * kPopupRadiansPerDegree), 0.0f) * speed;
    life = randomFloatRange(2.88f, 4.32f);
    elapsed = 0.0f;
}

// Has to run before the particle is deleted, since the emitters read its screenPosition.
void KillParticle::releaseEmitters() {
    FieldMap* field = currentField();
    for (SimpleParticleEmitter* emitter : emitters) {
        if (field != nullptr && emitter != nullptr) {
            // It lives in one of the two; the other finds nothing to remove.
            field->getSimpleParticles(0).removeEmitter(emitter);
            field->getSimpleParticles(1).removeEmitter(emitter);
        }
    }
    (void)emitters.reset();
}

}  // namespace Mg16

// Null when all popups are busy or none have been allocated, so callers must test the result.
Mg16::Popup* MG16::firstFreePopup() {
    for (std::uint32_t n = 0; n < kPopupCount && popups != nullptr; ++n) {
        if (popups[n].isFree()) {
            return &popups[n];
        }
    }
    return nullptr;
}

void MG16::spawnPopup(Mg16::Popup& p, std::int32_t amount, const Vector3& at, float size, std::int32_t kind,
                      const Mg16::Chr* follow) {
    // The display has three digits, so 1500 shows as 999. Zero or a negative amount gives 0, which
    // update() doesn't draw.
    p.value = static_cast<std::uint32_t>(std::clamp(amount, 0, 999));
    p.position = at;
    p.follow = follow;
    p.kind = kind;
    p.scale = size * 0.0064f;
    const KX3App* app = getApp();
    // Play time orders the popups by age. Kind 1 is ranked as if it came 2 later, which puts it
    // after others spawned shortly afterwards.
    p.sortKey = static_cast<float>(app != nullptr ? app->getPlayTime() : 0.0) + (kind == 1 ? 2.0f : 0.0f);
    if (kind == 2) {
        p.scale = 0.00192f;
    } else {
        // Distant hits get larger numbers to stay readable: the factor is 1 up to z 20, 1.34 at
        // 30, and 1.68 from 40 on.
        p.scale *= 1.0f + (std::clamp(at.getZ(), 20.0f, 40.0f) - 20.0f) / 20.0f * 0.68f;
        // Scattered by up to 50 units times the final scale, so several hits on one spot don't
        // cover each other.
        const float dx = randomFloatRange(-1.0f, 1.0f) * 50.0f * p.scale;
        const float dy = randomFloatRange(-1.0f, 1.0f) * 50.0f * p.scale;
        p.position = Vector3(at.getX() + dx, at.getY() + dy, at.getZ());
    }
    restartEases(p);
}

void MG16::updatePopups(float dt) {
    for (std::uint32_t n = 0; n < kPopupCount && popups != nullptr; ++n) {
        popups[n].update(dt);
    }
}

// The list in play owns the new node, so the returned pointer must not be deleted and is good only
// until the particle arrives or the list is freed.
Mg16::KillParticle* MG16::newKillParticle(std::int32_t kind, float angleDegrees, float speed, const Vector3& at) {
    auto* node = new Mg16::KillParticle();
    node->kind = kind;
    node->setUp(angleDegrees, speed, at);
    Mg16::KillParticle** tail = &play.killParticles;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = node;
    return node;
}

void MG16::moveKillParticles(float dt) {
    bool sounded = false;
    // link holds the address of the pointer leading to the current node, so a node can be unlinked
    // without tracking its predecessor. After a removal link stays put, because it already leads
    // to the next node.
    Mg16::KillParticle** link = &play.killParticles;
    while (Mg16::KillParticle* node = *link) {
        if ((node->flags & 1u) != 0 || node->kind < 1 || node->kind > 3) {
            link = &node->next;
            continue;
        }
        node->elapsed = std::min(node->elapsed + dt, node->life);
        const float t = node->life > 0.0f ? node->elapsed / node->life : 1.0f;
        const Vector3 d = node->target - node->screenPosition;
        const float m = Zizuz::Math::length(d);
        if (!(m > 0.0f)) {
            link = &node->next;
            continue;
        }
        if (m < kGaugeArrival) {
            const bool wasFull = uiMgr != nullptr && uiMgr->bombGauge != nullptr &&
                                 uiMgr->bombGauge->setValue(uiMgr->bombGauge->value + 1.0f, 0.1f);
            // Several particles may arrive in one call, but only the first plays a sound, chosen
            // by what the gauge returned for it.
            if (!sounded) {
                Mg16::playSound(wasFull ? 12314 : 14085);
                sounded = true;
            }
            *link = node->next;
            node->releaseEmitters();
            delete node;
            continue;
        }
        // Smoothstep: the pull toward the gauge is weak at first and takes the whole remaining
        // distance at the end of life. At t 0.25 it is 0.156, at 0.5 it is 0.5.
        const float s = t * t * (3.0f - 2.0f * t);
        const Vector3 old = node->velocity;
        // The outward burst loses 4 percent per call, whatever dt is, leaving about 66 percent
        // after ten calls. This move still uses the speed from before the loss.
        node->velocity = node->velocity * 0.96f;
        node->screenPosition = node->screenPosition + d / m * std::min(m, s * m) + old;
        link = &node->next;
    }
}

void MG16::freeKillParticles() {
    while (Mg16::KillParticle* node = play.killParticles) {
        // The head moves on before the node is deleted, because next can't be read afterwards.
        play.killParticles = node->next;
        node->releaseEmitters();
        delete node;
    }
}

// Twenty particles 18 degrees apart make a full circle, turned by a random start so that bursts
// differ.
void MG16::burstKillParticles(const Vector3& at) {
    const float start = static_cast<float>(randomUint() % 360u);
    for (int j = 0; j < 20; ++j) {
        // burstCount runs on between bursts. From 0, the first burst has seven of kind 1 and
        // thirteen of kind 2, and the next one continues the pattern at 20.
        const std::int32_t kind = burstCount % 3 == 0 ? 1 : 2;
        ++burstCount;
        (void)newKillParticle(kind, static_cast<float>(j) * 18.0f + start, 22.5f, at);
    }
}
