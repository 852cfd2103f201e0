// A stage's course built from its table rows: the field objects, effects
// and floor strips placed along it (each texture and effect file loaded
// once a build), its lighting and fog on the field, the time-of-day
// variants of the field's objects, and the assist slots filled from the
// assists the player owns.
#include <cmath>
#include <cstring>

#include "framework/app/primitive_util.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/mg16_world.h"
#include "engine/rendering/mesh_instance.h"
#include "game/objects/object_work.h"

namespace {

// loadStage checks the stage number and map set before anything is changed, so a refused stage
// leaves the running course in place. buildCourse then applies the lighting, releases the old
// course and sorts the table rows into the three piece lists, where list order decides which
// object is the gate. It ends by sizing the formation flags, having set play.floorsVisible, which
// the per-frame update needs and releaseCourse clears. setTimeOfDay walks the object list left by
// a build and may point its entries at other objects, so it has to follow the build. setupAssists
// does not depend on the course.
constexpr std::uint32_t kTriangles = 2;
constexpr std::uint32_t kObjectShown = 0x1;
// Cleared whenever kObjectShown is set here, so that an object hidden through one of these bits
// does come into view.
constexpr std::uint32_t kObjectHiddenBits = 0x2 | 0x4 | 0x80;

// Turns a row's depth into a path parameter: a depth of 300 with a farDepth of 400 gives 3.
// Without a set or a positive farDepth the piece starts at 0.
float startParameter(const MG16MapPiece& row, const MG16MapSet* set) {
    return set != nullptr && set->farDepth > 0.0f ? 4.0f * row.offset[2] / set->farDepth : 0.0f;
}

}  // namespace

std::uint32_t Mg16::floorVertexCount(const MG16MapSet& set) {
    // Each gap between two rows takes 12 vertices, two faces of two triangles, so 11 rows need
    // 120. Fewer than two rows leave no gap, and the test keeps the subtraction from wrapping.
    return set.rowCount >= 2 ? static_cast<std::uint32_t>(set.rowCount) * 12u - 12u : 0u;
}

bool Mg16::courseIsSound(const MG16MapSet& set) {
    // A bad row builds no course: the depths must order, the rows fit the
    // largest scratch buffer, and every value be finite.
    const float values[] = {set.rowSpacing, set.nearDepth, set.farDepth, set.swayMaxX, set.swayMaxY,
                            set.swayHoldY, set.swayOffsetY, set.swayMinX, set.swayMinY, set.swaySpeed,
                            set.swaySpeedLimit};
    // One infinite or NaN value would spread through the sway and the path into every placed
    // piece.
    for (float v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    // At least two rows are required because fillFloor and the buffer size both rely on there
    // being a gap to fill.
    return set.farDepth > set.nearDepth && set.rowCount >= 2 &&
           floorVertexCount(set) * Mg16::kFloorFloats * sizeof(float) < kLargestScratchBytes;
}

// Gives back what a build acquired and empties the lists. Effects are stopped before their files
// are released, and the lists are reset last because the loops above still read them. Clearing the
// sway signs makes the next updateSway draw a target at once.
void MG16::releaseCourse() {
    for (Mg16::CoursePiece& piece : course.pieces[0]) {
        destroySpriteMesh(piece.mesh, piece.meshInstance);
        piece.mesh = nullptr;
        piece.meshInstance = nullptr;
    }
    for (Mg16::CoursePiece& piece : course.pieces[2]) {
        if (piece.effect != nullptr && piece.effect->isPlaying(false)) {
            piece.effect->stop(true);
        }
    }
    KX3App* app = getApp();
    // courseTexture lists a texture once per load, so each load is matched by one release however
    // many strips share it.
    for (TextureEntry* texture : course.textures) {
        if (app != nullptr && texture != nullptr) {
            app->getTextureMgr().releaseTexture(texture);
        }
    }
    if (KX3EffectMgr* effects = app != nullptr ? getEffectMgr() : nullptr) {
        for (std::int32_t id : course.effectIds) {
            effects->releaseEffectById(static_cast<std::uint32_t>(id));
        }
    }
    for (auto& list : course.pieces) {
        (void)list.reset();
    }
    (void)course.textures.reset();
    (void)course.effectIds.reset();
    (void)course.path.axes[0].reset();
    (void)course.path.axes[1].reset();
    (void)course.path.axes[2].reset();
    (void)course.swaySigns.reset();
    // Stops updateCourse from running until a build sets it again.
    play.floorsVisible = 0;
}

std::int32_t MG16::loadStage(std::int32_t stage) {
    // Each stage owns two neighbouring formation groups: stages 1, 2 and 3 give 0, 2 and 4. Stage
    // 0 wraps to a huge unsigned number and is refused by the same test as stage 4.
    const std::uint32_t g = static_cast<std::uint32_t>(stage) * 2u - 2u;
    if (g > 4 || dataTable == nullptr) {
        frameworkLog(1, "ステージ%dのデータが見つかりません\n", stage);
        // Refusal and success both return 0, so the caller cannot tell them apart from the result.
        return 0;
    }
    const MG16MapSet* set = dataTable->findMapSet(static_cast<std::uint32_t>(stage));
    // A missing set is let through: the pieces are still collected, but no floor mesh is made and
    // updateCourse stays idle without a set.
    if (set != nullptr && !Mg16::courseIsSound(*set)) {
        frameworkLog(1, "t_mg16: the course of stage %d is refused\n", stage);
        return 0;
    }
    Zizuz::PArray<const MG16MapPiece*> rows;
    dataTable->collectMapPieces(static_cast<std::uint32_t>(stage), rows);
    buildCourse(stage, &dataTable->formationGroups[g], &dataTable->formationGroups[g + 1], set,
                dataTable->findMapColor(static_cast<std::uint32_t>(stage)), rows);
    return 0;
}

void MG16::buildCourse(std::int32_t stage, const Zizuz::PArray<const MG16Arrange*>* groupA,
                       const Zizuz::PArray<const MG16Arrange*>* groupB, const MG16MapSet* set,
                       const MG16MapColor* colour, const Zizuz::PArray<const MG16MapPiece*>& rows) {
    course.stage = stage;
    course.stageIndex = stage - 1;
    course.mapSet = set;
    course.mapColor = colour;
    // Reads course.mapColor, so it has to come after the assignment above. Without a colour row
    // the previous lighting stays.
    applyLighting();
    // Has to run before the rows are read, because it empties the very lists they are added to.
    releaseCourse();
    course.holdTime = 0.0f;
    course.swayFrom[0] = course.swayFrom[1] = course.swayTarget[0] = course.swayTarget[1] = 0.0f;
    play.sway[0] = play.sway[1] = 0.0f;
    course.gateArmed = course.gateOpen = false;

    const std::uint32_t vertices = set != nullptr ? Mg16::floorVertexCount(*set) : 0;
    // One buffer supplies the starting vertices for all strips. With no set or no buffer, strips
    // are still listed but have no mesh.
    auto* scratch = reinterpret_cast<float*>(
        vertices != 0 ? borrowSpriteTemporaryBuffer(vertices * Mg16::kFloorFloats * sizeof(float)) : nullptr);
    if (scratch != nullptr) {
        for (std::uint32_t v = 0; v < vertices; ++v) {
            for (std::uint32_t f = 0; f < Mg16::kFloorFloats; ++f) {
                // Positions start at zero, so a strip has no area until fillFloor writes real
                // vertices.
                scratch[v * Mg16::kFloorFloats + f] = f >= 7 ? 1.0f : 0.0f;
            }
        }
    }
    FieldMap* field = Mg16::currentField();
    KX3App* app = getApp();
    KX3EffectMgr* effects = app != nullptr ? getEffectMgr() : nullptr;
    for (const MG16MapPiece* row : rows) {
        Mg16::CoursePiece piece;
        piece.row = row;
        switch (row->pieceKind) {
            case MG16MapPiece::kObject: {
                ObjectWork* object = nullptr;
                const std::uint32_t objects = field != nullptr ? field->getMapObjectList().count() : 0;
                for (std::uint32_t o = 0; o < objects && object == nullptr; ++o) {
                    ObjectWork* candidate = field->getMapObjectList()[o];
                    // The first object with exactly the row's name is taken.
                    if (candidate != nullptr && candidate->getName() != nullptr &&
                        std::strcmp(candidate->getName(), row->pieceName.text()) == 0) {
                        object = candidate;
                    }
                }
                if (object == nullptr) {
                    // The row is dropped, so later objects move up one index. As index 0 is the
                    // gate and index 1 the fixed object, a missing name changes which objects play
                    // those parts.
                    continue;
                }
                if (course.pieces[1].count() == 0) {
                    // The list is still empty, so this object becomes the gate and starts in the
                    // same state moveGate gives a waiting gate.
                    object->setOption1(1);
                }
                object->setObjFlag(kObjectShown);
                object->resetObjFlag(kObjectHiddenBits);
                piece.object = object;
                piece.param = startParameter(*row, set);
                (void)course.pieces[1].pushBack(piece);
                break;
            }
            case MG16MapPiece::kEffect: {
                bool loaded = false;
                // Several rows may share an effect file; its id is listed once, so releaseCourse
                // releases it once.
                for (std::int32_t id : course.effectIds) {
                    loaded = loaded || id == row->pieceEffectId;
                }
                if (!loaded) {
                    if (effects != nullptr) {
                        (void)effects->loadEffectFileWidtId(static_cast<std::uint32_t>(row->pieceEffectId),
                                                            row->pieceName.text());
                    }
                    (void)course.effectIds.pushBack(row->pieceEffectId);
                }
                piece.effect = Mg16::playEffect(row->pieceEffectId, nullptr, nullptr, 1.0f, nullptr, 0, -1);
                piece.param = startParameter(*row, set);
                (void)course.pieces[2].pushBack(piece);
                break;
            }
            case MG16MapPiece::kFloor: {
                if (scratch != nullptr) {
                    (void)createPrimitiveBuffers(nullptr, &piece.mesh, &piece.meshInstance, Mg16::kFloorFormat, vertices,
                                                 scratch, 0, nullptr, kTriangles, 1, false);
                    if (piece.meshInstance != nullptr) {
                        piece.meshInstance->m_materialSet = getSpriteMaterialSet();
                    }
                }
                // The strip is listed even if its mesh or texture is null, because its row still
                // sets the pace of the other pieces when it comes first.
                piece.texture = courseTexture(row->pieceName.text(), app);
                (void)course.pieces[0].pushBack(piece);
                break;
            }
            default:
                break;
        }
    }
    if (scratch != nullptr) {
        returnSpriteTemporaryBuffer(reinterpret_cast<std::uint8_t*>(scratch));
    }
    // releaseCourse cleared this flag, so setting it is what lets updateCourse run for the new
    // course.
    if (stage >= 1 && stage <= 3) {
        play.floorsVisible = 1;
    }
    course.formationGroups[0] = groupA;
    course.formationGroups[1] = groupB;
    for (std::uint32_t n = 0; n < 2; ++n) {
        const std::uint32_t count = course.formationGroups[n] != nullptr ? course.formationGroups[n]->count() : 0;
        (void)course.rowDone[n].resize(count);
        // Flags are cleared one by one so that a rebuilt stage starts with no formation row marked
        // done.
        for (std::uint32_t r = 0; r < course.rowDone[n].count(); ++r) {
            course.rowDone[n][r] = 0;
        }
    }
}

TextureEntry* MG16::courseTexture(const char* name, KX3App* app) {
    // Loaded once a build: the pieces that name it share it.
    for (TextureEntry* texture : course.textures) {
        if (texture != nullptr && texture->name != nullptr && std::strcmp(texture->name, name) == 0) {
            return texture;
        }
    }
    TextureEntry* texture = app != nullptr ? app->getTextureMgr().loadTexture(name, nullptr, 0, -1) : nullptr;
    // A failed load is not remembered, so the next piece with the same name tries again.
    if (texture != nullptr) {
        (void)course.textures.pushBack(texture);
    }
    return texture;
}

// Glow and depth of field go to the app and are set even when there is no field; the remaining
// lighting needs one.
void MG16::applyLighting() {
    const MG16MapColor* c = course.mapColor;
    if (c == nullptr) {
        return;
    }
    if (KX3App* app = getApp()) {
        app->getGlow().strength = c->glowScale;
        app->getGlow().scale = c->glowScale;
        // The stage's depth of field: the focus at the camera's target, the
        // row's range from it and its ratio; given back at the release.
        KX3App::DepthOfFieldParameters& dof = app->getDepthOfField();
        dof.overrideSwitch = 1;
        dof.mode = 1;
        dof.focusDistance = c->dofRange;
        dof.focusRange = c->dofRatio;
        // Records that the app's depth of field now holds this stage's values.
        dofOverridden = 1;
    }
    FieldMap* field = Mg16::currentField();
    if (field == nullptr) {
        return;
    }
    // The main light turns to the row's rotation taken as a direction and
    // takes its colour at once.
    float direction[3] = {c->lightRotation[0], c->lightRotation[1], c->lightRotation[2]};
    field->changeMapLight(7, direction, 0);
    field->changeMapLight(6, c->lightColor, 0);
    MapColorSet& set = field->getEnvironment().activeColorSet;
    for (int i = 0; i < 3; ++i) {
        set.lightRotation[i] = c->lightRotation[i];
    }
    set.updateDefaultLightDirection();
    set.setChrLightRotation(c->chrLightRotation);
    const float* d = set.getCharaLightDirection();
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The direction is scaled to unit length, so (0, 3, 4) becomes (0, 0.6, 0.8). A zero vector is
    // skipped to avoid dividing by zero, and the old direction stays.
    if (KX3App* app = getApp(); app != nullptr && length > 0.0f) {
        for (int i = 0; i < 3; ++i) {
            app->m_lightDirection[i] = d[i] / length;
        }
    }
    // The ambient colour at once.
    field->changeMapLight(4, c->ambientColor, 0);
    const float range[2] = {c->fogNear, c->fogFar};
    // setFogTargets takes height fog together with range and colour, so the current height values
    // are passed back to leave them as they are.
    const Zizuz::Math::Vector4 height = field->m_heightFog.current;
    const float heightFog[4] = {height.getX(), height.getY(), height.getZ(), height.getW()};
    field->setFogTargets(range, heightFog, c->fogColor, 0.0f);
    field->m_fogRate = c->fogRate;
    // The rate is written to both the field and its active colour set to keep the two equal.
    set.fogRate = c->fogRate;
}

void MG16::setTimeOfDay(std::int32_t kind) {
    static const char* const kSuffixes[] = {"_dawn", "_morning", "_cloud", "_bevening", "_evening", "_night"};
    // Stored even for a kind outside 1 to 6, which then leaves the objects untouched.
    course.time = static_cast<float>(kind);
    if (kind < 1 || kind > 6) {
        return;
    }
    const char* suffix = kSuffixes[kind - 1];
    FieldMap* field = Mg16::currentField();
    if (field == nullptr) {
        return;
    }
    for (ObjectWork* object : field->getMapObjectList()) {
        const char* name = object != nullptr ? object->getName() : nullptr;
        if (name == nullptr) {
            continue;
        }
        // The suffix may stand anywhere in the name. Objects without it are hidden, including
        // those that carry no time suffix at all. Kind 5 does not pick up the kind 4 names, since
        // "_bevening" does not contain "_evening".
        if (std::strstr(name, suffix) == nullptr) {
            object->resetObjFlag(kObjectShown);
            continue;
        }
        object->setObjFlag(kObjectShown);
        object->resetObjFlag(kObjectHiddenBits);
        object->setOption1(0);
        // A piece is matched by its row's name and pointed at the object just shown; if several
        // share the name, the last one wins. The gate then gets back the option cleared above.
        for (std::uint32_t n = 0; n < course.pieces[1].count(); ++n) {
            Mg16::CoursePiece& piece = course.pieces[1][n];
            if (std::strcmp(piece.row->pieceName.text(), name) == 0) {
                piece.object = object;
                if (n == 0) {
                    object->setOption1(1);
                }
            }
        }
    }
}

void MG16::setupAssists() {
    for (std::int32_t& slot : play.assistSlot) {
        slot = Mg16::kNoAssist;
    }
    if (uiMgr != nullptr) {
        uiMgr->resetAssistSlots(play, static_cast<std::int32_t>(Mg16::kAssistSlots));
    }
    play.assistCount = 0;
    play.assistEffectRow = Mg16::kNoAssist;
    std::int32_t candidates[Mg16::kAssistSlots];
    std::int32_t left = 0;
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(Mg16::kAssistSlots); ++id) {
        // Ids are gathered in ascending order, and the removal below keeps that order.
        if (play.assistAvailable[id] != 0) {
            candidates[left++] = id;
        }
    }
    play.assistCount = left;
    // The count of slots equals the count of candidates and each pass removes one, so every
    // available assist gets one slot. The test on left also keeps the modulo below from dividing
    // by zero.
    for (std::int32_t j = 0; j < play.assistCount && left > 0; ++j) {
        std::int32_t pick = -1;
        for (std::int32_t k = 0; k < left; ++k) {
            if (play.assistPreferred[candidates[k]] != 0) {
                // The search does not stop at the first match, so the highest preferred id wins.
                // With 0, 2, 5 and 7 available and 2 and 7 preferred, slot 0 gets 7, slot 1 gets
                // 2, and 0 and 5 follow in random order.
                pick = k;
            }
        }
        if (pick < 0) {
            pick = static_cast<std::int32_t>(randomUint() % static_cast<std::uint32_t>(left));
        }
        play.assistSlot[j] = candidates[pick];
        const MG16Assist* row = dataTable != nullptr ? dataTable->findAssist(candidates[pick]) : nullptr;
        if (row != nullptr && uiMgr != nullptr && uiMgr->assistSlots[j] != nullptr) {
            uiMgr->assistSlots[j]->setAssistAndMax(row);
        }
        // Closing the gap prevents the same assist from being picked twice.
        for (std::int32_t k = pick; k + 1 < left; ++k) {
            candidates[k] = candidates[k + 1];
        }
        --left;
    }
    if (uiMgr != nullptr) {
        // Comes last, once the slots and the count in play are final.
        uiMgr->showAssistSlots(play);
    }
}
