// The character's elements of the model settings file: "chr_head_type",
// "chr_stand_type" and "foot_ik". The object base handles its own elements
// first and hands every element here; other names pass silently.
#include <cstdlib>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/field_shared_helpers.h"
#include "game/field/ops_values.h"
#include "game/objects/bounded_text.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;
using OpsValue::is;
using OpsValue::number;

namespace {

// Turns three elements of the model settings into fields of the character. characterInfHandler
// checks that the object is a character and picks a reader by element name; the reader then walks
// the attribute pairs. The head reader writes each value as it meets it, while the stand and foot
// readers collect into locals first, so the order of their attributes does not matter. The foot
// reader also needs the model to be present, since it ties entries in m_footIk to the model's
// chains, and later elements find those entries again by goal name.
constexpr std::uint32_t kNameLength = 63;

// The array starts at zero, so a component that readNumberList does not write comes out as 0.
Vector3 numberTriple(const char* text) {
    float values[3] = {0.0f, 0.0f, 0.0f};
    (void)readNumberList(values, 3, text);
    return Vector3(values[0], values[1], values[2]);
}

// Only logs. The callers leave the field as it was and go on with the next attribute.
void reportUnknownName(const CharWork& character, const char* text) {
    frameworkLog(6, "infファイルエラー  \n%s(%s): \"%s\" 識別出来ない名前です。\n", character.getModelName(),
                 character.getName(), text);
}

// An attribute that is absent leaves its field alone, and an unknown type word keeps the previous
// m_headType.
void readHeadType(CharWork& character, const char** attributes) {
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "type")) {
            if (is(value, "HEAD_JOINT_Y")) {
                character.m_headType = 1;
            } else if (is(value, "HEAD_JOINT_Z")) {
                character.m_headType = 2;
            } else if (is(value, "HEAD_JOINT_X")) {
                character.m_headType = 3;
            } else {
                reportUnknownName(character, value);
            }
        } else if (is(name, "maxAngleUp")) {
            // The pitch pair is written up-positive and kept negated.
            character.m_lookLimits[0] = -number(value) * kDegreesToRadians;
        } else if (is(name, "maxAngleDown")) {
            // The limits are stored in the order up, right, down, left. With the sign turned, 40
            // degrees up is kept as about -0.698 and a written -30 down as about +0.524 radians.
            character.m_lookLimits[2] = -number(value) * kDegreesToRadians;
        } else if (is(name, "maxAngleRight")) {
            // The yaw pair keeps its written sign, unlike the pitch pair.
            character.m_lookLimits[1] = number(value) * kDegreesToRadians;
        } else if (is(name, "maxAngleLeft")) {
            character.m_lookLimits[3] = number(value) * kDegreesToRadians;
        } else if (is(name, "nameOffset")) {
            character.m_nameOffset = numberTriple(value);
        } else if (!is(name, "comment")) {
            reportUnknownName(character, name);
        }
    });
}

// Replaces the earlier stand settings as a whole: without a known type word the type becomes 0,
// and the old points go even if no new ones are given.
void readStandType(CharWork& character, const char** attributes) {
    std::uint8_t type = 0;
    float point1 = 0.0f;
    float point2 = 0.0f;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (is(name, "type")) {
            // The number in the word is the stored type: "STAND_TYPE_2" gives 2. A word that
            // matches none leaves 0.
            for (std::uint8_t n = 1; n <= 3; ++n) {
                char word[16];
                snprintf_s(word, sizeof word, "STAND_TYPE_%u", static_cast<unsigned>(n));
                if (is(value, word)) {
                    type = n;
                }
            }
        } else if (is(name, "point1")) {
            point1 = number(value);
        } else if (is(name, "point2")) {
            point2 = number(value);
        }
    });
    character.m_standType = type;
    character.m_standPoints.reset();
    // Zero doubles as "not given", and the points count only as a pair: 0.5 with 0 leaves the list
    // empty, 0.5 with 1.5 stores both in that order.
    if (point1 != 0.0f && point2 != 0.0f) {
        (void)character.m_standPoints.pushBack(point1);
        (void)character.m_standPoints.pushBack(point2);
    }
}

// One row is copied onto a chain when its entry joins the list. FOOT, stored as type 2, gets 3
// iterations, tolerance 0.01 and follow rate 0.25.
struct SolverSettings {
    std::int32_t iterations;
    float tolerance;
    float followRate;
};

// Per entry type 0..5; other types take the first row.
constexpr SolverSettings kSolverSettings[] = {
    {10, 0.01f, 0.25f}, {10, 0.02f, 0.25f}, {3, 0.01f, 0.25f}, {3, 0.001f, 0.75f}, {10, 0.001f, 1.0f}, {10, 0.01f, 1.0f},
};

// Works in stages: collect the attributes, add an entry if the model has a chain of that name,
// apply offset, attachment and parent to the entry found by goal name, then switch the entries of
// this type on or off. Without a model nothing is applied.
void readFootIk(CharWork& character, const char** attributes) {
    std::int32_t type = CharFootIk::kNone;
    std::uint8_t enabled = 1;
    char name[kNameLength + 1] = {};
    char attachTarget[kNameLength + 1] = {};
    char parentName[kNameLength + 1] = {};
    Vector3 offset(0.0f, 0.0f, 0.0f);
    Vector3 forceAngle(0.0f, 0.0f, 0.0f);
    forEachAttribute(attributes, [&](const char* key, const char* value) {
        if (is(key, "type")) {
            static const char* const kTypes[] = {"LEG", "FOOT", "HAIR_FIX", "SKIRT_FIX", "DEFAULT"};
            // The position in kTypes plus one is the stored type, so "LEG" is 1 and "DEFAULT" is
            // 5. The order here must stay in step with the CharFootIk constants and the rows of
            // kSolverSettings.
            for (std::int32_t n = 0; n < 5; ++n) {
                if (is(value, kTypes[n])) {
                    type = n + 1;
                }
            }
            // DEFAULT is the one type that switches its chains off, through the loop at the end.
            if (type == CharFootIk::kDefault) {
                enabled = 0;
            }
        } else if (is(key, "name")) {
            ObjectText::copyBounded(name, kNameLength, value);
        } else if (is(key, "offset")) {
            offset = numberTriple(value);
        } else if (is(key, "forceAngle")) {
            forceAngle = numberTriple(value);
        } else if (is(key, "attachTarget")) {
            ObjectText::copyBounded(attachTarget, kNameLength, value);
        } else if (is(key, "parentIk")) {
            ObjectText::copyBounded(parentName, kNameLength, value);
        }
    });
    FDaeController* model = character.getModel();
    if (model == nullptr) {
        return;
    }
    if (FDaeIkJoint* chain = model->findIkJoint(name)) {
        auto* entry = new CharFootIk;
        if (entry != nullptr) {
            entry->m_chain = chain;
            entry->m_forceAngle = forceAngle;
            entry->m_type = type;
            // Once pushed, the entry belongs to the character's list, and swapModel deletes it
            // from there. If the push fails it is deleted here and the chain keeps its solver
            // values.
            if (character.m_footIk.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
                delete entry;
            } else {
                const SolverSettings& settings =
                    kSolverSettings[type >= 0 && type <= CharFootIk::kDefault ? type : 0];
                chain->m_iterations = settings.iterations;
                chain->m_tolerance = settings.tolerance;
                chain->m_followRate = settings.followRate;
            }
        }
        // One entry is enough to turn the solver on for the whole model, except on a face
        // character.
        if (character.m_footIk.count() != 0 && character.m_isFaceCharacter == 0) {
            model->m_ikEnabled = true;
        }
    }
    // The search goes by goal name, so it may return an entry that an earlier element added, even
    // when this one added none.
    CharFootIk* named = character.findFootIk(name);
    if (named != nullptr) {
        named->m_offset = offset;
        if (attachTarget[0] != '\0') {
            if (const Zizuz::PScene::PNode* node = model->findNode(attachTarget)) {
                if (node->getLocalToWorldMatrix() != nullptr) {
                    // The entry refers to the node's own matrix and so depends on the model;
                    // swapModel removes the entries before it releases the old model.
                    named->m_attach = node->getLocalToWorldMatrix();
                }
            }
        }
        if (parentName[0] != '\0') {
            // The parent must already be in the list, so its element has to come before this one.
            // An entry cannot become its own parent.
            if (CharFootIk* parent = character.findFootIk(parentName); parent != nullptr && parent != named) {
                named->m_parent = parent;
            }
        }
    }
    // Goes by type, not by name, so the switch also reaches entries that earlier elements added
    // with the same type.
    for (CharFootIk* entry : character.m_footIk) {
        if (entry->m_type == type) {
            entry->m_enabled = enabled;
            entry->m_chain->setEnabled(enabled != 0, 0.0f);
        }
    }
}

}  // namespace

// Returns the first entry whose chain has this goal name, ignoring case. A null or empty name
// finds nothing, and entries without a chain or goal name are passed over.
CharFootIk* CharWork::findFootIk(const char* goalName) const {
    if (goalName == nullptr || goalName[0] == '\0') {
        return nullptr;
    }
    for (CharFootIk* entry : m_footIk) {
        const char* goal = entry->m_chain != nullptr ? entry->m_chain->getGoalName() : nullptr;
        if (goal != nullptr && _stricmp(goal, goalName) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// The kind is tested before the static_cast, which has no check of its own.
void characterInfHandler(ObjectBase& object, const char* element, const char** attributes) {
    if (object.getObjectKind() != ObjectBase::kKindCharacter || element == nullptr) {
        return;
    }
    auto& character = static_cast<CharWork&>(object);
    if (is(element, "chr_head_type")) {
        readHeadType(character, attributes);
    } else if (is(element, "chr_stand_type")) {
        readStandType(character, attributes);
    } else if (is(element, "foot_ik")) {
        readFootIk(character, attributes);
    }
}
