// Drawing effects: the per-frame collection of node instances into the
// draw lists with their sorted insertion and instanced batches, the node
// draw with its render states and technique, and the immediate draw of one
// play work.
#include <cmath>
#include <cstring>

#include "engine/geometry/data_block.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "framework/app/primitive_renderer.h"
#include "framework/app/primitive_util.h"
#include "game/draw/custom_sprite.h"
#include "game/camera_effects/effect_draw_choice.h"
#include "game/camera_effects/effect_mesh_entry.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/camera_effects/kx3_effect_object.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/objects/game_context_switches.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr std::uint32_t kListFront2 = 3;
constexpr std::uint32_t kListGlow = 4;
constexpr std::uint32_t kListStealth = 6;
constexpr std::uint32_t kListSoft = 11;
constexpr std::uint32_t kListDecal = 12;
constexpr std::uint32_t kListSysBlur = 13;
constexpr std::uint32_t kListRenderNow = 14;
// Not a list: as the key of collectNodes it accepts nodes whatever their drawList.
constexpr std::uint32_t kAnyList = 15;

// Dummies take part only with kDrawnDummy set, and the culled mark counts only while the manager's
// culling is on.
bool collectable(const EffectNodeWork& node, const KX3EffectMgr& manager) {
    return node.isAlive() && (!node.isDummy() || (node.state & EffectNodeWork::kDrawnDummy) != 0) &&
           !(node.culled != 0 && manager.isCulling());
}

// The packed colour of an instance record: the integer part carries the
// colour, the fraction a tenth of the add colour.
float packChannel(float colour, float add) {
    // Colour 0.5 with add colour 0.5 gives 50000 + 0.05 = 50000.05. Negative colours become 0, and
    // anything above 100 is held at 1.0e7.
    const float scaled = colour * 100000.0f;
    // Clamp before flooring: a wild colour must not overflow the float's
    // integer range.
    const float clamped = scaled < 0.0f ? 0.0f : (scaled > 1.0e7f ? 1.0e7f : scaled);
    // The add colour must lie from 0 to below 10, or its tenth would change the integer part that
    // holds the colour.
    return std::floor(clamped) + add / 10.0f;
}

}  // namespace

float effectPackedColour(float colour, float add) { return packChannel(colour, add); }

float EffectNodeWork::distanceLimit() const {
    if (work == nullptr || work->manager == nullptr) {
        return 0.0f;
    }
    // An unset limit counts as 999999 so that the smaller one wins: 50 and 30 give 30, 50 and
    // unset give 50. With both unset the result is 0, which setDistanceFade takes as no limit.
    const float managerLimit = work->manager->getDistanceLimit() > 0.0f ? work->manager->getDistanceLimit() : 999999.0f;
    const float workLimit = work->drawDistance > 0.0f ? work->drawDistance : 999999.0f;
    const float limit = managerLimit < workLimit ? managerLimit : workLimit;
    return limit < 999999.0f ? limit : 0.0f;
}

// ---- Sorting ----

void EffectDrawList::insertSorted(EffectNodeWork* r, const Vector3& eye) {
    // A full list drops the node without notice.
    if (r == nullptr || used >= capacity()) {
        return;
    }
    // The squared distance gives the same order as the distance and saves the root. It is stored
    // on the node, so later insertions can compare against it.
    r->cameraDistanceSq = Zizuz::Math::lengthSqr(r->worldPosition - eye);
    std::uint32_t at = used++;
    items[at] = r;
    // The stored byte is read as signed: 255 counts as -1 and sorts before 0.
    const std::int8_t rPriority = static_cast<std::int8_t>(r->node->drawPriority);
    const bool screenSort = r->work != nullptr && (r->work->playFlags & EffectPlayWork::kScreenSort) != 0;
    // Walks back from the end and moves r ahead of entries that must be drawn later. Lower
    // priorities come first; among nodes of priority 0 the farther comes first. With distances 100
    // and 25 in the list, 64 passes 25, stops at 100 and ends between them.
    for (std::uint32_t j = at; j > 0;) {
        --j;
        EffectNodeWork* p = items[j];
        const std::int8_t pPriority = static_cast<std::int8_t>(p->node->drawPriority);
        bool move = false;
        // As soon as either priority is not 0, distance plays no part. Equal priorities stop the
        // walk, so such nodes keep the order they were inserted in.
        if (rPriority != 0 || pPriority != 0) {
            if (rPriority >= pPriority) {
                break;
            }
            // Entries of other works are stepped over without moving r, yet the walk goes on, as
            // an earlier entry of r's own work may still have to come after it.
            if (screenSort && p->work != r->work) {
                continue;
            }
            move = true;
        } else {
            // Equal distances stop here too, which keeps the insertion order stable.
            if (!(r->cameraDistanceSq > p->cameraDistanceSq)) {
                break;
            }
            move = true;
        }
        if (move) {
            // Shifts the whole range, not just a neighbour, because entries may have been stepped
            // over. With A1 and B listed at priority 5, a screen-sorted node r of A's work at
            // priority 1 skips B, passes A1, and the result is r, A1, B.
            for (std::uint32_t k = at; k > j; --k) {
                items[k] = items[k - 1];
            }
            items[j] = r;
            at = j;
        }
    }
}

// ---- Collection ----

void KX3EffectMgr::collectDrawLists() {
    // Everything from the last collection is cleared first: collectNode takes a memberCount of 0
    // as a free batch, and drawn must be 0 for drawShape to draw the batch again.
    m_batchOverflow = 0;
    for (EffectInstanceBatch& batch : m_batches) {
        for (EffectNodeWork*& member : batch.members) {
            member = nullptr;
        }
        batch.memberCount = 0;
        batch.built = 0;
        batch.drawn = 0;
    }
    for (EffectDrawList& list : m_drawLists) {
        // Only the count is reset; old pointers past it are not read.
        list.used = 0;
    }
    for (EffectPlayWork& work : playWorks()) {
        // kImmediateOnly works are left to drawImmediate, so no work is drawn by both routes.
        if (work.isBusy() && work.excluded == 0 && work.holdBack == 0 &&
            (work.playFlags & EffectPlayWork::kImmediateOnly) == 0) {
            work.collectNodes(nullptr, kAnyList);
        }
    }
    // Has to come last, since one batch can gather nodes from several works.
    buildInstanceBatches();
}

// Works in two ways. With no list given, each node is routed to the manager's lists by its own
// settings; with a list given, only nodes whose drawList equals the key go into it, or all of them
// for kAnyList.
void EffectPlayWork::collectNodes(EffectDrawList* list, std::uint32_t key) {
    // Cleared before the early return, so a hidden work does not keep the value of an earlier
    // collection.
    shown = 0;
    if ((state & kStateHidden) != 0 || inactive != 0 || !isParentShown() || manager == nullptr) {
        return;
    }
    shown = 1;
    KX3EffectMgr& owner = *manager;
    for (EffectNodeWork* node = nodes; node != nullptr; node = node->next) {
        // Drops the link to a batch of an earlier collection; otherwise drawShape would draw that
        // batch instead of the node.
        node->batch = nullptr;
        if (node->node == nullptr || !collectable(*node, owner)) {
            continue;
        }
        const EffectNode& own = *node->node;
        std::int32_t target = -1;
        if (list != nullptr) {
            if (key == kAnyList || key == own.drawList) {
                target = list->index;
            }
        } else {
            // The starting choice: kFront2 overrides the node's own list, and a list number out of
            // range gives -1, which is skipped below unless a rule for the node's kind picks a
            // list.
            target = (playFlags & kFront2) != 0 ? static_cast<std::int32_t>(kListFront2)
                     : own.drawList < kEffectDrawListCount ? static_cast<std::int32_t>(own.drawList)
                                                           : -1;
            // These kinds go to fixed lists and override even kFront2. The first match wins, so
            // render kind 4 goes to the soft list even for node type 25.
            if (own.renderKind == 4) {
                target = kListSoft;
            } else if (own.nodeType == 25 || own.nodeType == 26 || own.renderKind == 11) {
                target = kListDecal;
            } else if (own.nodeType == 28) {
                target = kListSysBlur;
            } else if (own.renderKind == 2) {
                target = kListStealth;
            }
        }
        if (target < 0) {
            continue;
        }
        // Only flagged nodes of three render kinds, bound for list 0 or the soft list, may share
        // an instanced draw.
        const bool batchable = (own.nodeFlags & 0x20) != 0 &&
                               (own.renderKind == 0 || own.renderKind == 4 || own.renderKind == 5) &&
                               (target == 0 || target == static_cast<std::int32_t>(kListSoft));
        // Nodes for a given list stay unbatched, because the instance buffers are filled only at
        // the end of collectDrawLists.
        if (list != nullptr) {
            list->insertSorted(node, owner.getEyePosition());
            continue;
        }
        owner.collectNode(*node, static_cast<std::uint32_t>(target), batchable);
        // Glowing nodes stand in a second list as well, and draw scales their colour by this same
        // parameter during the glow pass. Type 9 nodes take part only with render kind 3.
        if (effectNodeParam(own, 1) >= 0.001f && (own.nodeType != 9 || own.renderKind == 3)) {
            owner.getDrawList(kListGlow).insertSorted(node, owner.getEyePosition());
        }
    }
}

Vector3 KX3EffectMgr::getEyePosition() const {
    // Without a camera manager the position stored in the effect manager is used.
    if (const KX3CameraMngr* camera = getWorld().getCameraMngr()) {
        return camera->getEye();
    }
    return m_cameraPosition;
}

// Groups matching nodes so that one list entry draws them all. Only the first member is put in the
// list and given the batch pointer; nodes that join later return early, and the batch is drawn at
// the first member's place in the order.
void KX3EffectMgr::collectNode(EffectNodeWork& node, std::uint32_t listIndex, bool batchable) {
    EffectDrawList& list = m_drawLists[listIndex];
    if (batchable && m_batching != 0) {
        const float limit = node.distanceLimit();
        EffectInstanceBatch* empty = nullptr;
        for (EffectInstanceBatch& batch : m_batches) {
            if (batch.memberCount == 0) {
                // Remembers the first free batch but keeps searching, since a matching one may
                // come later.
                empty = empty != nullptr ? empty : &batch;
                continue;
            }
            const EffectNodeWork* first = batch.members[0];
            // Members must share the effect node and the distance limit because one draw with one
            // mesh instance serves them all. A full batch does not match, so a further node opens
            // another.
            if (first->node == node.node && first->distanceLimit() == limit &&
                batch.memberCount < kInstanceBatchElements) {
                batch.members[static_cast<std::uint32_t>(batch.memberCount++)] = &node;
                return;
            }
        }
        if (empty != nullptr) {
            empty->members[0] = &node;
            empty->memberCount = 1;
            node.batch = empty;
        } else {
            // With all batches taken the node is counted here and drawn by itself through the
            // insertion below.
            ++m_batchOverflow;
        }
    }
    list.insertSorted(&node, getEyePosition());
}

void KX3EffectMgr::buildInstanceBatches() {
    for (EffectInstanceBatch& batch : m_batches) {
        if (batch.memberCount == 0 || batch.segment.m_vertexData.count() == 0) {
            continue;
        }
        Zizuz::PGeometry::PDataBlockD3D11& block = batch.segment.m_vertexData[0];
        Zizuz::PGeometry::PMappedRegion region;
        // A failed map leaves built at 0, and drawShape then does not draw the batch.
        if (block.mapNextBuffer(region) != Zizuz::ZE_RESULT_NO_ERROR || region.m_data == nullptr) {
            continue;
        }
        auto* out = static_cast<float*>(region.m_data);
        // Never writes past the mapped region: members beyond what fits are left out of the count.
        const std::uint32_t fits = region.m_size / EffectInstanceBatch::kElementBytes;
        const std::uint32_t count =
            static_cast<std::uint32_t>(batch.memberCount) < fits ? static_cast<std::uint32_t>(batch.memberCount) : fits;
        for (std::uint32_t n = 0; n < count; ++n) {
            const EffectNodeWork& member = *batch.members[n];
            const Matrix4& m = member.worldMatrix;
            // A record is 16 floats: twelve from the matrix, then four packed colour channels.
            float* record = out + n * 16;
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 4; ++column) {
                    // Stored row by row, so row 1, column 3 lands at index 7. The fourth row is
                    // not stored.
                    record[row * 4 + column] = m.getCol(column)[row];
                }
            }
            for (int c = 0; c < 4; ++c) {
                record[12 + c] = packChannel(member.finalColour[c], member.finalAddColour[c]);
            }
        }
        const std::uint32_t copies = block.m_buffers.count();
        // The region mapped belongs to the copy after the current one, wrapping round: with three
        // copies and copy 2 current, (2 + 1) % 3 gives 0.
        const std::uint32_t copy = copies != 0 ? (block.m_currentBuffer + 1) % copies : 0;
        if (block.unmap(copy) == Zizuz::ZE_RESULT_NO_ERROR) {
            // The block moves on to the new copy only after a successful unmap, so it does not
            // name a copy whose data was not handed over. built is what lets drawShape use it.
            block.m_mapState = Zizuz::PGeometry::PDataBlockBase::kMapNone;
            block.m_currentBuffer = copy;
            block.m_elementCount = count;
            batch.built = 1;
            batch.blockIndex = copy;
        }
    }
}

// ---- Drawing ----

void KX3EffectMgr::drawListItems(EffectDrawList& list) {
    for (std::uint32_t n = 0; n < list.used && n < list.capacity(); ++n) {
        if (list.items[n] != nullptr) {
            list.items[n]->draw();
        }
    }
    // Keeps the switches of the last node from reaching whatever is drawn next.
    resetDrawSwitches();
}

void KX3EffectMgr::resetDrawSwitches() {
    // The dither switch is not part of DrawSwitches, so it is cleared separately.
    g_contextSwitchParticleDither.setValue(false);
    setDrawSwitches(DrawSwitches());
}

bool KX3EffectMgr::isDitherOn() const { return g_contextSwitchParticleDither.getValue(); }

KX3EffectMgr::DrawSwitches KX3EffectMgr::getDrawSwitches() const {
    DrawSwitches switches;
    switches.screenUv = g_contextSwitchParticleUVScreen.getValue() ? 1 : 0;
    switches.rimFade = g_contextSwitchParticleRimFade.getValue() ? 1 : 0;
    return switches;
}

void KX3EffectMgr::setDrawSwitches(const DrawSwitches& switches) {
    g_contextSwitchParticleUVScreen.setValue(switches.screenUv != 0);
    g_contextSwitchParticleRimFade.setValue(switches.rimFade != 0);
}

void KX3EffectMgr::setDistanceFade(Zizuz::PRendering::PMeshInstance* instance, float limit) {
    if (instance == nullptr) {
        return;
    }
    if (limit > 0.0f) {
        g_contextSwitchParticleDither.setValue(true);
        // The fade band is 2.5 units wide and ends at the limit: a limit of 20 gives 17.5, 0.4 and
        // 20, where 0.4 is 1 / 2.5.
        instance->m_ditherParameters = Vector4(limit - 2.5f, 1.0f / 2.5f, limit, 0.0f);
    } else {
        // Written even without a limit, so that values from an earlier draw with the same instance
        // do not stay in force. The switch itself is left as it is.
        instance->m_ditherParameters = Vector4(0.0f, 0.0f, 10000.0f, 0.0f);
    }
}

void KX3EffectMgr::drawCharacterNode(EffectNodeWork&, KX3EffectObject& model, const Vector4& colour,
                                     const Vector4& addColour, std::uint8_t renderKind) {
    if (model.getModel() == nullptr || FPrimitiveRenderer::getRenderer() == nullptr) {
        return;
    }
    ObjectBase::writeDrawParameters(model.getModel(), nullptr, nullptr, &colour, &addColour, nullptr, 0.0f, 0);
    // An alpha below 1 selects the translucent set of buckets.
    const ModelNodePasses passes = modelNodePasses(renderKind, colour.getW() < 1.0f);
    // Kind 3 draws with the first of the effect switches, the dither.
    const bool dither = g_contextSwitchParticleDither.getValue();
    if (renderKind == 3) {
        g_contextSwitchParticleDither.setValue(true);
    }
    for (std::uint32_t pass = 0; pass < passes.count; ++pass) {
        model.renderImmediateBucket(modelNodeBucket(passes.firstBucket + pass), false);
    }
    // Puts back the value found on entry, so turning dither on for kind 3 lasts for this model
    // only.
    g_contextSwitchParticleDither.setValue(dither);
}

// Gives the first bucket and how many follow in the order of modelNodeBucket. An opaque model of
// kind 12 gets {4, 4}, from "TransparentDelay" to "ForceTransparent"; a translucent one gets {1,
// 2}, the alpha-tested and the transparent portrait buckets. Reordering the names would change
// what each kind draws.
KX3EffectMgr::ModelNodePasses KX3EffectMgr::modelNodePasses(std::uint8_t renderKind, bool translucent) {
    if (renderKind == 3) {
        return {0, 1};
    }
    if (renderKind == 12) {
        return translucent ? ModelNodePasses{1, 2} : ModelNodePasses{4, 4};
    }
    return translucent ? ModelNodePasses{1, 1} : ModelNodePasses{0, 4};
}

const char* KX3EffectMgr::modelNodeBucket(std::uint32_t n) {
    static constexpr const char* kBuckets[kModelNodeBucketCount] = {
        "PortraitOpaque",   "PortraitOpaqueAlphaTest", "PortraitTransparent", "TransparentNoDepthMask",
        "TransparentDelay", "OpaqueChr",               "OpaqueChrAlphaTest",  "ForceTransparent"};
    // An index out of range falls back to the first name.
    return n < kModelNodeBucketCount ? kBuckets[n] : kBuckets[0];
}

// Picks the technique and also fills the pending sprite parameters it needs, so it has to run
// before the draw call. The tests go in order: a node of render kind 2 keeps technique 6 even if
// its type is 25.
std::int32_t EffectNodeWork::techniqueOf(SpritePendingParameters& pending) const {
    const EffectNode& own = *node;
    const EffectTextureLayer& layer0 = EffectDrawChoice::firstLayer(own, work->manager->getDefaultTextureLayer());
    std::int32_t technique = GenericTechnique::kFirstMultiTexture3D;
    if (own.renderKind == 2) {
        technique = 6;
        // Kinds 2 and 6 pass the first two values of the node's UV rectangle as shader parameters.
        pending.shaderParam[0] = own.uvRect[0];
        pending.shaderParam[1] = own.uvRect[1];
    } else if (own.renderKind == 6) {
        technique = 7;
        pending.shaderParam[0] = own.uvRect[0];
        pending.shaderParam[1] = own.uvRect[1];
    } else if (own.renderKind == 10) {
        technique = 8;
    } else if (own.renderKind == 11) {
        technique = GenericTechnique::kFootPrint;
    } else if (own.renderKind == 9 || own.nodeType == 28) {
        technique = GenericTechnique::kZoomBlur3D;
        // The blur gets the node's final position, and its fourth value comes from the W of the
        // add colour track.
        pending.blurParam[0] = finalPosition.getX();
        pending.blurParam[1] = finalPosition.getY();
        pending.blurParam[2] = finalPosition.getZ();
        pending.blurParam[3] = trackValue(kTrackAddColour).getW();
    } else if (own.nodeType == 25) {
        technique = GenericTechnique::kDeferredDecal;
    } else if (own.nodeType == 26) {
        technique = GenericTechnique::kDeferredFakeLight;
    } else if (own.renderKind == 4) {
        technique = GenericTechnique::kSoft;
        const float range = trackValue(kTrackSoftRange).getX();
        // The range is held at 1 or more: 0.2 becomes 1, while 3 stays 3.
        pending.softDepthParam[0] = range > 1.0f ? range : 1.0f;
        pending.softDepthParam[1] = 0.0f;
    } else if (own.renderKind == 5) {
        // An unsupported combination is reported, but its number is still used if it is not
        // negative; a negative one gives the default technique.
        const EffectTechniqueChoice choice = EffectDrawChoice::multiTexture(own, overrideTextures[2] != nullptr);
        if (!choice.supported) {
            EffectDrawChoice::reportUnsupported(effect, own, layer0.mode, choice);
        }
        technique = choice.number >= 0 ? choice.number : GenericTechnique::kFirstMultiTexture3D;
    }
    return technique;
}

void EffectNodeWork::draw() {
    if (work == nullptr || work->manager == nullptr) {
        return;
    }
    KX3EffectMgr& manager = *work->manager;
    // Done before any early return, so a node that is not drawn still leaves the switches cleared.
    manager.resetDrawSwitches();
    if (work->finalColour.getW() == 0.0f || node == nullptr || isDummy() ||
        (work->state & EffectPlayWork::kStateHidden) != 0 || work->excluded != 0 || localMatrix.getElem(3, 3) == 0.0f) {
        return;
    }
    // Nodes that sample the stealth image or the screen copy wait until it is ready. Screen-space
    // nodes are not drawn in VR mode.
    if ((needsStealthImage != 0 && !manager.isStealthImageReady()) ||
        (needsScreenCopy != 0 && !manager.isScreenCopyReady()) || (culled != 0 && manager.isCulling()) ||
        (isScreenSpace() && manager.getWorld().isVrMode())) {
        return;
    }
    Zizuz::PRendering::PRendererBase* renderer = FPrimitiveRenderer::getRenderer();
    if (renderer == nullptr) {
        return;
    }
    const EffectNode& own = *node;
    const EffectTextureLayer& layer0 = EffectDrawChoice::firstLayer(own, manager.getDefaultTextureLayer());
    const EffectBlendState blend = EffectDrawChoice::blendState(layer0.mode);
    (void)renderer->setBlendModeSeparate(blend.enabled, blend.colourSource, blend.colourDestination, blend.alphaSource,
                                         blend.alphaDestination);
    (void)renderer->setBlendOperation(blend.colourOperation, blend.alphaOperation);
    // Depth and culling from the mode flags.
    std::uint32_t mode = own.modeFlags;
    // Clears both the depth test bit 0x8 and the depth write bit 0x10 for these kinds, whatever
    // the effect file asks for.
    if (own.renderKind == 4 || own.nodeType == 25 || own.nodeType == 26 || own.nodeType == 28) {
        mode &= ~0x18u;
    }
    // Bit 0x20 is tested before 0x40 below. A type 25 node with mode 0x58 drops to 0x40, becomes
    // 0x60 here and so gets cull mode 0.
    if (own.nodeType == 25 || own.nodeType == 26) {
        mode |= 0x20;
    }
    // Bit 0x400 turns the depth test on even when bit 0x8 is clear or was removed above.
    if ((mode & 0x400) != 0) {
        (void)renderer->setDepthTest(true, 7);
    } else {
        (void)renderer->setDepthTest((mode & 0x8) != 0, own.renderKind == 3 || own.renderKind == 12 ? 2u : 1u);
    }
    bool depthWrite = (mode & 0x10) != 0;
    // A kind 3 node that has turned translucent stops writing depth, so it does not hide what is
    // drawn behind it later; bit 0x800 keeps the write.
    if (own.renderKind == 3 && (mode & 0x800) == 0 && finalColour.getW() < 1.0f) {
        depthWrite = false;
    }
    (void)renderer->setDepthWrite(depthWrite);
    // Mirroring reverses the winding of triangles, so cull modes 1 and 2 trade places to remove
    // the same side as before.
    const bool mirrored = (work->playFlags & EffectPlayWork::kMirror) != 0;
    if ((mode & 0x20) != 0) {
        (void)renderer->setCullMode(0);
    } else if ((mode & 0x40) != 0) {
        (void)renderer->setCullMode(mirrored ? 1u : 2u);
    } else {
        (void)renderer->setCullMode(mirrored ? 2u : 1u);
    }
    // Alpha test.
    float reference = 0.004f;
    std::uint32_t compare = 6;
    // Models other than kind 3 use their own fixed compare and reference. For the rest, the alpha
    // test track replaces the default reference only when it has keys.
    if (model != nullptr && own.renderKind != 3) {
        reference = 0.0f;
        compare = 7;
    } else if (own.keys[kTrackAlphaTest].count() != 0) {
        reference = trackValue(kTrackAlphaTest).getX();
    }
    (void)renderer->setAlphaTest(true, compare, reference);
    // The sprite code gets the same threshold as the renderer state, so both must be set together.
    setSpriteAlphaThreshold(reference);
    manager.m_spriteViewIndex = EffectDrawChoice::spriteViewIndex(layer0);
    Zizuz::PRendering::PTexture2D* texture =
        overrideTextures[0] != nullptr ? overrideTextures[0] : manager.getDefaultTexture();
    // A copy, so the callback and the glow scaling act on this draw and leave the node's
    // finalColour for the other passes.
    Vector4 colour = finalColour;
    if (work->drawCallback != nullptr) {
        work->drawCallback(*this, colour);
    }
    if (manager.isGlowPass()) {
        colour = colour * effectNodeParam(own, 1);
    }
    const Vector4 addColour = finalAddColour;
    SpritePendingParameters& pending = getSpritePendingParameters();
    const std::int32_t technique = techniqueOf(pending);
    KX3EffectMgr::DrawSwitches switches;
    switches.screenUv = (layer0.flags & 0x200) != 0 ? 1 : 0;
    switches.rimFade = own.kindParams[0] != 0.0f ? 1 : 0;
    manager.setDrawSwitches(switches);
    // The pair is 1, 0 by default and 0, 1 with layer bit 0x80. drawStrip sets the second form
    // itself for textured trails.
    pending.uvRotation[0] = (layer0.flags & 0x80) != 0 ? 0.0f : 1.0f;
    pending.uvRotation[1] = (layer0.flags & 0x80) != 0 ? 1.0f : 0.0f;
    float matrix[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Stored column by column, so column 1, row 2 goes to index 6. The instance records in
            // buildInstanceBatches use the opposite order.
            matrix[column * 4 + row] = worldMatrix.getCol(column)[row];
        }
    }
    const float colourValues[4] = {colour.getX(), colour.getY(), colour.getZ(), colour.getW()};
    const float addValues[4] = {addColour.getX(), addColour.getY(), addColour.getZ(), addColour.getW()};
    // Screen-space nodes draw through the screen camera, then the main one
    // comes back.
    const EffectWorld& world = manager.getWorld();
    Zizuz::PCamera* screenCamera = isScreenSpace() ? world.getScreenCamera() : nullptr;
    if (screenCamera != nullptr) {
        renderer->setCamera(screenCamera, 0);
    }
    drawShape(manager, texture, technique, colour, addColour, colourValues, addValues, matrix);
    // The main camera is set again only if the screen camera replaced it.
    if (screenCamera != nullptr && world.getMainCamera() != nullptr) {
        renderer->setCamera(world.getMainCamera(), 0);
    }
}

// Sends the node down one of three routes by its type: model, strip, or sprite mesh. Only the last
// uses the matrix and the add colour values.
void EffectNodeWork::drawShape(KX3EffectMgr& manager, Zizuz::PRendering::PTexture2D* texture, std::int32_t technique,
                               const Vector4& colour, const Vector4& addColour, const float* colourValues,
                               const float* addValues, const float* matrix) {
    const EffectNode& own = *node;
    if (own.nodeType == 9) {
        // A model node whose model is absent draws nothing; it must not fall through to the sprite
        // mesh.
        if (model != nullptr) {
            (void)applyModelTextures();
            manager.drawCharacterNode(*this, *model, colour, addColour, own.renderKind);
        }
        return;
    }
    if (own.nodeType == 15 || own.nodeType == 20 || own.nodeType == 21) {
        manager.drawStrip(*this, colourValues);
        return;
    }
    Zizuz::PRendering::PMeshInstance* mesh = getMesh(manager);
    if (mesh == nullptr) {
        return;
    }
    // Set for each draw, since the mesh instance keeps the values of the draw before.
    manager.setDistanceFade(mesh, distanceLimit());
    const EffectUvState& uv0 = uv[0];
    // Turns the UV rectangle into a start and an extent with V flipped. With no scroll, a
    // rectangle of 0, 0.25, 0.5, 0.75 gives a U start of 0, a V start of 1 - 0.75 = 0.25, and 0.5
    // for both extents.
    const float uStart = uv0.u + uv0.rect[0];
    const float uExtent = uv0.rect[2] - uv0.rect[0];
    float vExtent = uv0.rect[3] - uv0.rect[1];
    float vStart = 1.0f - (uv0.v + uv0.rect[3]);
    const bool decal = !EffectMesh::usesSharedMesh(own.nodeType) && (own.nodeType == 25 || own.nodeType == 26 || own.renderKind == 11);
    // Decals run through the same V span backwards: the rectangle above gives a start of 1 - 0.25
    // = 0.75 and an extent of -0.5.
    if (decal) {
        vExtent = uv0.rect[1] - uv0.rect[3];
        vStart = 1.0f - (uv0.v + uv0.rect[1]);
    }
    if (batch != nullptr) {
        // The first visit draws all members, and drawn stops a second one, for instance from
        // another list. Colours and matrices come from the instance records, so the call passes
        // white and null pointers.
        if (batch->drawn == 0 && batch->built != 0) {
            batch->drawn = 1;
            static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            setSpriteInstanceData(&batch->segment);
            (void)drawSpriteMesh3D(mesh, texture, uExtent, vExtent, uStart, vStart, kWhite, nullptr, nullptr,
                                   technique);
        }
        return;
    }
    (void)drawSpriteMesh3D(mesh, texture, uExtent, vExtent, uStart, vStart, colourValues, addValues, matrix,
                           technique);
}

// Draws one kImmediateOnly work at once, through a list kept for this purpose. The list is emptied
// first because collectNodes only adds to it.
void EffectPlayWork::drawImmediate(std::uint32_t key) {
    if (effect == nullptr || manager == nullptr || !isBusy() || (state & kStateHidden) != 0 ||
        (playFlags & kImmediateOnly) == 0) {
        return;
    }
    KX3EffectMgr& owner = *manager;
    EffectDrawList& list = owner.getDrawList(kListRenderNow);
    list.used = 0;
    collectNodes(&list, key);
    owner.beginDrawList(key);
    owner.drawListItems(list);
    owner.endDrawList();
}

// ---- Trails and lightning ----

namespace {

// Two triangles a cell over a grid of rows + 1 vertices across.
std::uint32_t gridIndices(std::uint16_t* out, std::uint32_t segments, std::uint32_t rows) {
    // Writes segments * rows * 6 indices, and out must have room for them. With one row, the first
    // cell has a = 0, b = 1, c = 2 and d = 3, giving the triangles 0, 2, 1 and 1, 2, 3. Vertex
    // numbers must fit in 16 bits.
    std::uint32_t n = 0;
    for (std::uint32_t k = 0; k < segments; ++k) {
        for (std::uint32_t row = 0; row < rows; ++row) {
            const auto a = static_cast<std::uint16_t>(k * (rows + 1) + row);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + rows + 1);
            const auto d = static_cast<std::uint16_t>(c + 1);
            const std::uint16_t cell[6] = {a, c, b, b, c, d};
            for (std::uint16_t index : cell) {
                out[n++] = index;
            }
        }
    }
    return n;
}

}  // namespace

// Only uploads the geometry; drawStrip issues the draw call afterwards. The buffers are made on
// first use with room for capacity vertices, so a strip can later grow to that size without new
// ones.
bool EffectStripMesh::draw(const EffectStripVertex* vertices, std::uint32_t vertexCount, std::uint32_t capacity,
                           const std::uint16_t* indices, std::uint32_t indexCount) {
    if (mesh == nullptr) {
        constexpr std::uint32_t kUpdatable = 1;
        if (!createPrimitiveBuffers(nullptr, &mesh, &instance, 0x1007, capacity, nullptr, indexCount, indices,
                                    kPrimitiveTriangleList, kUpdatable, false)) {
            // Frees whatever was made before the failure and leaves mesh null, so the next call
            // tries again.
            destroy();
            return false;
        }
    }
    return updateDynamicPrimitive(instance, 0x1007, vertices, vertexCount, indices, indexCount) ==
           Zizuz::ZE_RESULT_NO_ERROR;
}

void EffectStripMesh::destroy() {
    destroySpriteMesh(mesh, instance);
    // Null pointers make a repeated destroy harmless to the fields and let the next draw build new
    // buffers.
    mesh = nullptr;
    instance = nullptr;
}

void KX3EffectMgr::drawStrip(EffectNodeWork& node, const float colour[4]) {
    EffectStripMesh* strip = nullptr;
    float su = 1.0f, sv = 1.0f, ou = 0.0f, ov = 0.0f;
    // Scratch space for 128 segments of 4 rows, 3072 indices. It is shared by all calls and
    // refilled by each, so two strips must not be drawn at the same time from different threads.
    static std::uint16_t indices[128 * 4 * 6];
    if (node.node->nodeType == 15) {
        EffectLightningWork* bolt = node.lightning;
        // A bolt needs at least two points to form a segment.
        if (bolt == nullptr || bolt->ready == 0 || bolt->pointCount < 2) {
            return;
        }
        // One row of cells between neighbouring offsets, hence one segment fewer than there are
        // offsets.
        const std::uint32_t count = gridIndices(indices, EffectLightningWork::kOffsetCount - 1, 1);
        if (!bolt->mesh.draw(bolt->vertices, EffectLightningWork::kVertexCount, EffectLightningWork::kVertexCount,
                             indices, count)) {
            return;
        }
        strip = &bolt->mesh;
    } else {
        EffectTrailWork* trail = node.trail;
        if (trail == nullptr || trail->livePoints() < 2 || trail->vertexCount == 0) {
            return;
        }
        if (trail->textured != 0) {
            getSpritePendingParameters().uvRotation[0] = 0.0f;
            getSpritePendingParameters().uvRotation[1] = 1.0f;
        }
        const std::uint32_t level = trail->level;
        const std::uint32_t count = gridIndices(indices, trail->builtSegments, trail->builtRows);
        // Sized for the full grid of the level, not for what is built now: 8 segments by 2 rows
        // would need 9 * 3 = 27 vertices. Each level keeps its own mesh, so a change of level does
        // not outgrow a buffer.
        const std::uint32_t capacity = (EffectTrailWork::segmentsOf(level) + 1) * (EffectTrailWork::rowsOf(level) + 1);
        if (!trail->meshes[level].draw(trail->vertices, trail->vertexCount, capacity, indices, count)) {
            return;
        }
        strip = &trail->meshes[level];
        // Trails run V backwards and scroll with the node's first UV state; lightning keeps the
        // plain mapping set at the top.
        sv = -1.0f;
        ou = node.uv[0].u;
        ov = node.uv[0].v;
    }
    // Strips have their own mesh instance, so the distance fade is set here and not in drawShape.
    // The draw below passes no matrix and no add colour: neither the node's worldMatrix nor its
    // add colour is handed on.
    setDistanceFade(strip->instance, node.distanceLimit());
    Zizuz::PRendering::PTexture2D* texture =
        node.overrideTextures[0] != nullptr ? node.overrideTextures[0] : getDefaultTexture();
    (void)drawSpriteMesh3D(strip->instance, texture, su, sv, ou, ov, colour, nullptr, nullptr,
                           GenericTechnique::kFirstMultiTexture3D);
}
