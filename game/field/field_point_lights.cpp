// Point-light instances: the lights of the frame (the player's own light,
// the map's lights, lights attached to objects and characters) collected,
// culled and written into one instance block, drawn as light volumes.
#include <cstring>
#include <new>

#include "engine/geometry/block_copies.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/visibility/visibility_query.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_occluder_use.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PGeometry::PDataBlockD3D11;
using Zizuz::PGeometry::PMeshSegment;

// Turns a time type into the bit that a light's flags must contain: type 0 gives 0x100 and type 10
// gives 0x10. Types outside 0 to 13 give 0 too, and since callers test flags & bit, a 0 matches no
// light.
std::uint16_t lightTimeBit(std::int32_t timeType) {
    // Rain and the two fogs (7-9) have no bit: no light shows under them.
    static constexpr std::uint16_t kBits[14] = {0x100, 0x2000, 0x800, 0x4000, 0x8000, 0x200, 0x400,
                                                0,     0,      0,     0x10,   0x20,   0x40,  0x80};
    return timeType >= 0 && timeType < 14 ? kBits[timeType] : 0;
}

// Prepares the ring of instance segments and the bounds array that collectPointLights fills. A
// failed allocation returns 13 and leaves what was already made in place.
int FieldMap::createLightBlocks() {
    noteStep("createLightBlocks");
    for (PMeshSegment*& slot : m_instancing.lightSlots) {
        slot = makeInstanceSegment(slot, InstanceGroup::kBufferedCopies, FieldInstancing::kLightCapacity);
        if (slot == nullptr) {
            return 13;
        }
    }
    // Allocated once and kept, so calling this again reuses the array instead of replacing it.
    if (m_instancing.lightBounds == nullptr) {
        m_instancing.lightBounds = new (std::nothrow) Zizuz::PRendering::PMeshInstanceBounds[FieldInstancing::kLightCapacity];
        if (m_instancing.lightBounds == nullptr) {
            return 13;
        }
    }
    m_instancing.lightRingSlot = 0;
    m_instancing.lightCount = 0;
    return 0;
}

void FieldMap::freeLightBlocks() {
    noteStep("freeLightBlocks");
    m_instancing.releaseLights();
}

namespace {

// Appends one light with its colour scaled by factor and its enclosing box: a coordinate of 10
// with radius 3 gives a box minimum of 7 and a size of 6. A full list returns false and is left
// unchanged.
bool addLight(FieldInstancing& in, const Vector3& position, float radius, const float colour[3], float factor) {
    if (in.lightEntryCount >= FieldInstancing::kLightCapacity) {
        return false;
    }
    PointLightEntry& entry = in.lights[in.lightEntryCount++];
    entry.position = position;
    entry.radius = radius;
    for (int k = 0; k < 3; ++k) {
        entry.colour[k] = colour[k] * factor;
        entry.boxMin[k] = position[k] - radius;
        entry.boxSize[k] = radius * 2.0f;
    }
    entry.colourWord = 0;
    // Starts as visible so that the light is still drawn when the cull in collectPointLights
    // doesn't run.
    entry.visible = 1;
    return true;
}

void addAttachedLights(FieldInstancing& in, const ObjectBase& object, std::uint16_t timeBit) {
    for (std::uint32_t n = 0; n < object.getAttachedLightCount(); ++n) {
        const ObjectBase::AttachedLight* light = object.getAttachedLight(n);
        if (light == nullptr || light->m_handle == nullptr || (light->m_flags & timeBit) == 0) {
            continue;
        }
        const Matrix4 node = light->m_handle->getWorldMatrix();
        // The length of the node's first axis stands for its whole scale, so a range of 5 under a
        // scale of 2 reaches 10. Uneven scaling on the other axes isn't taken into account.
        const float scale = Zizuz::Math::length(node.getCol(0).getXYZ());
        const float colour[3] = {light->m_colour[0], light->m_colour[1], light->m_colour[2]};
        (void)addLight(in, node.getCol(3).getXYZ(), light->m_range * scale, colour, 1.0f);
    }
}

}  // namespace

// Rebuilds the light list for the frame, culls it and writes the visible entries into the next
// ring segment. drawPointLights relies on the lightRingSlot and lightCount left here, so this has
// to run first.
void FieldMap::collectPointLights() {
    FieldInstancing& in = m_instancing;
    const Zizuz::PCamera* camera = &getCamera();
    // The whole array is reset only the first time; afterwards lightEntryCount alone tells which
    // entries belong to this frame.
    if (!in.lightsCleared) {
        for (PointLightEntry& entry : in.lights) {
            entry = PointLightEntry();
        }
        in.lightsCleared = true;
    }
    in.lightEntryCount = 0;
    const std::uint16_t timeBit = lightTimeBit(m_environment.timeType);
    const MapColorSet& colours = m_environment.activeColorSet;
    // The player's light goes in first, so the limits further down can't crowd it out. It needs no
    // time bit and therefore shows under every time type.
    if (const CharWork* player = getPlayerChara();
        player != nullptr && colours.playerLightRadius > 0.0f && in.playerLightFactor > 0.0f) {
        (void)addLight(in, player->getCenterPosition(), colours.playerLightRadius, colours.playerLightColor,
                       in.playerLightFactor);
    }
    for (const LightGroup* group : m_lightGroups) {
        for (const MapLight* light : group->lights) {
            // The player's light counts towards this limit as well. The break leaves only the
            // inner loop, but the count stays at the limit, so the following groups stop at their
            // first light.
            if (in.lightEntryCount >= FieldInstancing::kMapLightLimit) {
                break;
            }
            if ((light->flags & 0x1u) == 0 || (light->flags & timeBit) == 0 || light->type != 1) {
                continue;
            }
            (void)addLight(in, Vector3(light->position[0], light->position[1], light->position[2]), light->outerRange,
                           light->color, 1.0f);
        }
    }
    // With no time bit no attached light could match, so the walk over objects and characters is
    // skipped.
    if (timeBit != 0) {
        for (const ObjectWork* object : m_mapObjects) {
            if ((object->getFlags() & 0x1u) != 0 && (object->getFlags() & 0x4u) == 0 && object->getOption1() == 0) {
                addAttachedLights(in, *object, timeBit);
            }
        }
        for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
            const CharWork* character = getCharacter(n);
            if (!character->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden) && character->getOption1() == 0) {
                addAttachedLights(in, *character, timeBit);
            }
        }
    }
    // Zeroed before the early returns below, so that an empty list or a failed mapping makes
    // drawPointLights draw nothing instead of last frame's lights.
    in.lightCount = 0;
    if (in.lightEntryCount == 0) {
        return;
    }
    if (camera != nullptr && in.lightVolume != nullptr && in.lightBounds != nullptr) {
        Zizuz::PRendering::PMeshInstanceBounds* entries[FieldInstancing::kLightCapacity];
        for (std::uint32_t n = 0; n < in.lightEntryCount; ++n) {
            Zizuz::PRendering::PMeshInstanceBounds& bounds = in.lightBounds[n];
            bounds.m_meshInstance = in.lightVolume;
            // The boxes are already in world space, so there is no matrix to apply to them.
            bounds.m_worldMatrix = nullptr;
            for (int k = 0; k < 3; ++k) {
                bounds.m_min[k] = in.lights[n].boxMin[k];
                bounds.m_size[k] = in.lights[n].boxSize[k];
            }
            // Cleared before the query so that a visible bit from an earlier frame can't count
            // again. If the reserve below fails, nothing is added and the lights end up marked as
            // not visible.
            bounds.m_visibilityFlags = 0;
            entries[n] = &bounds;
        }
        Zizuz::PRendering::PVisibilityQuery query(camera);
        addFieldOccluders(query, m_occluders);
        if (query.reserve(in.lightEntryCount) == Zizuz::ZE_RESULT_NO_ERROR) {
            (void)query.addMeshInstances(entries, in.lightEntryCount);
        }
        (void)query.waitAndCount();
        for (std::uint32_t n = 0; n < in.lightEntryCount; ++n) {
            in.lights[n].visible =
                (in.lightBounds[n].m_visibilityFlags & Zizuz::PRendering::kVisibilityVisible) != 0 ? 1 : 0;
        }
    }
    // Moves on before mapping, so the segment written now isn't the one drawn from last time as
    // long as the ring has more than one slot.
    in.lightRingSlot = (in.lightRingSlot + 1) % InstanceGroup::kRingSlots;
    PDataBlockD3D11* block = slotBlock(in.lightSlots[in.lightRingSlot]);
    Zizuz::PGeometry::PMappedRegion region;
    if (block == nullptr || block->mapNextBuffer(region) != Zizuz::ZE_RESULT_NO_ERROR || region.m_data == nullptr) {
        if (block != nullptr) {
            block->m_mapState = Zizuz::PGeometry::PDataBlockBase::kMapNone;
        }
        return;
    }
    auto* out = static_cast<InstanceElement*>(region.m_data);
    // Whole elements that fit in the mapped region; the loop stops there even if more lights are
    // visible.
    const std::uint32_t room = region.m_size / static_cast<std::uint32_t>(sizeof(InstanceElement));
    std::uint32_t written = 0;
    for (std::uint32_t n = 0; n < in.lightEntryCount && written < room; ++n) {
        const PointLightEntry& entry = in.lights[n];
        if (entry.visible == 0) {
            continue;
        }
        // Scales the light volume by the radius and moves it to the light: with radius 3, the
        // volume's point (1, 0, 0) lands 3 units from the centre along x.
        Matrix4 transform = Matrix4::identity();
        transform.setCol(0, Zizuz::Math::Vector4(entry.radius, 0.0f, 0.0f, 0.0f));
        transform.setCol(1, Zizuz::Math::Vector4(0.0f, entry.radius, 0.0f, 0.0f));
        transform.setCol(2, Zizuz::Math::Vector4(0.0f, 0.0f, entry.radius, 0.0f));
        transform.setCol(3, Zizuz::Math::Vector4(entry.position, 1.0f));
        InstanceElement& element = out[written++];
        // The call passes only two of the colour values, so the third and fourth places are filled
        // in after it.
        writeInstanceElement(element, transform, entry.colour[0], entry.colour[1], 0.0f);
        element.colour[2] = entry.colour[2];
        float word;
        // Copies the bits of the word unchanged; a numeric conversion to float would alter them.
        std::memcpy(&word, &entry.colourWord, sizeof word);
        element.colour[3] = word;
    }
    // The count of elements written, not of lights collected: hidden lights leave no gaps in the
    // block.
    block->m_elementCount = written;
    (void)Zizuz::PGeometry::commitNextCopy(*block);
    in.lightCount = written;
}

// Draws the light volume once per element of the segment filled by the last collectPointLights.
// Having no lights or no volume is a success and returns 0.
int FieldMap::drawPointLights() {
    FieldInstancing& in = m_instancing;
    if (app == nullptr || in.lightCount == 0 || in.lightVolume == nullptr) {
        return 0;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    return static_cast<int>(Zizuz::PRendering::renderMeshInstance(
        renderer, in.lightVolume, nullptr, in.lightSlots[in.lightRingSlot], Zizuz::PRendering::getFrameStamp(renderer)));
}
