/*
 * Reads particle definitions from XML into one global list and runs the emitters and particles
 * built from them. A manager's emit looks up a definition and queues an emitter; each manager
 * update first runs the emitters, which spawn particles in bursts, and then the particles, which
 * follow their definition's curves until their life ends. Emitters and particles keep raw pointers
 * to definitions, and particles may point at their emitter, so an emitter's destructor has the
 * manager delete or detach its particles.
 */
#include "game/objects/simple_particles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/core/file.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "framework/core/xml_reader.h"
#include "game/objects/bounded_text.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kTwoPi;

namespace {

constexpr float kFall = 9.8f;
// The tolerance for an axis pointing straight down and for a scale variation that counts as none.
constexpr float kEpsilon = 1.1920929e-7f;

// The loader's list, in file order.
SimpleParticleDef* g_definitions = nullptr;

// Names compare without regard to case, for elements, attributes, values and particle ids alike.
bool isNamed(const char* a, const char* b) { return _stricmp(a, b) == 0; }

// Not lerp: batched beside a source that includes <math.h>, the name
// would meet std::lerp, which rounds differently.
float lerpAt(float s, float a, float b) { return a + (b - a) * s; }

std::uint32_t interpKind(const char* value) {
    if (isNamed(value, "ease")) {
        return SimpleParticleDef::kEase;
    }
    if (isNamed(value, "ease-in")) {
        return SimpleParticleDef::kEaseIn;
    }
    if (isNamed(value, "ease-out")) {
        return SimpleParticleDef::kEaseOut;
    }
    // Any unrecognised name gives linear interpolation without a message.
    return SimpleParticleDef::kLinear;
}

// A zero vector has no direction, so the fallback is returned instead of dividing by 0.
Vector3 normalised(const Vector3& v, const Vector3& fallback) {
    const float length = std::sqrt(Zizuz::Math::lengthSqr(v));
    return length > 0.0f ? v * (1.0f / length) : fallback;
}

// A point of the disc of that radius, uniformly spread.
void discPoint(float radius, float& x, float& z) {
    // The square root evens out the spread, because area grows with the square of the radius. With
    // a radius of 2, draws below 0.25 land within distance 1: a quarter of the points in a quarter
    // of the area.
    const float distance = std::sqrt(randomFloatRange(0.0f, 1.0f)) * radius;
    const float angle = randomFloatRange(0.0f, kTwoPi);
    x = distance * std::cos(angle);
    z = distance * std::sin(angle);
}

// A point of the cylinder of radius 1 spanning heights -1 to 1, normalised.
Vector3 randomDirection() {
    // The result always has length 1, but the directions are not spread evenly over the sphere,
    // since the points come from a cylinder.
    float x = 0.0f;
    float z = 0.0f;
    discPoint(1.0f, x, z);
    return normalised(Vector3(x, randomFloatRange(-1.0f, 1.0f), z), Vector3(0.0f, 1.0f, 0.0f));
}

// v turned by the shortest rotation that takes +Y onto the unit axis.
Vector3 turnFromUp(const Vector3& v, const Vector3& axisTo) {
    const float c = axisTo.getY();
    // The general formula divides by 1 + c, which reaches 0 when the axis points straight down.
    if (c <= -1.0f + kEpsilon) {
        // Straight down: half a turn about X.
        return Vector3(v.getX(), -v.getY(), -v.getZ());
    }
    // Rodrigues about k = Y x d (unnormalised, |k| = sin).
    const Vector3 k(axisTo.getZ(), 0.0f, -axisTo.getX());
    const Vector3 kv = Zizuz::Math::cross(k, v);
    const float kDotV = Zizuz::Math::dot(k, v);
    // Dividing by 1 + c stands for (1 - cos) / sin squared, so k needs no normalising. For the
    // axis (1, 0, 0) and v = (0, 1, 0), c is 0, k is (0, 0, -1) and kv is (1, 0, 0), which is the
    // axis itself. The axis must have unit length.
    return v * c + kv + k * (kDotV / (1.0f + c));
}

// ---- The definition file ----

class DefinitionReader {
public:
    static void onStart(void* user, const char* element, const char** attributes) {
        static_cast<DefinitionReader*>(user)->readElement(element, attributes);
    }
    static void onEnd(void*, const char*) {}

    bool m_orphanLogged = false;

private:
    template <class Handler>
    static void forEachAttribute(const char** attributes, Handler handler) {
        // Attributes come as name and value pairs ended by a null; a name without a value ends the
        // walk too.
        for (std::uint32_t n = 0; attributes != nullptr && attributes[n] != nullptr && attributes[n + 1] != nullptr;
             n += 2) {
            handler(attributes[n], attributes[n + 1]);
        }
    }
    static float number(const char* value) { return static_cast<float>(std::atof(value)); }
    static std::int32_t integer(const char* value) { return std::atoi(value); }
    // Only ever sets the bit: a value of 0 leaves the flag as it was.
    static void flag(SimpleParticleDef& d, std::uint32_t bit, const char* value) {
        if (integer(value) != 0) {
            d.m_flags |= bit;
        }
    }

    // The tail is the particle being read, because readParticle appends each new definition before
    // its child elements arrive.
    SimpleParticleDef* last() const {
        SimpleParticleDef* d = g_definitions;
        while (d != nullptr && d->m_next != nullptr) {
            d = d->m_next;
        }
        return d;
    }

    void readElement(const char* element, const char** attributes);
    void readParticle(const char** attributes);
};

void DefinitionReader::readParticle(const char** attributes) {
    auto* d = new SimpleParticleDef;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (isNamed(name, "id")) {
            ObjectText::copyBounded(d->m_id, sizeof d->m_id - 1, value);
        } else if (isNamed(name, "loop")) {
            flag(*d, SimpleParticleDef::kLoop, value);
        } else if (isNamed(name, "attach")) {
            flag(*d, SimpleParticleDef::kAttach, value);
        } else if (isNamed(name, "kill")) {
            flag(*d, SimpleParticleDef::kKill, value);
        } else if (isNamed(name, "y_only")) {
            flag(*d, SimpleParticleDef::kYOnly, value);
        } else if (isNamed(name, "z_bias")) {
            d->m_zBias = number(value);
        }
    });
    // Appending keeps file order, and findDefinition relies on it: of two definitions with the
    // same id, the earlier one is found. A particle without an id is added as well.
    if (SimpleParticleDef* tail = last()) {
        tail->m_next = d;
    } else {
        g_definitions = d;
    }
}

// End tags are ignored, so a child element applies to the latest particle by its place in the
// file, not by nesting.
void DefinitionReader::readElement(const char* element, const char** attributes) {
    if (element == nullptr) {
        return;
    }
    if (isNamed(element, "particle")) {
        readParticle(attributes);
        return;
    }
    static const char* const kChildren[] = {"tex", "time", "pos", "vec", "spd", "force", "scl", "rot", "rgb", "alpha"};
    bool known = false;
    for (const char* child : kChildren) {
        known = known || isNamed(element, child);
    }
    // Tested before looking for a particle, so that a root or other unknown element does not set
    // off the orphan message.
    if (!known) {
        return;
    }
    SimpleParticleDef* d = last();
    if (d == nullptr) {
        // Nothing to apply it to: said once per file.
        if (!m_orphanLogged) {
            Zizuz::logPrintf(1, "SimpleParticleManager: \"%s\" before the first particle is ignored\n", element);
            m_orphanLogged = true;
        }
        return;
    }
    // Attributes that are absent, or whose names are not known for the element, leave the
    // definition's present values in place.
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (isNamed(element, "tex")) {
            if (isNamed(name, "xy")) {
                parseFloats(d->m_texXY, 2, value);
            } else if (isNamed(name, "wh")) {
                parseFloats(d->m_texWH, 2, value);
            } else if (isNamed(name, "blend")) {
                // Anything but "add" means alpha blending. The type attributes below work
                // likewise: an unknown position becomes the origin and an unknown direction the
                // sphere.
                d->m_blend = isNamed(value, "add") ? SimpleParticleDef::kBlendAdd : SimpleParticleDef::kBlendAlpha;
            }
        } else if (isNamed(element, "time")) {
            if (isNamed(name, "min")) {
                d->m_lifeMin = number(value);
            } else if (isNamed(name, "max")) {
                d->m_lifeMax = number(value);
            }
        } else if (isNamed(element, "pos")) {
            if (isNamed(name, "type")) {
                d->m_positionKind = isNamed(value, "sphere")     ? SimpleParticleDef::kSphere
                                    : isNamed(value, "cylinder") ? SimpleParticleDef::kCylinder
                                                            : SimpleParticleDef::kOrigin;
            } else if (isNamed(name, "radius")) {
                d->m_radius = number(value);
            } else if (isNamed(name, "top")) {
                d->m_top = number(value);
            } else if (isNamed(name, "bottom")) {
                d->m_bottom = number(value);
            }
        } else if (isNamed(element, "vec")) {
            if (isNamed(name, "type")) {
                d->m_directionKind =
                    isNamed(value, "cone") ? SimpleParticleDef::kDirectionCone : SimpleParticleDef::kDirectionSphere;
            } else if (isNamed(name, "radius")) {
                d->m_coneRadius = number(value);
            } else if (isNamed(name, "dir")) {
                parseVector3(d->m_direction, value);
            }
        } else if (isNamed(element, "spd")) {
            if (isNamed(name, "p0")) {
                d->m_speed[0] = number(value);
            } else if (isNamed(name, "p1")) {
                d->m_speed[1] = number(value);
            } else if (isNamed(name, "interp")) {
                d->m_speedInterp = interpKind(value);
            }
        } else if (isNamed(element, "force")) {
            if (isNamed(name, "gravity")) {
                d->m_gravity = number(value);
            } else if (isNamed(name, "wind")) {
                d->m_wind = number(value);
            }
        } else if (isNamed(element, "scl")) {
            if (isNamed(name, "p0")) {
                parseFloats(d->m_scale0, 2, value);
            } else if (isNamed(name, "p1")) {
                parseFloats(d->m_scale1, 2, value);
            } else if (isNamed(name, "interp")) {
                d->m_scaleInterp = interpKind(value);
            } else if (isNamed(name, "rand")) {
                d->m_scaleRandom = number(value);
            }
        } else if (isNamed(element, "rot")) {
            if (isNamed(name, "p0")) {
                d->m_rotation[0] = number(value);
            } else if (isNamed(name, "p1")) {
                d->m_rotation[1] = number(value);
            } else if (isNamed(name, "interp")) {
                d->m_rotationInterp = interpKind(value);
            } else if (isNamed(name, "rand")) {
                d->m_rotationRandom = number(value);
            }
        } else if (isNamed(element, "rgb")) {
            if (isNamed(name, "p0")) {
                parseFloats(d->m_colour0, 3, value);
            } else if (isNamed(name, "p1")) {
                parseFloats(d->m_colour1, 3, value);
            } else if (isNamed(name, "interp")) {
                d->m_colourInterp = interpKind(value);
            }
        } else if (isNamed(element, "alpha")) {
            if (isNamed(name, "val")) {
                d->m_alpha = number(value);
            } else if (isNamed(name, "in")) {
                d->m_alphaIn = number(value);
            } else if (isNamed(name, "out")) {
                d->m_alphaOut = number(value);
            } else if (isNamed(name, "interp")) {
                d->m_alphaInterp = interpKind(value);
            }
        }
    });
}

// A looping definition without a life has no place on its curves: said once
// at load; its particles die at their first update.
void reportLifelessLoops() {
    for (const SimpleParticleDef* d = g_definitions; d != nullptr; d = d->m_next) {
        if ((d->m_flags & SimpleParticleDef::kLoop) != 0 && !(d->m_lifeMax > 0.0f)) {
            Zizuz::logPrintf(1, "SimpleParticleManager: looping particle \"%s\" has no life; its particles die at once\n",
                             d->m_id);
        }
    }
}

}  // namespace

// Each curve maps 0 to 0 and 1 to 1, with t expected in that range. At t = 0.25, ease gives 0.156,
// ease-in 0.0625, ease-out 0.4375 and linear 0.25.
float SimpleParticleDef::interpolate(std::uint32_t kind, float t) {
    switch (kind) {
    case kEase:
        return 3.0f * t * t - 2.0f * t * t * t;
    case kEaseIn:
        return t * t;
    case kEaseOut:
        return (2.0f - t) * t;
    default:
        return t;
    }
}

// ---- Definitions ----

bool SimpleParticleManager::loadDefinitions(const char* root) {
    char path[260];
    snprintf_s(path, sizeof path, "%s/effects/simple_particle/simple_particle.xml", root != nullptr ? root : "data");
    FFile file;
    if (!file.open(path, 0)) {
        frameworkLog(2, "SimpleParticleManager: no definitions \"%s\"\n", path);
        return false;
    }
    DefinitionReader reader;
    XmlReader xml;
    ObjectText::copyBounded(xml.m_fileName, sizeof xml.m_fileName - 1, path);
    xml.m_sourceFile = &file;
    xml.parse(&reader, &DefinitionReader::onStart, &DefinitionReader::onEnd);
    file.close();
    reportLifelessLoops();
    // True means that the file was opened, not that any particle was read from it. Definitions
    // already loaded stay in the list, and new ones go behind them.
    return true;
}

void SimpleParticleManager::loadDefinitionsText(const char* text, std::uint32_t length) {
    DefinitionReader reader;
    parseXmlMemory(text, length, &reader, &DefinitionReader::onStart, &DefinitionReader::onEnd);
    reportLifelessLoops();
}

// Living emitters and particles read their definition through a raw pointer, so every manager has
// to be cleared before this runs.
void SimpleParticleManager::freeDefinitions() {
    while (SimpleParticleDef* d = g_definitions) {
        g_definitions = d->m_next;
        delete d;
    }
}

const SimpleParticleDef* SimpleParticleManager::getDefinitions() { return g_definitions; }

const SimpleParticleDef* SimpleParticleManager::findDefinition(const char* id) {
    // A null id ends the loop at once and gives null, like an id that is not in the list.
    for (const SimpleParticleDef* d = g_definitions; d != nullptr && id != nullptr; d = d->m_next) {
        if (isNamed(d->m_id, id)) {
            return d;
        }
    }
    return nullptr;
}

// ---- Emitters ----

SimpleParticleEmitter::SimpleParticleEmitter(SimpleParticleManager* manager, const SimpleParticleDef* definition,
                                             const SimpleParticleEmitRequest& request)
    : m_manager(manager),
      m_definition(definition),
      m_flags(request.m_flags),
      m_position(request.m_position[0], request.m_position[1], request.m_position[2]),
      m_duration(request.m_duration),
      m_interval(request.m_interval),
      m_count(request.m_count),
      m_burstsLeft(request.m_burstCount) {}

// Runs while the emitter's position and definition are still readable, because releaseParticlesOf
// needs both. The manager must therefore outlive its emitters.
SimpleParticleEmitter::~SimpleParticleEmitter() {
    if (m_manager != nullptr) {
        m_manager->releaseParticlesOf(this);
    }
}

// Returns -1 when the manager should delete the emitter and 0 to keep it. A paused emitter stops
// completely: neither its time nor its position moves on.
std::int32_t SimpleParticleEmitter::update(float dt) {
    if ((m_flags & SimpleParticleEmitRequest::kPaused) != 0) {
        return 0;
    }
    if (m_positionSource != nullptr) {
        m_position = *m_positionSource;
    }
    // Comes after the position source, so a node with a world matrix wins when both are set.
    if (m_node != nullptr && m_node->getLocalToWorldMatrix() != nullptr) {
        m_position = m_node->getLocalToWorldMatrix()->getMatrix().getTranslation();
    }
    m_elapsed = std::fmin(m_elapsed + dt, m_duration);
    if (m_elapsed >= m_duration) {
        // The end is tested before any burst. A one-shot emitter whose duration is no longer than
        // its first dt is removed without having spawned anything.
        if ((m_flags & SimpleParticleEmitRequest::kLoop) == 0) {
            return -1;
        }
        // A new round starts with a burst due at once, but m_burstsLeft is not refilled, so a
        // limited number of bursts is shared by all rounds.
        m_elapsed = 0.0f;
        m_countdown = 0.0f;
    }
    // Clamping to exactly 0 makes the comparison below reliable. With an interval of 0.1 and dt of
    // 0.04, the countdown runs 0.06, 0.02, 0, so the burst comes at the third update. The
    // overshoot is dropped, and no update gives more than one burst.
    m_countdown = std::fmax(0.0f, m_countdown - dt);
    if (m_countdown != 0.0f) {
        return 0;
    }
    // A count of -1 passes both tests without being reduced, so the bursts go on. At 0 the emitter
    // stays alive until its duration ends but spawns nothing more.
    if (m_burstsLeft > 0) {
        --m_burstsLeft;
    } else if (m_burstsLeft != -1) {
        return 0;
    }
    m_countdown = m_interval;
    for (std::uint32_t n = 0; n < m_count && m_manager != nullptr; ++n) {
        (void)m_manager->spawnElement(this);
    }
    return 0;
}

// ---- Particles ----

SimpleParticleElement::SimpleParticleElement(SimpleParticleManager* manager, const SimpleParticleDef* definition,
                                             SimpleParticleEmitter* emitter)
    : m_manager(manager), m_definition(definition), m_emitter(emitter) {}

// Returns -1 when the particle should be deleted. All drawn values except the position are
// computed afresh from the age, while m_offset and m_gravityDrift build up from update to update.
std::int32_t SimpleParticleElement::update(float dt) {
    const SimpleParticleDef& d = *m_definition;
    // A life of 0 has no place on the curves: the particle is dead, looping or not.
    if (!(m_life > 0.0f)) {
        return -1;
    }
    m_age = std::fmin(m_age + dt, m_life);
    if (m_age >= m_life) {
        if ((d.m_flags & SimpleParticleDef::kLoop) == 0) {
            return -1;
        }
        // Looping restarts the curves only; the particle carries on from the offset and drift it
        // has reached.
        m_age = 0.0f;
    }
    // Always below 1, since an age that reaches the life has either returned or gone back to 0.
    const float t = m_age / m_life;
    const float speed = lerpAt(SimpleParticleDef::interpolate(d.m_speedInterp, t), d.m_speed[0], d.m_speed[1]);
    // Per update, not per second.
    if (dt != 0.0f) {
        m_offset = m_offset + m_directionVector * speed;
    }
    // The drift is added before it grows. With gravity 1, dt 0.1 and a drift starting at 0, each
    // update adds -0.098 to it, so the offset falls by 0, then 0.098, then 0.196.
    m_offset = m_offset + m_gravityDrift;
    m_gravityDrift.setY(m_gravityDrift.getY() - kFall * d.m_gravity * dt * dt);
    // An attached particle moves with the emitter's present position, which the manager has
    // already updated this frame. The others stay relative to the point where they were spawned.
    const bool attached = m_emitter != nullptr && (d.m_flags & SimpleParticleDef::kAttach) != 0;
    m_position = m_offset + (attached ? m_emitter->m_position : m_spawnBase);

    const float sizeT = SimpleParticleDef::interpolate(d.m_scaleInterp, t);
    m_size[0] = lerpAt(sizeT, d.m_scale0[0], d.m_scale1[0]) * m_scaleFactor;
    m_size[1] = lerpAt(sizeT, d.m_scale0[1], d.m_scale1[1]) * m_scaleFactor;
    m_rotation = lerpAt(SimpleParticleDef::interpolate(d.m_rotationInterp, t), d.m_rotation[0], d.m_rotation[1]) +
                 m_rotationOffset;
    const float colourT = SimpleParticleDef::interpolate(d.m_colourInterp, t);
    for (int c = 0; c < 3; ++c) {
        m_colour[c] = lerpAt(colourT, d.m_colour0[c], d.m_colour1[c]);
    }
    // With alpha 0.8, in 0.2, out 0.75 and linear fading, t = 0.1 gives 0.4 on the way in and t =
    // 0.875 gives 0.4 on the way out. An in value of 0 or an out value of 1 never enters its
    // branch, so neither division meets 0. If the ranges overlap, fading in wins.
    if (t < d.m_alphaIn) {
        m_alpha = lerpAt(SimpleParticleDef::interpolate(d.m_alphaInterp, std::fmin(1.0f, t / d.m_alphaIn)), 0.0f, d.m_alpha);
    } else if (t > d.m_alphaOut) {
        m_alpha = lerpAt(SimpleParticleDef::interpolate(d.m_alphaInterp, std::fmin(1.0f, (t - d.m_alphaOut) / (1.0f - d.m_alphaOut))),
                       d.m_alpha, 0.0f);
    } else {
        m_alpha = d.m_alpha;
    }
    // The emitter's scale counts only while the particle is still linked to it.
    if (m_emitter != nullptr) {
        m_alpha *= m_emitter->m_alphaScale;
    }
    const Zizuz::PRendering::PTexture2D* texture = m_manager != nullptr ? m_manager->getTexture() : nullptr;
    const float width = texture != nullptr ? static_cast<float>(texture->m_width) : 0.0f;
    const float height = texture != nullptr ? static_cast<float>(texture->m_height) : 0.0f;
    // Converts the pixel rectangle to fractions of the texture: 32 pixels of 256 give 0.125. Done
    // at each update, so a changed texture is picked up; without one, all four values are 0.
    m_texel[0] = width > 0.0f ? d.m_texWH[0] / width : 0.0f;
    m_texel[1] = height > 0.0f ? d.m_texWH[1] / height : 0.0f;
    m_texel[2] = width > 0.0f ? d.m_texXY[0] / width : 0.0f;
    m_texel[3] = height > 0.0f ? d.m_texXY[1] / height : 0.0f;
    return 0;
}

// ---- The manager ----

SimpleParticleManager::~SimpleParticleManager() { deleteEmitters(); }

// The manager owns the returned emitter and may delete it in a later update, so a kept pointer can
// go stale. Nothing is spawned until the next update.
SimpleParticleEmitter* SimpleParticleManager::emit(const SimpleParticleEmitRequest& request) {
    const SimpleParticleDef* definition = findDefinition(request.m_name);
    if (definition == nullptr) {
        Zizuz::logPrintf(1, "SimpleParticleManager::emit(): invalid id: %s\n", request.m_name);
        return nullptr;
    }
    auto* emitter = new SimpleParticleEmitter(this, definition, request);
    if (emitter != nullptr) {
        m_emitters.append(emitter);
    }
    return emitter;
}

// Emitters go first, so a particle spawned in this call also gets its first timed update here.
// Deleting an emitter changes the particle list, which is not being walked at that moment.
void SimpleParticleManager::update(float dt) {
    m_emitters.removeIf([dt](SimpleParticleEmitter* emitter) { return emitter->update(dt) == -1; },
                        [](SimpleParticleEmitter* emitter) { delete emitter; });
    ParticleInstancing::update(dt);
}

void SimpleParticleManager::removeEmitter(SimpleParticleEmitter* emitter) {
    if (emitter != nullptr && m_emitters.remove(emitter)) {
        delete emitter;
    }
}

// The owner is only compared as an address and never read. A null owner matches the emitters whose
// m_owner is null.
void SimpleParticleManager::removeEmittersOfOwner(const void* owner) {
    m_emitters.removeIf([owner](SimpleParticleEmitter* emitter) { return emitter->m_owner == owner; },
                        [](SimpleParticleEmitter* emitter) { delete emitter; });
}

// The manager's destructor calls this before the base class deletes the particles, because each
// emitter's destructor still walks that list.
void SimpleParticleManager::deleteEmitters() {
    while (SimpleParticleEmitter* emitter = m_emitters.popFront()) {
        delete emitter;
    }
}

// Every particle of the emitter is either deleted, when its definition has kKill, or detached to
// live out its life alone.
void SimpleParticleManager::releaseParticlesOf(const SimpleParticleEmitter* emitter) {
    const SimpleParticleDef* d = emitter->m_definition;
    const bool kill = d != nullptr && (d->m_flags & SimpleParticleDef::kKill) != 0;
    const bool attach = d != nullptr && (d->m_flags & SimpleParticleDef::kAttach) != 0;
    m_elements.removeIf(
        [&](ParticleElementBase* element) {
            // The cast relies on this list holding nothing but SimpleParticleElement objects, so
            // no other kind may be passed to addElement on this manager.
            auto* particle = static_cast<SimpleParticleElement*>(element);
            if (particle->m_emitter != emitter) {
                return false;
            }
            if (kill) {
                return true;
            }
            if (attach) {
                // Keeps the particle from jumping when it is detached. Spawned at x = 0 with
                // offset 1 and an emitter now at 5, it is drawn at 6; without the new base it
                // would fall back to 1.
                particle->m_spawnBase = emitter->m_position;
            }
            // The emitter is about to be freed, and later updates test this pointer before reading
            // it.
            particle->m_emitter = nullptr;
            return false;
        },
        [](ParticleElementBase* element) { delete element; });
}

// Differs from the base version in keeping the instance block, so the manager can emit and fill
// again without another setup.
void SimpleParticleManager::clear() {
    deleteEmitters();
    clearElements();
}

std::uint32_t SimpleParticleManager::getEmitterCount() const {
    std::uint32_t count = 0;
    for (const SimpleParticleEmitter* e = m_emitters.first(); e != nullptr; e = e->m_next) {
        ++count;
    }
    return count;
}

SimpleParticleElement* SimpleParticleManager::spawnElement(SimpleParticleEmitter* emitter) {
    const SimpleParticleDef* d = emitter != nullptr ? emitter->m_definition : nullptr;
    if (d == nullptr) {
        return nullptr;
    }
    auto* p = new SimpleParticleElement(this, d, emitter);
    if (p == nullptr) {
        return nullptr;
    }
    p->m_spawnBase = emitter->m_position;
    switch (d->m_positionKind) {
    case SimpleParticleDef::kSphere:
        // The direction has length 1, so the points lie on the surface of the sphere, not inside
        // it.
        p->m_offset = randomDirection() * d->m_radius;
        break;
    case SimpleParticleDef::kCylinder: {
        float x = 0.0f;
        float z = 0.0f;
        discPoint(d->m_radius, x, z);
        p->m_offset = Vector3(x, randomFloatRange(d->m_bottom, d->m_top), z);
        break;
    }
    default:
        p->m_offset = Vector3(0.0f, 0.0f, 0.0f);
        break;
    }
    if (d->m_directionKind == SimpleParticleDef::kDirectionCone) {
        float x = 0.0f;
        float z = 0.0f;
        // The disc lies at height 1, so its radius is the tangent of the cone's half angle: a
        // radius of 1 opens it 45 degrees to each side.
        discPoint(d->m_coneRadius, x, z);
        const Vector3 sample = normalised(Vector3(x, 1.0f, z), Vector3(0.0f, 1.0f, 0.0f));
        // A zero direction in the definition falls back to straight up, which leaves the sample
        // unturned.
        p->m_directionVector = turnFromUp(sample, normalised(d->m_direction, Vector3(0.0f, 1.0f, 0.0f)));
    } else {
        p->m_directionVector = randomDirection();
    }
    p->m_additive = d->m_blend == SimpleParticleDef::kBlendAdd ? 1 : 0;
    p->m_yOnly = (d->m_flags & SimpleParticleDef::kYOnly) != 0 ? 1 : 0;
    p->m_zBias = d->m_zBias;
    p->m_life = randomFloatRange(d->m_lifeMin, d->m_lifeMax);
    // A value of 1 means no variation and is skipped; 0.5 gives each particle a factor between 0.5
    // and 1, used for both width and height.
    if (std::fabs(d->m_scaleRandom - 1.0f) > kEpsilon) {
        p->m_scaleFactor = randomFloatRange(d->m_scaleRandom, 1.0f);
    }
    if (d->m_rotationRandom > 0.0f) {
        p->m_rotationOffset = randomFloatRange(-d->m_rotationRandom, d->m_rotationRandom);
    }
    // From here the list owns the particle. The update with dt 0 then sets its size, colour, alpha
    // and texels for age 0. Its result is ignored, so a particle without a life stays in the list
    // until the next update removes it.
    addElement(p);
    (void)p->update(0.0f);
    return p;
}
