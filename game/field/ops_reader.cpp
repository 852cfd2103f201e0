// The map description's element handlers: every element acts when it
// starts (nesting carries no meaning), MapColor also at its end.
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_lists.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/field/ops_values.h"
#include "game/objects/object_work.h"

using OpsValue::is;

namespace {

// Position, rotation (radians) and scale of a 9-number pos, and the inverse
// of their transform.
void readBoxPlacement(const char* text, float position[3], float rotation[3], float scale[3], BoxMatrix& worldToBox) {
    // The array starts with the caller's current values, so a component that vector leaves
    // unwritten goes back as it came. The nine slots are position in 0-2, rotation in 3-5 and
    // scale in 6-8.
    float values[9] = {position[0], position[1], position[2], rotation[0], rotation[1],
                       rotation[2], scale[0],    scale[1],    scale[2]};
    OpsValue::vector(values, 9, text);
    std::memcpy(position, values, 3 * sizeof(float));
    std::memcpy(rotation, values + 3, 3 * sizeof(float));
    std::memcpy(scale, values + 6, 3 * sizeof(float));
    FMath::Matrix4 transform;
    composeTransform(transform, FMath::Vector3(position[0], position[1], position[2]),
                     FMath::Vector3(rotation[0], rotation[1], rotation[2]), FMath::Vector3(scale[0], scale[1], scale[2]));
    const FMath::Matrix4 inverse = Zizuz::Math::affineInverse(transform);
    // The inverse is flattened column by column: column c, row r lands in m[c * 4 + r], so the
    // translation column 3 fills m[12] to m[14]. Code that reads worldToBox must index it the same
    // way.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            worldToBox.m[c * 4 + r] = inverse.getElem(c, r);
        }
    }
    // Elements 3, 7, 11 and 15 form the last row. They are written as exact 0, 0, 0, 1, so the
    // stored matrix is affine whatever the inverse left there.
    worldToBox.m[3] = worldToBox.m[7] = worldToBox.m[11] = 0.0f;
    worldToBox.m[15] = 1.0f;
}

// DefaultCamera and DefaultCamera_Small share their attributes; the first
// also sets the clip distances and the look-at shift.
void readCamera(CameraParam& param, const char* name, const char* value, bool full, std::uint32_t& mapFlags) {
    // With full false, near, far and lookAtShift match no branch below either and are dropped
    // without a message, so the small camera keeps the values it already has.
    if (full && is(name, "near")) {
        param.nearClip = OpsValue::number(value);
    } else if (full && is(name, "far")) {
        param.farClip = OpsValue::number(value);
    } else if (full && is(name, "lookAtShift")) {
        param.lookAtShift = OpsValue::number(value);
    } else if (is(name, "rot")) {
        OpsValue::angles(param.angle, 3, value);
    } else if (is(name, "dist")) {
        param.distance = OpsValue::number(value);
    } else if (is(name, "fov")) {
        // The document gives the field of view in degrees and the parameter holds radians: 45
        // becomes about 0.785.
        param.fov = OpsValue::number(value) * OpsValue::kDegreesToRadians;
    } else if (is(name, "offset")) {
        OpsValue::vector(param.offset, 3, value);
    } else if (is(name, "downLimitPitch")) {
        const float pitch = OpsValue::number(value);
        // Exactly -1 is a marker for the default and turns into -45, so a pitch of -1 itself
        // cannot be set; -1.01 or -0.99 would be taken as written.
        param.downLimitPitch = pitch == -1.0f ? -45.0f : pitch;
    } else if (is(name, "downLookupShiftY")) {
        const float shift = OpsValue::number(value);
        // The same marker is used here, but with 0 as the default shift.
        param.downLookupShiftY = shift == -1.0f ? 0.0f : shift;
    } else if (is(name, "alongSlope")) {
        // A nonzero value sets the bit and 0 leaves it alone, so a 0 on one camera element does
        // not undo a 1 from the other: both write to the same mapFlags.
        if (OpsValue::integer(value) != 0) {
            mapFlags |= MapFlag::kAlongSlope;
        }
    }
}

// Reads a single number through the vector parser. The result starts as previous, so text that
// makes the parser write nothing yields the old value instead of 0.
float vector1(const char* text, float previous) {
    float value = previous;
    OpsValue::vector(&value, 1, text);
    return value;
}

// A list that cannot grow drops the record.
template <class T>
void keep(Zizuz::PArray<T*>& list, T* record, const char* kind) {
    // Takes ownership of the record in either case: the list holds it, or it is deleted here.
    // Callers must finish all work on the record before this call and not touch the pointer
    // afterwards.
    if (record == nullptr) {
        return;
    }
    if (list.pushBack(record) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "FieldMap: no room for the %s record\n", kind);
        delete record;
    }
}

}  // namespace

// Parser callback; user must be the FieldMap being read. Ops and MapColor are consumed here. Any
// other element goes to the open colour set, if there is one, and then to the map level as well.
void FieldMap::onOpsElementStart(void* user, const char* element, const char** attributes) {
    auto* field = static_cast<FieldMap*>(user);
    if (field == nullptr || element == nullptr) {
        return;
    }
    FieldEnvironment& env = field->m_environment;
    if (is(element, "Ops")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "version")) {
                // The version decides whether MapColor blocks are accepted, so Ops has to start
                // before the first of them.
                field->m_documentVersion = OpsValue::integer(value);
            }
        });
        return;
    }
    if (is(element, "MapColor")) {
        // Below version 1 the block is not opened, so the elements nested in it act on the map
        // level alone.
        if (field->m_documentVersion < 1) {
            return;
        }
        // The open flag is raised on a re-read too, but a new set is appended only when building.
        // A re-read writes into the sets that already exist, picked by m_colorSetIndex; appending
        // again would double them.
        field->m_colorSetOpen = 1;
        if (field->m_reapplying == 0 && env.colorSets.pushBack(MapColorSet()) != Zizuz::ZE_RESULT_NO_ERROR) {
            frameworkLog(1, "FieldMap: no room for a colour set\n");
        }
        return;
    }
    // Inside an open block every element is offered to the set first.
    if (field->m_colorSetOpen != 0 && field->m_colorSetIndex >= 0 &&
        static_cast<std::uint32_t>(field->m_colorSetIndex) < env.colorSets.count()) {
        // The index moves on when a block ends, so it stays the same for all elements of one
        // block. The bounds test above also covers a set that could not be appended: its elements
        // then skip this call.
        env.colorSets[static_cast<std::uint32_t>(field->m_colorSetIndex)].readElement(element, attributes);
    }
    // This runs even when the colour set has just read the element. A Wind inside a MapColor block
    // therefore also changes the map's own wind values.
    field->readMapLevelElement(element, attributes);
}

// Compares the element name with one known name after another and returns at the first match; an
// unknown name falls through without effect. The order of the blocks matters: those above the
// m_reapplying test run on both building and re-reading, those below it on building alone.
void FieldMap::readMapLevelElement(const char* element, const char** attributes) {
    FieldEnvironment& env = m_environment;
    if (is(element, "DefaultCamera")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            readCamera(env.defaultCamera, name, value, true, env.mapFlags);
        });
        // The small camera starts as a full copy, so DefaultCamera_Small needs to list just its
        // differences. If the document sets fov 45 here and the small one gives only dist, the
        // small one keeps that fov and the clip distances. DefaultCamera must come first, since
        // this copy overwrites whatever the small camera held.
        env.defaultCameraSmall = env.defaultCamera;
        return;
    }
    if (is(element, "DefaultCamera_Small")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            readCamera(env.defaultCameraSmall, name, value, false, env.mapFlags);
        });
        return;
    }
    if (is(element, "Shadow")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "horizontal")) {
                // The fallback is the value's map member, and set is called even when the text
                // gives no number. Resolution below is a plain float and is assigned directly.
                env.shadowHorizontal.set(vector1(value, env.shadowHorizontal.map));
            } else if (is(name, "vertical")) {
                env.shadowVertical.set(vector1(value, env.shadowVertical.map));
            } else if (is(name, "upstair")) {
                env.shadowUpstair.set(vector1(value, env.shadowUpstair.map));
            } else if (is(name, "resolution")) {
                env.shadowResolution = vector1(value, env.shadowResolution);
            }
        });
        return;
    }
    if (is(element, "Reflection")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "enable")) {
                const bool on = OpsValue::hex(value) != 0;
                // The reflection field follows the attribute both ways, while the bit in mapFlags
                // is only ever raised here: enable 0 stores 0 in the field and leaves the bit as
                // it was.
                env.reflection = on ? 1 : 0;
                if (on) {
                    env.mapFlags |= MapFlag::kReflection;
                }
            } else if (is(name, "height")) {
                env.reflectionHeight.set(vector1(value, env.reflectionHeight.map));
            }
        });
        return;
    }
    struct EnableElement {
        const char* name;
        std::uint32_t bit;
    };
    // These elements share one form: an enable attribute that raises one bit of mapFlags. A
    // further switch of this kind needs just a new row; extra attributes are tied to their row by
    // its bit in the loop below.
    static constexpr EnableElement kEnables[] = {{"UnderWater", MapFlag::kUnderWater},
                                                 {"UnderWaterDrawChr", MapFlag::kUnderWaterDrawChr},
                                                 {"WaterPreDraw", MapFlag::kWaterPreDraw},
                                                 {"FilterAngle", MapFlag::kFilterAngle},
                                                 {"FilterDepth", MapFlag::kFilterDepth},
                                                 {"DOF", MapFlag::kDof}};
    for (const EnableElement& e : kEnables) {
        if (!is(element, e.name)) {
            continue;
        }
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "enable")) {
                // The text goes through the hex parser and is only tested against zero. Zero does
                // not clear a bit that is already set.
                if (OpsValue::hex(value) != 0) {
                    env.mapFlags |= e.bit;
                }
            } else if (e.bit == MapFlag::kFilterDepth && is(name, "value")) {
                // The bit tells which element is being read, so a range on UnderWater, for
                // example, is ignored. The numbers are stored whether or not enable is set, and
                // keep their former value when the text gives none.
                env.filterDepthValue = vector1(value, env.filterDepthValue);
            } else if (e.bit == MapFlag::kDof && is(name, "range")) {
                env.dofRange = vector1(value, env.dofRange);
            } else if (e.bit == MapFlag::kDof && is(name, "ratio")) {
                env.dofRatio = vector1(value, env.dofRatio);
            }
        });
        // An element matches a single row, so the search and the whole function end here.
        return;
    }
    if (is(element, "Minimap")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "height1")) {
                env.minimapHeights[0] = OpsValue::number(value);
            } else if (is(name, "height2")) {
                env.minimapHeights[1] = OpsValue::number(value);
            } else if (is(name, "renderScale")) {
                env.minimapRenderScale = OpsValue::number(value);
            } else if (is(name, "northDir")) {
                env.minimapNorthDir = OpsValue::number(value);
            }
        });
        return;
    }
    if (is(element, "Wind")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "dir")) {
                env.windDir.set(OpsValue::number(value));
            } else if (is(name, "power")) {
                env.windPower.set(OpsValue::number(value));
            }
        });
        return;
    }
    if (is(element, "AssetObject")) {
        // Despite its name this handles both cases: it creates the object when building and
        // updates the existing one on a re-read.
        reapplyAssetObject(attributes);
        return;
    }
    if (is(element, "Light")) {
        readLight(attributes);
        return;
    }
    // Re-reading stops here: what follows is only read when building.
    if (m_reapplying != 0) {
        // The elements below append new records. Without this return each re-read would add a
        // second copy of every camera, box, look point and effect, and another position to each
        // sound.
        return;
    }
    if (is(element, "MapCamera")) {
        auto* camera = new MapCamera();
        if (camera == nullptr) {
            return;
        }
        // Both parameter sets are initialised before the attributes are read, so that the
        // document's values are written over the initial ones and not the other way round.
        camera->paramsAlt.init();
        camera->paramsSmall.init();
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "name")) {
                OpsValue::convertedText(camera->name, sizeof camera->name, value);
            } else if (is(name, "rotation_alt")) {
                OpsValue::angles(camera->paramsAlt.angle, 3, value);
            } else if (is(name, "offset_alt")) {
                OpsValue::vector(camera->paramsAlt.offset, 3, value);
            } else if (is(name, "distance_alt")) {
                camera->paramsAlt.distance = OpsValue::number(value);
            } else if (is(name, "fov_alt")) {
                camera->paramsAlt.fov = OpsValue::number(value) * OpsValue::kDegreesToRadians;
            } else if (is(name, "rotation_small")) {
                OpsValue::angles(camera->paramsSmall.angle, 3, value);
            } else if (is(name, "offset_small")) {
                OpsValue::vector(camera->paramsSmall.offset, 3, value);
            } else if (is(name, "distance_small")) {
                camera->paramsSmall.distance = OpsValue::number(value);
            } else if (is(name, "fov_small")) {
                camera->paramsSmall.fov = OpsValue::number(value) * OpsValue::kDegreesToRadians;
            }
        });
        // The attributes may come in any order, so the eye is calculated after the last one, once
        // angle, offset and distance are final, and before the camera is handed to the manager.
        camera->paramsAlt.calcEye();
        camera->paramsSmall.calcEye();
        (void)cameraMngr.addMapCamera(camera);
        return;
    }
    if (is(element, "EntryBox")) {
        readEntryBox(attributes);
        return;
    }
    if (is(element, "OcclusionBox")) {
        auto* box = new OcclusionBox();
        if (box == nullptr) {
            return;
        }
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "flag")) {
                // The bits are added to those the constructor set, whereas GroupBox and EntryBox
                // assign theirs. A 0 in the document therefore removes nothing.
                box->flags |= OpsValue::hex(value);
            } else if (is(name, "pos")) {
                OpsValue::vector(box->position, 3, value);
            } else if (is(name, "rot")) {
                OpsValue::vector(box->rotation, 3, value);
            } else if (is(name, "scl")) {
                OpsValue::vector(box->scale, 3, value);
            }
        });
        // The transform is built after the whole attribute loop, as pos, rot and scl may come in
        // any order, and before createOccluder receives the box.
        FieldMap::buildOcclusionBoxTransform(*box);
        // Without an occluder cluster no occluder is made, but the box is still recorded below.
        if (Zizuz::PCluster* occluders = getMapOccluderCluster(); occluders != nullptr) {
            (void)createOccluder(*box, *occluders);
        }
        keep(m_occlusionBoxes, box, "occlusion box");
        return;
    }
    if (is(element, "LookPoint")) {
        auto* point = new LookPoint();
        if (point == nullptr) {
            return;
        }
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "name")) {
                OpsValue::convertedText(point->name, sizeof point->name, value);
            } else if (is(name, "objname")) {
                OpsValue::convertedText(point->objName, sizeof point->objName, value);
            } else if (is(name, "flag")) {
                // Flag and type are cut to 16 bits: a flag of 0x12345 is stored as 0x2345.
                point->flags = static_cast<std::uint16_t>(OpsValue::hex(value));
            } else if (is(name, "type")) {
                point->type = static_cast<std::uint16_t>(OpsValue::integer(value));
            } else if (is(name, "pos")) {
                OpsValue::vector(point->position, 3, value);
            } else if (is(name, "markPos")) {
                OpsValue::vector(point->markPos, 3, value);
            } else if (is(name, "lookPos")) {
                OpsValue::vector(point->lookPos, 3, value);
            } else if (is(name, "markScl")) {
                point->markScale = OpsValue::number(value);
            } else if (is(name, "cameraAlignment")) {
                point->cameraAlignment = OpsValue::number(value);
            } else if (is(name, "radius")) {
                point->radius = OpsValue::number(value);
            } else if (is(name, "rotY")) {
                point->rotY = OpsValue::number(value);
            }
        });
        keep(m_lookPoints, point, "look point");
        return;
    }
    if (is(element, "GroupBox")) {
        auto* box = new GroupBox();
        if (box == nullptr) {
            return;
        }
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "name")) {
                OpsValue::convertedText(box->name, sizeof box->name, value);
            } else if (is(name, "flag")) {
                box->flags = OpsValue::hex(value);
            } else if (is(name, "pos")) {
                // Here pos carries nine numbers, not three: rotation and scale come with it, and
                // the inverse matrix is made at once. A box without pos keeps the placement and
                // matrix of its constructor.
                readBoxPlacement(value, box->position, box->rotation, box->scale, box->worldToBox);
            }
        });
        keep(m_groupBoxes, box, "group box");
        return;
    }
    if (is(element, "SoundObject")) {
        // The element is read into locals first, because its group is known only after all
        // attributes are in, and the group decides whether a new record is needed at all.
        SoundObject read;
        SoundPoint point;
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "seName")) {
                OpsValue::convertedText(read.seName, sizeof read.seName, value);
            } else if (is(name, "seGroupId")) {
                read.seGroupId = OpsValue::integer(value);
            } else if (is(name, "seType")) {
                // Any text other than POINT, LINE and BOX gives 3.
                read.seType = is(value, "POINT") ? 0 : is(value, "LINE") ? 1 : is(value, "BOX") ? 2 : 3;
            } else if (is(name, "seVolume")) {
                read.seVolume = OpsValue::number(value);
            } else if (is(name, "seRange")) {
                read.seRange = OpsValue::number(value);
            } else if (is(name, "seRotation")) {
                read.seRotation = OpsValue::number(value);
            } else if (is(name, "sePosition")) {
                float p[3] = {point.x, point.y, point.z};
                OpsValue::vector(p, 3, value);
                point = {p[0], p[1], p[2]};
            } else if (is(name, "seScale")) {
                OpsValue::vector(read.seScale, 3, value);
            }
        });
        // Elements with the same seGroupId share one record, and the first of them sets its name,
        // volume, range and the rest. Two elements of group 4 with volumes 1.0 and 0.5 give one
        // sound with two positions and volume 1.0.
        for (SoundObject* existing : m_soundObjects) {
            if (existing->seGroupId == read.seGroupId) {
                if (existing->positions.pushBack(point) != Zizuz::ZE_RESULT_NO_ERROR) {
                    frameworkLog(1, "FieldMap: no room for a sound point\n");
                }
                // The group exists, so the search ends even when its point could not be stored;
                // going on would create a second record for the same group.
                return;
            }
        }
        auto* sound = new SoundObject();
        if (sound == nullptr) {
            return;
        }
        std::memcpy(sound->seName, read.seName, sizeof sound->seName);
        sound->seType = read.seType;
        sound->seVolume = read.seVolume;
        sound->seRange = read.seRange;
        sound->seGroupId = read.seGroupId;
        std::memcpy(sound->seScale, read.seScale, sizeof sound->seScale);
        sound->seRotation = read.seRotation;
        // The point goes in before the sound is listed, so a listed sound has at least one
        // position. If that fails, the sound is still owned here and is deleted.
        if (sound->positions.pushBack(point) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete sound;
            return;
        }
        keep(m_soundObjects, sound, "sound");
        return;
    }
    if (is(element, "EffectObject")) {
        auto* effect = new EffectObject();
        if (effect == nullptr) {
            return;
        }
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "name")) {
                // Both texts are taken with rawText, while the names of cameras, boxes and look
                // points pass through convertedText. Keep this in mind when comparing names across
                // record types.
                OpsValue::rawText(effect->name, sizeof effect->name, value);
            } else if (is(name, "fileName")) {
                OpsValue::rawText(effect->fileName, sizeof effect->fileName, value);
            } else if (is(name, "pos")) {
                OpsValue::vector(effect->position, 3, value);
            } else if (is(name, "rot")) {
                OpsValue::vector(effect->rotation, 3, value);
            } else if (is(name, "scl")) {
                OpsValue::vector(effect->scale, 3, value);
            } else if (is(name, "color")) {
                OpsValue::vector(effect->color, 4, value);
            } else if (is(name, "skyboxFactor")) {
                effect->skyboxFactor = OpsValue::number(value);
            } else if (is(name, "mapColorFactor")) {
                effect->mapColorFactor = OpsValue::number(value);
            } else if (is(name, "clipFarDistance")) {
                effect->clipFarDistance = OpsValue::number(value);
            } else if (is(name, "flag")) {
                // As with the occlusion box, the bits are added to those from the constructor.
                effect->flags |= OpsValue::hex(value);
            }
        });
        keep(m_effectObjects, effect, "effect");
        return;
    }
}

// Reads one EntryBox into a new record and hands it to the list at the end. It is reached only
// when building, so the attributes always land on a freshly constructed box.
void FieldMap::readEntryBox(const char** attributes) {
    auto* box = new EntryBox();
    if (box == nullptr) {
        return;
    }
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "name")) {
            OpsValue::convertedText(box->name, sizeof box->name, value);
        } else if (is(name, "next")) {
            OpsValue::convertedText(box->next, sizeof box->next, value);
        } else if (is(name, "entry")) {
            OpsValue::convertedText(box->entry, sizeof box->entry, value);
        } else if (is(name, "flag")) {
            // Bit 0x2 is never taken from the document: a flag of 0x7 is stored as 0x5.
            box->flags = OpsValue::hex(value) & ~0x2u;
        } else if (is(name, "placeid")) {
            box->placeId = OpsValue::integer(value);
        } else if (is(name, "pos")) {
            readBoxPlacement(value, box->position, box->rotation, box->scale, box->worldToBox);
        } else if (is(name, "distance")) {
            box->distance = OpsValue::number(value);
        } else if (is(name, "cameraDir")) {
            box->cameraDir = OpsValue::number(value);
        } else if (is(name, "entryType")) {
            box->entryType = OpsValue::integer(value);
        } else if (is(name, "markPos")) {
            OpsValue::vector(box->markPos, 3, value);
        } else if (is(name, "type")) {
            // The type attribute is a word that selects kind, with kPlain for any unknown word;
            // entryType above is a separate number. A box without the attribute keeps the kind of
            // its constructor.
            box->kind = is(value, "EB_EVENT")     ? EntryBox::kEvent
                        : is(value, "EB_ONESHOT") ? EntryBox::kOneShot
                        : is(value, "EB_AV")      ? EntryBox::kAv
                        : is(value, "EB_MINIMAP") ? EntryBox::kMinimap
                                                  : EntryBox::kPlain;
        }
    });
    keep(m_entryBoxes, box, "entry box");
}

// Collects the attributes in locals and then applies them to a new object or, on a re-read, to an
// existing one. Since the locals start from fixed defaults, an attribute missing on a re-read
// resets its value: without scl the object goes back to scale 1, 1, 1, whatever it had before.
void FieldMap::reapplyAssetObject(const char** attributes) {
    char asset[64] = {};
    char name[64] = {};
    std::uint32_t flag = 0;
    std::int32_t clipGroup = 0;
    float clipFar = -1.0f;
    float pos[3] = {};
    float rot[3] = {};
    float scl[3] = {1.0f, 1.0f, 1.0f};
    float skybox = 0.0f;
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float emission[3] = {};
    forEachAttribute(attributes, [&](const char* n, const char* value) {
        if (is(n, "asset")) {
            OpsValue::convertedText(asset, sizeof asset, value);
        } else if (is(n, "name")) {
            OpsValue::convertedText(name, sizeof name, value);
        } else if (is(n, "flag")) {
            flag = OpsValue::hex(value);
        } else if (is(n, "clipGroup")) {
            clipGroup = OpsValue::integer(value);
        } else if (is(n, "clipFarDistance")) {
            clipFar = OpsValue::number(value);
        } else if (is(n, "pos")) {
            OpsValue::vector(pos, 3, value);
        } else if (is(n, "rot")) {
            OpsValue::vector(rot, 3, value);
        } else if (is(n, "scl")) {
            OpsValue::vector(scl, 3, value);
        } else if (is(n, "skyboxFactor")) {
            skybox = OpsValue::number(value);
        } else if (is(n, "materialDiffuse")) {
            OpsValue::vector(diffuse, 4, value);
        } else if (is(n, "materialEmission")) {
            OpsValue::vector(emission, 3, value);
        }
    });
    ObjectWork* object = nullptr;
    if (m_reapplying == 0) {
        // The result is null when the object could not be added to the list; it has been deleted
        // by then, and the null test below ends the work.
        object = createMapObject(asset, name, flag, pos, rot, scl);
    } else {
        // On a re-read objects are matched by position alone: the n-th AssetObject updates the
        // n-th entry of m_mapObjects, and asset and name are not compared. This relies on the list
        // being in document order. Elements beyond the end of the list are ignored.
        const auto index = static_cast<std::uint32_t>(m_assetObjectIndex++);
        if (index >= m_mapObjects.count()) {
            return;
        }
        object = m_mapObjects[index];
        // Bit 12 is the object's own (a script hid it): the document's is
        // not read.
        object->assignFlags((flag & ~0x1000u) | (object->getFlags() & 0x1000u));
        // The assignment above may have brought bit 0x1 back from the document, so it is cleared
        // again for a hidden object. With 0x1 in the document and 0x1000 on the object, the flags
        // become 0x1001 and then 0x1000.
        if ((object->getFlags() & 0x1000u) != 0) {
            object->clearFlags(0x1);
            object->hideAllNodes();
            object->disableCollision();
        }
        // The matrix is rebuilt from the placement, so the placement has to be set first.
        object->setPlacement(pos, rot, scl);
        object->rebuildModelMatrix();
    }
    if (object == nullptr) {
        return;
    }
    // From here on new and existing objects are treated alike. The material is marked dirty last,
    // after both colours have been copied.
    object->m_clipGroup = clipGroup;
    object->m_clipFarDistance = clipFar;
    object->m_skyboxFactor = skybox;
    std::memcpy(object->m_materialDiffuse, diffuse, sizeof diffuse);
    std::memcpy(object->m_materialEmission, emission, sizeof emission);
    object->markMaterialDirty();
}

// Makes the object and adds it to the list. When adding fails, appendMapObject has already deleted
// the object, so null is returned and the dead pointer never leaves this function.
ObjectWork* FieldMap::createMapObject(const char* asset, const char* name, std::uint32_t flag, const float pos[3],
                                      const float rot[3], const float scl[3]) {
    ObjectWork* object = makeMapObject(asset, name, flag, pos, rot, scl);
    return object != nullptr && appendMapObject(object) ? object : nullptr;
}

// Builds an object without listing it: the caller owns the result until it passes it to
// appendMapObject.
ObjectWork* FieldMap::makeMapObject(const char* asset, const char* name, std::uint32_t flag, const float pos[3],
                                    const float rot[3], const float scl[3]) {
    auto* object = new ObjectWork(asset, name, flag);
    if (object == nullptr) {
        return nullptr;
    }
    object->setPlacement(pos, rot, scl);
    object->rebuildModelMatrix();
    // The model is loaded only if bit 0x1 is set and the asset is visible at the current time.
    // Otherwise the object is still returned, without a model, so it keeps its place in the list
    // and the order-based matching of a re-read still holds.
    if ((flag & 0x1u) != 0 && isAssetVisibleAtTime(object->getName())) {
        object->requestAsset();
        loadMapObjectModel(object);
    } else {
        frameworkLog(2, "マップオブジェクトアセット読み込まない %s\n", object->getName());
    }
    return object;
}

// Takes ownership: on success the list holds the object, on failure it is deleted and false is
// returned, after which the caller must not use it.
bool FieldMap::appendMapObject(ObjectWork* object) {
    if (m_mapObjects.pushBack(object) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "FieldMap: no room for the map object %s\n", object->getName());
        delete object;
        return false;
    }
    // The list has changed, so everything derived from it is dropped: the collected objects and
    // each cached pointer.
    forgetCollectedMapObjects();
    for (ObjectWork*& cached : m_cachedMapObjects) {
        cached = nullptr;
    }
    return true;
}

// Finds the object by its address, unlists it and deletes it. Null or an object that is not in the
// list gives false and changes nothing.
bool FieldMap::removeMapObject(ObjectWork* object) {
    for (std::uint32_t n = 0; object != nullptr && n < m_mapObjects.count(); ++n) {
        if (m_mapObjects[n] != object) {
            continue;
        }
        removeSwapLastValue(m_mapObjects, n);
        forgetCollectedMapObjects();
        // The cached pointers are cleared before the delete, so that none of them is left pointing
        // at the freed object.
        for (ObjectWork*& cached : m_cachedMapObjects) {
            cached = nullptr;
        }
        delete object;
        return true;
    }
    return false;
}

void FieldMap::readLight(const char** attributes) {
    // A light must name its group: without one, or above 255, it is refused.
    std::int32_t group = -1;
    // The attributes are walked twice. The group chooses which light is to be filled, and it may
    // come after other attributes, so it has to be found before any of them can be stored.
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "group")) {
            group = OpsValue::integer(value);
        }
    });
    if (group < 0 || group > 255) {
        frameworkLog(1, "FieldMap: a Light without a group of 0-255 is skipped (%d)\n", static_cast<int>(group));
        return;
    }
    const auto g = static_cast<std::uint16_t>(group);
    MapLight* light = nullptr;
    MapLight* created = nullptr;
    if (m_reapplying == 0) {
        created = new MapLight();
        light = created;
    } else {
        // A re-read never creates groups: a light whose group was not built is ignored.
        if (g >= m_lightGroups.count()) {
            return;
        }
        // The counters grow up to the group in use: with one counter present, group 3 appends
        // three zeros. If there is no room, the light is left as it is.
        while (m_lightCounters.count() <= g) {
            if (m_lightCounters.pushBack(0) != Zizuz::ZE_RESULT_NO_ERROR) {
                return;
            }
        }
        // Lights are matched by their order within the group. Elements of groups 2, 5, 2 update
        // light 0 of group 2, light 0 of group 5 and light 1 of group 2. The counter rises even
        // when the group has no such light.
        const std::uint16_t index = m_lightCounters[g]++;
        if (index >= m_lightGroups[g]->lights.count()) {
            return;
        }
        light = m_lightGroups[g]->lights[index];
    }
    if (light == nullptr) {
        return;
    }
    std::uint16_t type = 0;
    // The position text is only remembered here, because whether it is used depends on the type,
    // which may come later. The pointer is used within this same call, while the attributes are
    // still there.
    const char* position = nullptr;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "name")) {
            OpsValue::rawText(light->name, sizeof light->name, value);
        } else if (is(name, "type")) {
            type = static_cast<std::uint16_t>(OpsValue::integer(value));
        } else if (is(name, "flag")) {
            light->flags = static_cast<std::uint16_t>(OpsValue::hex(value));
        } else if (is(name, "pos")) {
            position = value;
        } else if (is(name, "color")) {
            OpsValue::vector(light->color, 4, value);
        } else if (is(name, "colorPower")) {
            light->colorPower = OpsValue::number(value);
        } else if (is(name, "innerRange")) {
            light->innerRange = OpsValue::number(value);
        } else if (is(name, "outerRange")) {
            light->outerRange = OpsValue::number(value);
        }
    });
    // The type is written even if the attribute is missing, in which case it becomes 0, on a
    // re-read too. The other fields keep their values when their attribute is absent.
    light->type = type;
    // The position is taken only for a light of the point kind or of type 1; for others the
    // attribute is ignored and the stored position stays.
    if (position != nullptr && (light->kind == MapLight::kPointLight || type == 1)) {
        OpsValue::vector(light->position, 3, position);
    }
    // A new light is added once it is completely filled. If the group refuses it, it still belongs
    // to this function and is deleted; a light found on a re-read belongs to its group and is
    // never deleted here.
    if (created != nullptr && !addLightToGroup(g, created)) {
        delete created;
    }
}

void FieldMap::onOpsElementEnd(void* user, const char* element) {
    auto* field = static_cast<FieldMap*>(user);
    if (field == nullptr || element == nullptr || !is(element, "MapColor")) {
        return;
    }
    // The set is complete, so the next block writes to the next one. Index and flag are updated
    // before the current time type is applied again, so that call already sees the block as
    // closed.
    ++field->m_colorSetIndex;
    field->m_colorSetOpen = 0;
    field->changeTimeType(field->m_environment.timeType, 0, 0, 0);
}

// Used with another document and another user pointer: user is one of this map's entry boxes, and
// the elements are the EntryBox records of the document read for it. The record whose name equals
// the box's entry supplies nextPlaceId; without a match the field stays as it was.
void FieldMap::onNearOpsElementStart(void* user, const char* element, const char** attributes) {
    auto* box = static_cast<EntryBox*>(user);
    if (box == nullptr || element == nullptr || !is(element, "EntryBox")) {
        return;
    }
    char name[32] = {};
    forEachAttribute(attributes, [&](const char* n, const char* value) {
        if (is(n, "name")) {
            OpsValue::rawText(name, sizeof name, value);
        } else if (is(n, "placeid")) {
            // The names are compared at the moment placeid is met, so name has to precede placeid
            // in the element. Case is ignored: Gate01 matches gate01. If several records match,
            // the last one read wins.
            if (_stricmp(name, box->entry) == 0) {
                box->nextPlaceId = OpsValue::integer(value);
            }
        }
    });
}
