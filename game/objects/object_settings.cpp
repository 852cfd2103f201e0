// The object settings file (".inf" beside the model): every start tag is
// handed to the element reader with its attributes in file order, so a value
// that depends on an earlier attribute sees only what came before it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/core/log.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_drivers.h"
#include "framework/animation/spring_joint.h"
#include "framework/animation/uv_animation.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "framework/core/xml_reader.h"
#include "game/objects/bounded_text.h"
#include "game/objects/object_base.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsRigidBody;
using Zizuz::PScene::PNode;
using Zizuz::Math::kPi;

namespace {

// Reads an object's XML settings and applies them while the parser runs. readInfSettings and
// readInfSettingsText build a reader on the stack and give it to the parser as the user pointer;
// onStart passes each start tag to readElement and then to the caller's extra reader. Handlers
// such as readCollision gather attributes into locals with defaults and act after the loop, while
// readAttachLight acts attribute by attribute. Elements build on earlier ones: PlayAnime looks up
// an alias that Animation added, and ik_param a joint that ik_joint created, so those must come
// first in the file.
constexpr std::uint32_t kNameLength = 63;
// Both lengths leave out the terminator, so buffers are declared one larger and copies are bounded
// by the plain length.
constexpr std::uint32_t kShortLength = 31;

// Element and attribute names match in any letter case, so code that takes a letter out of a
// matched name has to fold its case first.
bool is(const char* name, const char* wanted) { return _stricmp(name, wanted) == 0; }

// Unlike is(), this minds letter case: a node called "ca_floor" does not count as a "CA" node.
bool beginsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool isCollisionNodeName(const char* name) {
    return beginsWith(name, "CA") || beginsWith(name, "CS") || beginsWith(name, "CK") || beginsWith(name, "CB");
}

// Text that does not start with a number reads as 0, with no error; trailing text is ignored, so
// "1.5m" gives 1.5.
float number(const char* value) { return static_cast<float>(std::atof(value)); }

std::int32_t integer(const char* value) { return std::atoi(value); }

// Up to three numbers split at blanks only.
void blankSeparatedVector(float* out, const char* value) {
    char token[32];
    const char* cursor = value;
    for (int n = 0; n < 3 && cursor != nullptr; ++n) {
        cursor = nextToken(token, sizeof token, cursor, " \t");
        // Running out of tokens leaves the rest of out as the caller set it: "10 20" over three
        // zeros gives 10, 20, 0.
        if (token[0] == '\0') {
            return;
        }
        out[n] = number(token);
    }
}

}  // namespace

// One file's reading: the object, the caller's extra reader, where the file
// lies and the attached light that colour, range and flag attributes change.
class ObjectSettingsReader {
public:
    // Cuts the path into the pieces the handlers need. For "data/obj/a.inf" the file name is
    // "a.inf", the folder "data/obj" and the stem "data/obj/a"; the stem keeps its folder and
    // loses only the extension.
    ObjectSettingsReader(ObjectBase& object, ObjectBase::SettingsReader extra, const char* path)
        : m_object(object), m_extra(extra) {
        ObjectText::copyBounded(m_path, sizeof m_path - 1, path);
        const char* name = fileNamePart(m_path);
        ObjectText::copyBounded(m_fileName, sizeof m_fileName - 1, name);
        // The extra 1 drops the slash before the file name. A path without a folder gives length
        // 0, since the subtraction would otherwise wrap to a huge unsigned value.
        const std::size_t folderLength = name > m_path ? static_cast<std::size_t>(name - m_path - 1) : 0;
        ObjectText::copyBounded(m_folder, static_cast<std::uint32_t>(folderLength), m_path);
        ObjectText::copyBounded(m_stem, sizeof m_stem - 1, m_path);
        if (char* dot = std::strrchr(m_stem, '.')) {
            *dot = '\0';
        }
    }

    // The parser hands back the user pointer untyped, so it must be the ObjectSettingsReader given
    // to parse. The extra reader runs second and therefore sees the object with this element
    // already applied; it also gets the elements that readElement does not know.
    static void onStart(void* user, const char* element, const char** attributes) {
        auto* reader = static_cast<ObjectSettingsReader*>(user);
        reader->readElement(element, attributes);
        if (reader->m_extra != nullptr) {
            reader->m_extra(reader->m_object, element, attributes);
        }
    }
    // End tags carry nothing, so nesting has no meaning here: an element is read the same way at
    // whatever depth it stands.
    static void onEnd(void*, const char*) {}

private:
    void readElement(const char* element, const char** attributes);
    void readCollision(const char** attributes);
    void readClipBound(const char** attributes);
    void readBreakType(const char** attributes);
    void readAttachLight(const char** attributes);
    void readAnimation(const char** attributes);
    void readPlayAnime(const char** attributes);
    void readDrawOrder(const char** attributes);
    void readGlassBias(const char** attributes);
    void readNodeParam(const char** attributes);
    void readIkParam(const char** attributes);
    void readSound(const char** attributes);

    // A node name from the file: UTF-8 converted to the system code page,
    // at most 63 characters; a malformed text gives no name.
    bool nodeName(char* out, const char* value) {
        // Emptied first, because many callers ignore the result and test or pass on the buffer; a
        // malformed text must not leave an old name there.
        out[0] = '\0';
        if (!isWellFormedUtf8(value)) {
            Zizuz::logPrintf(1, "%s: a node name that is not UTF-8 is skipped\n", m_fileName);
            return false;
        }
        // A result of 0 from the conversion means success. The size passed is 64, so out must hold
        // at least that many bytes.
        return convertUtf8ToAnsi(out, kNameLength + 1, value) == 0;
    }
    // The collisionGroup message for a name outside the table.
    std::int32_t group(const char* value) {
        const std::int32_t g = ObjectBase::parseCollisionGroup(value);
        // The unknown name is only logged; kNoGroup still goes back, and the caller decides what
        // it means. readCollision then makes no collision at all.
        if (g == ObjectBase::kNoGroup) {
            Zizuz::logPrintf(1, "対応していない collisionGroup です: %s.inf: \"%s\"\n", m_stem, value);
        }
        return g;
    }
    // Null while the object has no model, so handlers test it, or look up a node first, before
    // using the controller.
    FDaeController* model() const { return m_object.m_model; }

    ObjectBase& m_object;
    ObjectBase::SettingsReader m_extra;
    char m_path[ObjectBase::kInfPathCapacity] = {};
    char m_folder[ObjectBase::kInfPathCapacity] = {};
    char m_stem[ObjectBase::kInfPathCapacity] = {};
    char m_fileName[ObjectBase::kInfPathCapacity] = {};
    // Null until a "node" attribute has made a light; colour, range and flag attributes read
    // before that are dropped.
    ObjectBase::AttachedLight* m_light = nullptr;
};

template <class Handler>
void forEachAttribute(const char** attributes, Handler handler) {
    // The array holds names and values in turn and ends with null. A null array gives no calls,
    // and a last name without a value is left out.
    for (std::uint32_t n = 0; attributes != nullptr && attributes[n] != nullptr && attributes[n + 1] != nullptr; n += 2) {
        handler(attributes[n], attributes[n + 1]);
    }
}

void ObjectSettingsReader::readElement(const char* element, const char** attributes) {
    if (element == nullptr) {
        return;
    }
    // Null when the object has no ObjectWork behind it; breakObjType, is_no_cull and the marker
    // offset are then skipped.
    ObjectWork* work = ObjectWork::fromBase(&m_object);
    if (is(element, "BBCollision")) {
        readCollision(attributes);
    } else if (is(element, "BBClipBound")) {
        readClipBound(attributes);
    } else if (is(element, "breakObjType")) {
        if (work != nullptr) {
            readBreakType(attributes);
        }
    } else if (is(element, "receiveShadow")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "enable")) {
                // Only the number 1 turns shadows on. A word such as "true" reads as 0 and turns
                // them off.
                m_object.m_receiveShadow = integer(value) == 1 ? 1 : 0;
            }
        });
    } else if (is(element, "obj_attr")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            // This can only set the flag; a value of 0 does not clear one set earlier.
            if (work != nullptr && is(name, "is_no_cull") && integer(value) == 1) {
                work->setFlags(ObjectWork::kFlagNoCull);
            }
        });
    } else if (is(element, "tbox_marker_param")) {
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (work != nullptr && is(name, "offset")) {
                parseVector3(m_object.m_treasureMarkerOffset, value);
            }
        });
    } else if (is(element, "attach_light")) {
        readAttachLight(attributes);
    } else if (is(element, "Animation")) {
        readAnimation(attributes);
    } else if (is(element, "PlayAnime")) {
        readPlayAnime(attributes);
    } else if (is(element, "draw_order")) {
        readDrawOrder(attributes);
    } else if (is(element, "glass_bias")) {
        readGlassBias(attributes);
    } else if (is(element, "node_param")) {
        readNodeParam(attributes);
    } else if (is(element, "ik_joint")) {
        char goal[kNameLength + 1] = {};
        char root[kNameLength + 1] = {};
        forEachAttribute(attributes, [&](const char* name, const char* value) {
            if (is(name, "goalName")) {
                nodeName(goal, value);
            } else if (is(name, "rootName")) {
                nodeName(root, value);
            }
        });
        // Both names are gathered first, so goalName and rootName may come in either order. One
        // that is absent or malformed is passed as an empty string.
        m_object.createIk(goal, root);
    } else if (is(element, "ik_param")) {
        readIkParam(attributes);
    } else if (is(element, "material_anim_set")) {
        if (model() != nullptr) {
            // The folder goes along so that the animation can be found relative to the settings
            // file; the attributes are handed over unread.
            FDaeUvAnimation::create(m_folder, model(), attributes);
        }
    } else if (is(element, "sound")) {
        readSound(attributes);
    }
}

// Gathers a whole collision description and creates it in one call, so attribute order does not
// matter. Without a known collisionGroup nothing is created, whatever else is given.
void ObjectSettingsReader::readCollision(const char** attributes) {
    std::int32_t shape = ObjectBase::kShapeBox;
    std::int32_t rigid = ObjectBase::kRigidKeep;
    std::int32_t collisionGroup = ObjectBase::kNoGroup;
    bool haveGroup = false;
    // Zeros alone cannot tell "not given" from "given as 0", so haveSize and haveOffset record it
    // and a null pointer is passed when no such attribute was read.
    float size[3] = {0.0f, 0.0f, 0.0f};
    bool haveSize = false;
    float offset[3] = {0.0f, 0.0f, 0.0f};
    bool haveOffset = false;
    float scale[3] = {1.0f, 1.0f, 1.0f};
    std::int32_t upAxis = 1;
    float frictions[3] = {0.0f, 0.0f, 0.0f};
    std::uint8_t nodeInfo = 0;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "shapeType")) {
            shape = ObjectBase::parseShapeType(value);
        } else if (is(name, "rigidType")) {
            rigid = ObjectBase::parseRigidType(value);
        } else if (is(name, "collisionGroup")) {
            collisionGroup = group(value);
            haveGroup = collisionGroup != ObjectBase::kNoGroup;
        } else if (is(name, "param0") || is(name, "param1") || is(name, "param2")) {
            // The digit in the name is the index: "param2" gives '2' - '0' = 2. The is() tests
            // before it keep the index within 0 to 2.
            size[name[5] - '0'] = number(value);
            haveSize = true;
        } else if (is(name, "offsetX") || is(name, "offsetY") || is(name, "offsetZ")) {
            // Or-ing 0x20 makes the letter lower case, since is() accepts either: "offsetY" and
            // "OFFSETY" both give 'y' - 'x' = 1.
            offset[(name[6] | 0x20) - 'x'] = number(value);
            haveOffset = true;
        } else if (is(name, "scaleX") || is(name, "scaleY") || is(name, "scaleZ")) {
            // Here the axis letter stands at index 5, one earlier than in the offset names,
            // because "scale" is a letter shorter.
            scale[(name[5] | 0x20) - 'x'] = number(value);
        } else if (is(name, "upAxis")) {
            upAxis = integer(value);
        } else if (is(name, "dynamicFriction")) {
            // Slot 0 is dynamic and slot 1 static friction; slot 2 is not read from the file and
            // stays 0.
            frictions[0] = number(value);
        } else if (is(name, "staticFriction")) {
            frictions[1] = number(value);
        } else if (is(name, "createNodeInfo")) {
            nodeInfo = integer(value) != 0 ? 1 : 0;
        }
    });
    if (!haveGroup) {
        return;
    }
    // A dynamic body takes the frictions but neither the offset nor the node info; the other rigid
    // types take those two and no frictions. Attributes of the other kind are read and then left
    // unused.
    if (rigid == ObjectBase::kRigidDynamic) {
        m_object.createCollision(shape, rigid, collisionGroup, frictions, haveSize ? size : nullptr, nullptr, scale,
                                 upAxis, 0, 0);
    } else {
        m_object.createCollision(shape, rigid, collisionGroup, nullptr, haveSize ? size : nullptr,
                                 haveOffset ? offset : nullptr, scale, upAxis, nodeInfo, 0);
    }
}

// Collects one clip bound and adds it after the loop. Unlike readCollision it passes the size and
// offset even when they are absent, as zeros, and the shape stays kShapeNone without a shapeType.
void ObjectSettingsReader::readClipBound(const char** attributes) {
    std::int32_t shape = ObjectBase::kShapeNone;
    float size[3] = {0.0f, 0.0f, 0.0f};
    float offset[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    char attach[kNameLength + 1] = {};
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "shapeType")) {
            shape = ObjectBase::parseShapeType(value);
        } else if (is(name, "param0") || is(name, "param1") || is(name, "param2")) {
            size[name[5] - '0'] = number(value);
        } else if (is(name, "offsetX") || is(name, "offsetY") || is(name, "offsetZ")) {
            offset[(name[6] | 0x20) - 'x'] = number(value);
        } else if (is(name, "scale")) {
            scale = number(value);
        } else if (is(name, "attachPoint")) {
            nodeName(attach, value);
        }
    });
    // The file gives a single scale, which is spread over the three axes: 2 becomes (2, 2, 2).
    const float scales[3] = {scale, scale, scale};
    m_object.addClipBound(shape, attach, size, offset, scales);
}

// readElement calls this only when the object has an ObjectWork, which is why work is not tested
// again. Attributes that are absent leave the fields as they were.
void ObjectSettingsReader::readBreakType(const char** attributes) {
    ObjectWork* work = ObjectWork::fromBase(&m_object);
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "type")) {
            work->m_breakType = static_cast<std::int16_t>(integer(value));
        } else if (is(name, "breakSE1")) {
            work->m_breakSound1 = static_cast<std::int16_t>(integer(value));
        } else if (is(name, "breakSE2")) {
            work->m_breakSound2 = static_cast<std::int16_t>(integer(value));
        } else if (is(name, "checkDist")) {
            work->m_checkDistance = number(value);
        } else if (is(name, "checkAngle")) {
            work->m_checkAngle = number(value);
        }
    });
}

// Works through the attributes in order, because "node" makes the light that the others write to.
// In node="lamp" range="5" the range reaches the new light; the other way round it does not.
void ObjectSettingsReader::readAttachLight(const char** attributes) {
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "node")) {
            char target[kNameLength + 1];
            // The target must already be a node of the model; otherwise no light is made.
            if (!nodeName(target, value) || model() == nullptr || m_object.findTreeNode(target) == nullptr) {
                return;
            }
            // Room for two underscores, a name of up to 63 characters and the terminator, 66 bytes
            // in all.
            char lightName[kNameLength + 3];
            snprintf_s(lightName, sizeof lightName, "__%s", target);
            PNode* node = FDaeObjects::createOne<PNode>(&m_object.m_ownCluster);
            if (node == nullptr) {
                return;
            }
            node->setName(lightName);
            FDaeController::NodeHandle* handle = model()->addNodeHandle(target, node);
            if (handle == nullptr) {
                // The node came out of m_ownCluster, so it is given back to that same cluster when
                // the model refuses the handle.
                m_object.m_ownCluster.deleteObject(static_cast<Zizuz::PBase*>(node));
                return;
            }
            auto* light = new ObjectBase::AttachedLight;
            if (light == nullptr) {
                return;
            }
            light->m_handle = handle;
            // m_light takes what appendOrDelete returns rather than the raw pointer, so the
            // attributes that follow write to the list's light and not to one that was deleted.
            m_light = FDaeObjects::appendOrDelete(m_object.m_attachedLights, light);
        } else if (m_light == nullptr) {
            return;
        } else if (is(name, "color")) {
            parseVector3(m_light->m_colour, value);
        } else if (is(name, "range")) {
            m_light->m_range = number(value);
        } else if (is(name, "flag")) {
            // The flags are written in hexadecimal, so "10" means 16, and only the low 16 bits are
            // kept.
            m_light->m_flags = static_cast<std::uint16_t>(parseHex(value));
        }
    });
}

// Fills one alias row from the attributes. The row is requested after the loop, when the name is
// known, so animName may stand anywhere in the element.
void ObjectSettingsReader::readAnimation(const char** attributes) {
    char alias[kShortLength + 1] = {};
    // -1 in start, end and offset marks a value the file did not give; readPlayAnime relies on
    // that for the offset.
    float start = -1.0f;
    float end = -1.0f;
    float offset = -1.0f;
    std::int32_t flags = 0;
    std::int16_t sound = 0;
    float timescale = 1.0f;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "animName")) {
            // Names are cut to 31 characters here and in readPlayAnime alike, so an overlong name
            // still finds its own row.
            ObjectText::copyBounded(alias, kShortLength, value);
        } else if (is(name, "start")) {
            start = number(value);
        } else if (is(name, "end")) {
            end = number(value);
        } else if (is(name, "offset")) {
            offset = number(value);
        } else if (is(name, "loop")) {
            // Only the first character counts: "1" sets the flag, while "true" or " 1" does not.
            if (value[0] == '1') {
                flags |= ObjectBase::AliasRow::kFlagLoop;
            }
        } else if (is(name, "reverse")) {
            if (value[0] == '1') {
                flags |= ObjectBase::AliasRow::kFlagReverse;
            }
        } else if (is(name, "soundId")) {
            sound = static_cast<std::int16_t>(integer(value));
        } else if (is(name, "timescale")) {
            timescale = number(value);
        }
    });
    ObjectBase::AliasRow* row = m_object.addAnimationAlias(alias);
    if (row == nullptr) {
        return;
    }
    row->m_start = start;
    row->m_end = end;
    row->m_offset = offset;
    row->m_flags = flags;
    row->m_soundId = sound;
    row->m_timescale = timescale;
}

void ObjectSettingsReader::readPlayAnime(const char** attributes) {
    char alias[kShortLength + 1] = {};
    float shift = 0.0f;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "animName")) {
            ObjectText::copyBounded(alias, kShortLength, value);
        } else if (is(name, "randomFrameShift")) {
            shift = number(value);
        }
    });
    const ObjectBase::AliasRow* row = m_object.findAnimationAlias(alias);
    // An alias that no earlier Animation element added is passed over quietly and nothing is
    // played.
    if (row == nullptr) {
        return;
    }
    // A non-zero shift replaces the row's own offset with a random one; the two are not added.
    float frame = shift != 0.0f ? randomFloat(shift) : row->m_offset;
    // -1 stands for no offset and must pass through unscaled. Other values are divided by 30, so
    // an offset of 45 becomes 1.5.
    if (frame != -1.0f) {
        frame /= 30.0f;
    }
    m_object.setInitialAlias(row->m_id);
    char name[kShortLength + 1];
    // The name is copied out so that the call below does not read from the alias row while it
    // works. The copy takes 32 bytes, terminator included.
    std::memcpy(name, row->m_name, sizeof name);
    m_object.playAnimation(name, 0.0f, (row->m_flags & ObjectBase::AliasRow::kFlagLoop) != 0 ? 1 : 0, 1, -1.0f, -1.0f,
                           frame, 0, 0, 0, 1.0f, 0, 0, 0);
}

void ObjectSettingsReader::readDrawOrder(const char** attributes) {
    char node[kNameLength + 1] = {};
    std::int32_t order = 0;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "name")) {
            nodeName(node, value);
        } else if (is(name, "value")) {
            order = integer(value);
        }
    });
    // An empty name is not looked up, so an element without a usable name changes nothing.
    PNode* found = node[0] != '\0' ? m_object.findTreeNode(node) : nullptr;
    if (Zizuz::PRendering::PMeshInstance* mesh = found != nullptr ? model()->findMeshInstanceEntry(found) : nullptr) {
        mesh->m_drawOrder = order;
    }
}

void ObjectSettingsReader::readGlassBias(const char** attributes) {
    // Each "name" attribute is handled on its own as it is read, unlike readDrawOrder, which waits
    // for the whole element.
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        char node[kNameLength + 1];
        if (!is(name, "name") || !nodeName(node, value) || node[0] == '\0') {
            return;
        }
        PNode* found = m_object.findTreeNode(node);
        Zizuz::PRendering::PMeshInstance* mesh = found != nullptr ? model()->findMeshInstanceEntry(found) : nullptr;
        // A mesh instance may come without bounds, and the flag lives in the bounds, so such a
        // mesh is left as it is.
        if (mesh != nullptr && mesh->m_bounds != nullptr) {
            mesh->m_bounds->m_visibilityFlags |= Zizuz::PRendering::PMeshInstanceBounds::kVisibilityGlassBias;
        }
    });
}

// Works in two stages. The loop gathers plain values into locals but creates locators, billboards
// and joints on the spot, under the node name read so far, so "name" has to come first. After the
// loop one CollisionOwner record is filled, added to the object and tied to the node's physics
// body. Joints made in the loop stay even when no record follows.
void ObjectSettingsReader::readNodeParam(const char** attributes) {
    char node[kNameLength + 1] = {};
    std::int32_t param0 = 0;
    std::int32_t param1 = 0;
    std::int32_t ride = 0;
    std::int32_t minimap = 0;
    std::uint32_t flags = 0;
    float height = 0.0f;
    // Points into the parser's attribute text rather than at a copy, so it is handed to the record
    // before this method returns.
    const char* mapCamera = nullptr;
    bool disable = false;
    std::int32_t newGroup = ObjectBase::kNoGroup;
    bool box = false;
    std::int32_t rigid = ObjectBase::kRigidKeep;
    PNode* locator = nullptr;
    bool billboard = false;
    FDaeBillboard* billboardRecord = nullptr;
    float pitchDegrees = -1.0f;
    ObjectBase::HairControl* hair = nullptr;
    FDaeUniqueJoint* unique = nullptr;
    FDaeSpringJoint* spring = nullptr;
    FDaeController* const controller = model();
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        // The letters of the name read so far.
        const bool ground = beginsWith(node, "CA");
        // Both tests use the name as it stood before the present attribute. With name="CA01"
        // water="1" the flag is set; with water first the node name is still empty and the
        // attribute is dropped.
        const bool wall = beginsWith(node, "CK");
        const bool set = integer(value) != 0;
        if (is(name, "name")) {
            nodeName(node, value);
        } else if (is(name, "param0")) {
            param0 = integer(value);
        } else if (is(name, "param1")) {
            param1 = integer(value);
        } else if (is(name, "northDir")) {
            if (ground) {
                // northDir shares param1 with the attribute of that name, and whichever comes
                // later in the element wins.
                param1 = integer(value);
            }
        } else if (is(name, "blockFAttack")) {
            // This holds for nodes of any name. Like the other flags it is only ever added: a
            // value of 0 does not clear it.
            flags |= set ? CollisionOwner::kFlagBlockFieldAttack : 0;
        } else if (is(name, "water")) {
            flags |= ground && set ? CollisionOwner::kFlagWater : 0;
        } else if (is(name, "passPlayer")) {
            flags |= wall && set ? CollisionOwner::kFlagPassPlayer : 0;
        } else if (is(name, "passHorse")) {
            flags |= wall && set ? CollisionOwner::kFlagPassHorse : 0;
        } else if (is(name, "passMonster")) {
            flags |= wall && set ? CollisionOwner::kFlagPassMonster : 0;
        } else if (is(name, "monsterLostTarget")) {
            flags |= wall && set ? CollisionOwner::kFlagMonsterLostTarget : 0;
        } else if (is(name, "rideHorseNG")) {
            if (ground) {
                ride = integer(value);
            }
        } else if (is(name, "cameraSlope")) {
            flags |= ground && set ? CollisionOwner::kFlagCameraSlope : 0;
        } else if (is(name, "slip")) {
            flags |= ground && set ? CollisionOwner::kFlagSlip : 0;
        } else if (is(name, "mapcamera")) {
            if (ground) {
                mapCamera = value;
            }
        } else if (is(name, "minimapIconOffset")) {
            if (ground) {
                // Kept as thousandths in an integer: 0.25 becomes 250, and values beyond the
                // 32-bit range are held at its ends.
                minimap = FMath::toInt32Saturated(number(value) * 1000.0f);
            }
        } else if (is(name, "collisionGroup")) {
            // DISABLE is not a group but a request to switch the body off after the loop. It is
            // caught here because group() would log it if it lies outside the table.
            if (is(value, "DISABLE")) {
                disable = true;
            } else {
                newGroup = group(value);
            }
        } else if (is(name, "shapeType")) {
            // Only BOX asks for a new collision; with other shapes the node keeps the body it has.
            box = is(value, "BOX");
        } else if (is(name, "rigidType")) {
            rigid = ObjectBase::parseRigidType(value);
        } else if (is(name, "attachPoint")) {
            char locatorName[kNameLength + 1];
            if (nodeName(locatorName, value)) {
                // The locator is created under the node read so far and later takes the place of
                // that node in the record.
                locator = m_object.addLocatorNode(node, locatorName);
            }
        } else if (is(name, "offsetY")) {
            height = number(value);
        } else if (is(name, "disableHit")) {
            flags |= set ? CollisionOwner::kFlagDisableHit : 0;
        } else if (is(name, "billboard")) {
            // The presence of the attribute is enough; its value is not looked at.
            billboard = true;
            flags |= CollisionOwner::kFlagBillboard;
            if (controller != nullptr && node[0] != '\0' && m_object.findTreeNode(node) != nullptr) {
                // The pitch limit may come later in the element, so the billboard starts with -1
                // and gets the final limit after the loop.
                billboardRecord = controller->createBillboard(node, -1.0f);
            }
        } else if (is(name, "billboardPitchLimit")) {
            pitchDegrees = number(value);
        } else if (is(name, "controlJoint") || is(name, "controlJointAnime")) {
            // A node keeps one control joint: if it already has one, a second element makes no
            // other, and the kind chosen first stays.
            if (controller != nullptr && controller->findControlJoint(node) == nullptr) {
                controller->createControlJoint(node, is(name, "controlJointAnime"));
            }
        } else if (is(name, "controlHair")) {
            hair = m_object.controlHair(node, m_fileName);
        } else if (is(name, "controlUniqueJoint")) {
            unique = controller != nullptr ? controller->createUniqueJoint(node) : nullptr;
        } else if (is(name, "uniqueJointOffsetRot")) {
            // Needs controlUniqueJoint earlier in the same element, since unique starts as null
            // for each node_param.
            if (unique != nullptr) {
                float degrees[3] = {0.0f, 0.0f, 0.0f};
                blankSeparatedVector(degrees, value);
                unique->setOffsetRotation(degrees);
            }
        } else if (hair != nullptr && is(name, "pitch_upRate")) {
            hair->m_pitchUpRate = number(value);
        } else if (hair != nullptr && is(name, "pitch_downRate")) {
            hair->m_pitchDownRate = number(value);
        } else if (hair != nullptr && is(name, "offsetY_upRate")) {
            hair->m_heightUpRate = number(value);
        } else if (hair != nullptr && is(name, "offsetY_downRate")) {
            hair->m_heightDownRate = number(value);
        } else if (hair != nullptr && is(name, "offsetY_leftRate")) {
            hair->m_heightLeftRate = number(value);
        } else if (hair != nullptr && is(name, "offsetY_rightRate")) {
            hair->m_heightRightRate = number(value);
        } else if (is(name, "springJoint")) {
            // The pointer is replaced on each springJoint attribute, so the settings that follow
            // go to the joint made last.
            spring = controller != nullptr ? controller->createSpringJoint(node) : nullptr;
        } else if (spring == nullptr) {
            // The spring joint's attributes before "springJoint" set nothing.
        } else if (is(name, "springJointCalcType")) {
            spring->m_calcType = integer(value);
        } else if (is(name, "springJointRotType")) {
            spring->m_rotType = integer(value);
        } else if (is(name, "springJointGravity")) {
            spring->m_gravity = number(value);
        } else if (is(name, "springJointWind")) {
            spring->m_wind = number(value);
        } else if (is(name, "springJointWindFreq")) {
            // A frequency of 0 or less is raised to 0.01, so it stays above zero for the joint's
            // use.
            spring->m_windFrequency = std::fmax(number(value), 0.01f);
        } else if (is(name, "springJointStrength")) {
            spring->m_strength = number(value);
        } else if (is(name, "springJointDamper")) {
            spring->m_damper = number(value);
        } else if (is(name, "springJointBlend")) {
            spring->m_blend = number(value);
        } else if (is(name, "springJointForceScale")) {
            spring->m_forceScale = number(value);
        } else if (is(name, "springJointAngleLimit")) {
            // Written in degrees and stored in radians: 90 becomes about 1.571.
            spring->m_angleLimit = number(value) * kPi / 180.0f;
        } else if (is(name, "springJointAngleLimitAxis")) {
            float degrees[3] = {0.0f, 0.0f, 0.0f};
            blankSeparatedVector(degrees, value);
            spring->setAngleLimitAxis(degrees);
        } else if (is(name, "springJointConstraint")) {
            spring->setConstraintTarget(value);
        }
    });
    if (spring != nullptr) {
        // This waits for the end of the loop so that the joint restarts with all its settings in
        // place, not with part of them.
        spring->reset();
    }
    PNode* found = node[0] != '\0' ? m_object.findTreeNode(node) : nullptr;
    // With neither the named node nor a new locator there is nothing to hang a record on.
    if (found == nullptr && locator == nullptr) {
        return;
    }
    auto* record = new CollisionOwner;
    if (record == nullptr) {
        return;
    }
    // The record belongs to the locator when one was made, but the body, the box and the
    // visibility below still go by the named node.
    record->m_node = locator != nullptr ? locator : found;
    record->m_character = &m_object;
    record->m_param0 = param0;
    record->m_param1 = param1;
    record->m_rideRestriction = ride;
    record->m_minimapIconOffset = minimap;
    record->m_flags = flags;
    record->m_heightOffset = height;
    if (mapCamera != nullptr) {
        record->setMapCamera(mapCamera);
    }
    if (billboard) {
        // An absent limit reads -1 degrees too, which is what the files rely on.
        const float limit = pitchDegrees * kPi / 180.0f;
        // Stored in radians like the spring limits; the default of -1 degree gives about -0.0175.
        record->m_billboardPitchLimit = limit;
        if (billboardRecord != nullptr) {
            billboardRecord->m_pitchLimit = limit;
        }
    }
    // The record must be accepted before a body is tied to it; a refusal also skips the collision
    // and visibility steps below.
    if (!m_object.addNodeInfo(record)) {
        return;
    }
    PPhysicsRigidBody* body = found != nullptr && controller != nullptr ? controller->findPhysicsBody(found) : nullptr;
    if (body != nullptr) {
        attachCollisionOwner(*body, record);
    }
    if (!box) {
        // kRigidKeep is the default and lies just above the accepted range, so an element without
        // rigidType leaves the body's type alone.
        if (body != nullptr && rigid >= 0 && rigid < ObjectBase::kRigidKeep) {
            controller->setPhysicsBodyType(body, static_cast<std::uint8_t>(rigid));
        }
    } else if (found != nullptr) {
        // The new box gets the rigid type and group straight from the element, either of which may
        // still be at its default.
        m_object.addNodeCollision(found, 1, ObjectBase::kShapeBox, rigid, newGroup);
    }
    if (found == nullptr || controller == nullptr) {
        return;
    }
    const char* foundName = found->getName().c_str();
    if (beginsWith(foundName, "minimap_")) {
        controller->showNode(found, false, false);
    }
    // Looked up again because the earlier pointer dates from before addNodeCollision, which may
    // have changed what body the node has.
    PPhysicsRigidBody* nodeBody = controller->findPhysicsBody(found);
    // Group and DISABLE take effect only on nodes whose names start with CA, CS, CK or CB; on
    // others they are read and ignored here.
    if (nodeBody != nullptr && isCollisionNodeName(foundName)) {
        if (disable) {
            nodeBody->setEnabled(false, nodeBody->m_enabled);
        }
        ObjectBase::applyCollisionGroup(nodeBody, newGroup);
    }
}

// Sets one joint of an IK chain that an earlier ik_joint element created. Limits, force angle and
// blend are written on each call, so an attribute left out puts its default back rather than
// keeping an earlier value.
void ObjectSettingsReader::readIkParam(const char** attributes) {
    char goal[kNameLength + 1] = {};
    char joint[kNameLength + 1] = {};
    // The defaults span a full turn both ways, which leaves the joint practically unlimited unless
    // the file narrows it.
    float minimum[3] = {-360.0f, -360.0f, -360.0f};
    float maximum[3] = {360.0f, 360.0f, 360.0f};
    float force[3] = {45.0f, 0.0f, 0.0f};
    bool forceOn = true;
    float blend = 1.0f;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "goalName")) {
            nodeName(goal, value);
        } else if (is(name, "jointName")) {
            nodeName(joint, value);
        } else if (is(name, "angleLimitMin")) {
            parseFloats(minimum, 3, value);
        } else if (is(name, "angleLimitMax")) {
            parseFloats(maximum, 3, value);
        } else if (is(name, "forceAngle")) {
            parseFloats(force, 3, value);
            forceOn = false;
        } else if (is(name, "blend")) {
            blend = number(value);
        }
    });
    // The chain is found by its goal name, so a goal that no chain has makes the whole element do
    // nothing.
    FDaeIkJoint* ik = m_object.findIk(goal);
    if (ik == nullptr) {
        return;
    }
    ik->setLimitAngle(joint, minimum, maximum);
    ik->setForceAngle(joint, force);
    ik->setIsForceAngle(joint, forceOn);
    ik->setBlend(joint, blend);
}

void ObjectSettingsReader::readSound(const char** attributes) {
    std::int16_t id = -1;
    std::int32_t frame = 0;
    char clip[kShortLength + 1] = {};
    bool haveClip = false;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "id")) {
            id = static_cast<std::int16_t>(integer(value));
        } else if (is(name, "frame")) {
            frame = integer(value);
        } else if (is(name, "clip")) {
            ObjectText::copyBounded(clip, kShortLength, value);
            haveClip = true;
        }
    });
    // A null clip tells the callee that no clip was named, which an empty string would not; the id
    // is passed as -1 when the file gives none.
    m_object.addFrameSoundEvent(id, frame, haveClip ? clip : nullptr);
}

// ---- ObjectBase's entry points ----

bool ObjectBase::findInfPath(const FAsset* asset, char* path, std::uint32_t capacity) {
    // The path comes from the asset's first cluster, so an asset without clusters has no settings
    // path.
    if (asset == nullptr || asset->m_clusters.count() == 0 || asset->m_clusters[0] == nullptr || path == nullptr) {
        return false;
    }
    const FClusterContainer* entry = asset->m_clusters[0];
    // Only the back end's own builds sit beside a settings file.
    if (std::strstr(entry->path(), "D3D11") == nullptr) {
        return false;
    }
    char folder[256];
    char base[256];
    if (entry->splitPath(folder, base, nullptr) != 0) {
        return false;
    }
    // Large enough for two texts of 255 characters, the slash and the terminator: 255 + 1 + 255 +
    // 1 = 512.
    char stem[512];
    // Without a folder the file sits where the model does, not at the root.
    std::snprintf(stem, sizeof stem, folder[0] != '\0' ? "%s/%s" : "%s%s", folder, base);
    // A path that does not fit is not opened under a cut name.
    return snprintf_s(path, capacity, "%s.inf", stem) >= 0;
}

// Derives the path from the model's asset and reads the file there. False means that no path could
// be built or the file did not open, so an object without settings ends here too.
bool ObjectBase::loadInfSettings(SettingsReader extra) {
    char path[kInfPathCapacity];
    if (m_modelAsset == nullptr || !findInfPath(m_modelAsset, path, sizeof path)) {
        return false;
    }
    return readInfSettings(path, extra);
}

bool ObjectBase::readInfSettings(const char* path, SettingsReader extra) {
    // The bound is strict to leave room for the terminator, so the copies made by the reader hold
    // the whole path.
    if (path == nullptr || std::strlen(path) >= kInfPathCapacity) {
        return false;
    }
    FFile file;
    if (!file.open(path, 0)) {
        return false;
    }
    ObjectSettingsReader reader(*this, extra, path);
    XmlReader xml;
    ObjectText::copyBounded(xml.m_fileName, sizeof xml.m_fileName - 1, path);
    // The XML reader pulls its text through this pointer, so file must stay open until parse
    // returns.
    xml.m_sourceFile = &file;
    xml.parse(&reader, &ObjectSettingsReader::onStart, &ObjectSettingsReader::onEnd);
    file.close();
    return true;
}

// Does the same for text already in memory. The path is not opened; it supplies the folder for
// material animations and the names used in messages, and null counts as an empty path.
void ObjectBase::readInfSettingsText(const char* text, std::uint32_t length, const char* path, SettingsReader extra) {
    ObjectSettingsReader reader(*this, extra, path != nullptr ? path : "");
    parseXmlMemory(text, length, &reader, &ObjectSettingsReader::onStart, &ObjectSettingsReader::onEnd);
}
