// The six binds and the gathering of binds for an entity's objects.
#include "engine/animation/channel_target_bind.h"

#include <algorithm>
#include <cstring>

#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/blender_controllers.h"
#include "engine/core/caller.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/log.h"
#include "engine/core/vector_math.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/scene/node.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// True when ancestor is the class or one of its parents.
bool onParentChain(const PClassDescriptor* type, const PClassDescriptor* ancestor) {
    // The walk starts at type itself, so a class counts as its own ancestor. A null type gives
    // false at once, and a null ancestor is never found, because the loop ends before walk could
    // equal it.
    for (const PClassDescriptor* walk = type; walk != nullptr; walk = walk->m_parent) {
        if (walk == ancestor) {
            return true;
        }
    }
    return false;
}

// The target's class is the bind's class or one of its ancestors.
bool classMatches(const PAnimationChannelTarget& target, const PClassDescriptor* bindClass) {
    // The bind's class goes in as the starting point, so a target declared for a base class
    // accepts a bind made for a derived one, but not the other way round.
    return onParentChain(bindClass, target.m_instanceObjectType);
}

// With a count of zero, null arrays are accepted and the callers simply loop over nothing.
bool argumentsMissing(const PAnimationNetworkInstanceTarget* records, const PAnimationChannelTarget* targets,
                      std::uint32_t count) {
    return count != 0 && (records == nullptr || targets == nullptr);
}

// Searches the class first and then its parents, so an entry in a derived class hides one of the
// same name further up. The flag picks the list of static functions or the list of methods. The
// cast to PClassMethod relies on both lists holding only entries of that type.
const PClassMethod* findEntry(PClassDescriptor* descriptor, const char* name, bool functions) {
    if (name == nullptr) {
        return nullptr;
    }
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        PSimpleDoubleList<PClassMember>& list = functions ? walk->m_functions : walk->m_methods;
        for (PClassMember* entry = list.first(); entry != nullptr; entry = list.next(entry)) {
            if (entry->m_name != nullptr && std::strcmp(entry->m_name, name) == 0) {
                return static_cast<const PClassMethod*>(entry);
            }
        }
    }
    return nullptr;
}

// One parameter, a const Vector4 *; methods list their receiver first.
bool takesOneVector(const PClassMethod* entry, bool function) {
    // An entry without a caller or without a type list cannot be checked, so it is treated as
    // unsuitable.
    if (entry->m_caller == nullptr) {
        return false;
    }
    PType* const* types = entry->m_caller->getArgumentTypes();
    if (types == nullptr) {
        return false;
    }
    std::uint32_t count = PCaller::countTypes(types);
    // Skips the receiver of a method. A method must therefore list exactly two types with the
    // vector at position 1, a function exactly one with the vector at position 0. The type is
    // compared by address, so it must be the very object that listedType returns.
    std::uint32_t first = function ? 0 : 1;
    return count == first + 1 && types[first] == PInternal::PScriptParameter<const Math::Vector4*>::listedType();
}

// One distinct target name in the lookup table of the scene bind. The key points into the target's
// own string and is not terminated at m_length, so it must be compared with its length. m_target
// is the index of the record to fill, and m_found stays null until a node matches.
struct PNameEntry {
    std::uint32_t m_hash;
    std::uint32_t m_length;
    const char* m_key;
    std::uint32_t m_target;
    PScene::PNode* m_found;
};

// Orders by hash, then length, then bytes. The cheap numbers settle most comparisons, and memcmp
// runs only when both lengths are equal, so it never reads past the shorter key. Insertion and
// lookup must both use this order, or the binary search would miss entries.
bool entryLess(const PNameEntry& a, std::uint32_t hash, std::uint32_t length, const char* key) {
    if (a.m_hash != hash) {
        return a.m_hash < hash;
    }
    if (a.m_length != length) {
        return a.m_length < length;
    }
    return std::memcmp(a.m_key, key, length) < 0;
}

// Steps through the subtree without recursion or a stack: first child, else next sibling, else the
// next sibling of the closest parent that has one. The climb stops at root before its siblings are
// looked at, so the walk never leaves the subtree. A null parent on the way up also ends it.
PScene::PNode* nextInPreOrder(PScene::PNode* node, PScene::PNode* root) {
    if (node->m_firstChild != nullptr) {
        return node->m_firstChild;
    }
    while (node != root) {
        if (node->m_next != nullptr) {
            return node->m_next;
        }
        node = node->m_parent;
        if (node == nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

// Binds call this after they have picked an object and before they take an address from it, so the
// record refers to the replacement.
void* PAnimationChannelTargetBind::redirected(void* object) const {
    if (m_redirect == nullptr) {
        return object;
    }
    void* other = m_redirect->redirect(object);
    return other != nullptr ? other : object;
}

std::uint32_t hashTargetName(const char* text, std::uint32_t length) {
    // For "ab" the hash goes 1973, then 1973 x 33 + 1 = 65110, then 65110 x 33 + 2 = 2148632.
    // Overflow wraps, as the type is unsigned.
    std::uint32_t hash = 1973;
    for (std::uint32_t i = 0; i < length; ++i) {
        // Keeping five bits makes "A" and "a" hash alike, since both give 1. Equal hashes
        // therefore don't mean equal names, and callers still compare the length and the bytes.
        hash = hash * 33 + (static_cast<unsigned char>(text[i]) & 0x1f);
    }
    return hash;
}

// Works in three passes: the wanted names go into a sorted table, one walk over the subtree looks
// up each node in it, and the entries that found a node fill their records. The tree is thus
// walked once, however many targets there are.
PResult PAnimationChannelTargetBindScene::bind(PAnimationNetworkInstanceTarget* records,
                                               const PAnimationChannelTarget* targets, std::uint32_t count) {
    if (argumentsMissing(records, targets, count)) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PClassDescriptor* nodeClass = PScene::PNode::getStaticClassDescriptor();
    PArray<PNameEntry> table;
    if (table.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_NO_ERROR;
    }
    // Counts the used front part of the table. Each target adds at most one entry, so count slots
    // always suffice and only this front part is sorted and searched.
    std::uint32_t entries = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const PAnimationChannelTarget& target = targets[i];
        const char* name = target.m_name.c_str();
        // Only records still unbound take part, which leaves the results of earlier binds alone.
        // The target's class must be the node class or derived from it.
        if (target.m_type != kTargetSceneNode || !onParentChain(target.m_instanceObjectType, nodeClass) ||
            records[i].m_kind != kRecordUnbound || name == nullptr || name[0] == '#') {
            continue;
        }
        const char* mark = std::strchr(name, '#');
        // "Arm#2" is looked up as "Arm" with length 3, a name without the mark with its full
        // length.
        std::uint32_t length = static_cast<std::uint32_t>(mark != nullptr ? mark - name : std::strlen(name));
        std::uint32_t hash = hashTargetName(name, length);
        // The search value is a dummy that the comparison ignores; the name, length and hash
        // looked for come from the capture.
        PNameEntry* at = std::lower_bound(table.begin(), table.begin() + entries, PNameEntry{},
                                          [&](const PNameEntry& a, const PNameEntry&) {
                                              return entryLess(a, hash, length, name);
                                          });
        bool exists = at != table.begin() + entries && at->m_hash == hash && at->m_length == length &&
                      std::memcmp(at->m_key, name, length) == 0;
        // The table holds a name once, with the index of the first target that asked for it.
        // "Arm#1" and "Arm#2" share the key "Arm", so the second adds no entry here.
        if (exists) {
            continue;
        }
        // Opens a gap at the insertion point by moving the later entries up one slot. It has to go
        // from the back, because source and destination overlap.
        std::move_backward(at, table.begin() + entries, table.begin() + entries + 1);
        *at = {hash, length, name, i, nullptr};
        ++entries;
    }
    // The root itself is visited too. With no names wanted, the tree isn't walked at all.
    for (PScene::PNode* node = m_root; node != nullptr && entries != 0; node = nextInPreOrder(node, m_root)) {
        const char* name = node->m_name.c_str();
        if (name == nullptr || name[0] == '\0') {
            continue;
        }
        // Node names are taken whole, unlike target names. As no key contains a "#", a node whose
        // name has one never matches.
        std::uint32_t length = static_cast<std::uint32_t>(std::strlen(name));
        std::uint32_t hash = hashTargetName(name, length);
        PNameEntry* at = std::lower_bound(table.begin(), table.begin() + entries, PNameEntry{},
                                          [&](const PNameEntry& a, const PNameEntry&) {
                                              return entryLess(a, hash, length, name);
                                          });
        // The test for null keeps the first match in pre-order, so with several nodes of one name
        // the parent wins over its children and an earlier sibling over a later one.
        if (at != table.begin() + entries && at->m_hash == hash && at->m_length == length &&
            std::memcmp(at->m_key, name, length) == 0 && at->m_found == nullptr) {
            at->m_found = node;
        }
    }
    for (std::uint32_t e = 0; e < entries; ++e) {
        if (table[e].m_found != nullptr) {
            PAnimationNetworkInstanceTarget& record = records[table[e].m_target];
            record.m_kind = kRecordWriteBytes;
            // The record keeps a raw pointer into the node's local matrix, so the node must stay
            // alive and in place for as long as the record is used.
            record.m_address = table[e].m_found->m_localMatrix.m_elements;
            record.m_byteLength = 64;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimationChannelTargetBindSceneToMeshInstance::bind(PAnimationNetworkInstanceTarget* records,
                                                             const PAnimationChannelTarget* targets,
                                                             std::uint32_t count) {
    if (argumentsMissing(records, targets, count)) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PRendering::PMeshInstance* instance = m_meshInstance;
    // Without an instance or a mesh there are no joint names to match. The records stay unbound
    // for other binds and the call still succeeds.
    const PRendering::PMesh* mesh = instance != nullptr ? instance->m_mesh : nullptr;
    if (mesh == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // Only joints that the pose, the flag words and the names all hold.
    std::uint32_t joints = std::min({mesh->getJointCount(), instance->m_currentPose.count(),
                                     instance->m_jointFlags.count(), mesh->m_matrixNames.count()});
    PClassDescriptor* nodeClass = PScene::PNode::getStaticClassDescriptor();
    for (std::uint32_t i = 0; i < count; ++i) {
        const PAnimationChannelTarget& target = targets[i];
        const char* name = target.m_name.c_str();
        // Unlike the scene bind, the name is used whole: a "#" has no special meaning here and
        // must be part of the joint's name to match.
        if (target.m_type != kTargetSceneNode || !onParentChain(target.m_instanceObjectType, nodeClass) ||
            records[i].m_kind != kRecordUnbound || name == nullptr) {
            continue;
        }
        for (std::uint32_t j = 0; j < joints; ++j) {
            const char* joint = mesh->m_matrixNames[j].c_str();
            // Equal pointers settle the match without reading the strings. The null test then
            // covers joints that have no name.
            if (joint == name || (joint != nullptr && std::strcmp(joint, name) == 0)) {
                records[i].m_kind = kRecordWriteBytes;
                records[i].m_address = instance->m_currentPose[j].m_elements;
                records[i].m_byteLength = 64;
                // Hands over the joint's flag word along with its matrix. The same index j serves
                // the name, the pose and the flags, which is why the loop is bounded by the
                // smallest of the counts.
                records[i].m_flags = &instance->m_jointFlags[j];
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimationChannelTargetBindDataMember::bind(PAnimationNetworkInstanceTarget* records,
                                                    const PAnimationChannelTarget* targets, std::uint32_t count) {
    if (argumentsMissing(records, targets, count)) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const PAnimationChannelTarget& target = targets[i];
        if (target.m_type != kTargetDataMember || records[i].m_kind != kRecordUnbound ||
            !classMatches(target, m_class)) {
            continue;
        }
        // The bind's own object comes first; the object stored in the target serves only as a
        // fallback.
        void* object = m_object != nullptr ? m_object : static_cast<void*>(target.m_instanceObject);
        const char* path = target.m_name.c_str();
        if (object == nullptr || path == nullptr) {
            continue;
        }
        // The redirect applies to the outermost object only, before the path is followed. The
        // replacement must have the layout of m_class, because the member addresses are worked out
        // from that class.
        object = redirected(object);
        PClassDescriptor* type = m_class;
        void* base = object;
        void* address = nullptr;
        std::uint32_t length = 0;
        // Each round resolves one component of the path. For "a.b" the first round finds a, makes
        // its type and address the new starting point and leaves "b"; the second finds b and sets
        // the address. Every break before that leaves the address null, so the record stays
        // unbound.
        while (type != nullptr) {
            const char* dot = std::strchr(path, '.');
            char component[128];
            std::size_t size = dot != nullptr ? static_cast<std::size_t>(dot - path) : std::strlen(path);
            // One byte must remain for the terminator, so a component may have at most 127
            // characters. A longer one ends the search and is not cut short, which could match
            // another member.
            if (size >= sizeof(component)) {
                break;
            }
            std::memcpy(component, path, size);
            component[size] = '\0';
            PClassDataMember* member = PClassDescriptor::findDataMember(type, component);
            if (member == nullptr) {
                break;
            }
            void* memberAddress = member->addressIn(base);
            PClassDataMemberArray* array = member->asArray();
            if (dot != nullptr) {
                // Only members held in place lead further; a pointer or an
                // array would lead into the holder's own bytes.
                PClassDescriptor* inner = member->m_type != nullptr ? member->m_type->asClassDescriptor() : nullptr;
                if (member->isPointer() || array != nullptr || inner == nullptr) {
                    break;
                }
                // Type, base and path must move on together: the next member is looked up in the
                // inner class and its address is taken from the inner base.
                type = inner;
                base = inner->basePointerOf(memberAddress);
                path = dot + 1;
                continue;
            }
            if (array != nullptr) {
                std::uint32_t kind = array->m_arrayKind;
                // Arrays of a kind outside this range and arrays of pointers are left unbound.
                if (kind < PClassDataMemberArray::kKindFixedSize || kind > PClassDataMemberArray::kKindZizuzSharray ||
                    array->isPointerArray()) {
                    break;
                }
                std::uint32_t n = array->getElementCount(base);
                // The index counts from zero: with 4 elements, 3 is the last one accepted and 4 is
                // logged and left unbound.
                if (target.m_index >= n) {
                    logPrintf(2, "Not binding %s:%s because array index (%d) exceeds array size (%d)\n",
                              m_class->m_name, target.m_name.c_str(), static_cast<int>(target.m_index),
                              static_cast<int>(n));
                    break;
                }
                auto* elements = static_cast<unsigned char*>(array->getElementsForRead(base));
                PType* element = array->getElementType();
                if (elements == nullptr || element == nullptr) {
                    break;
                }
                // Steps by the stride, which need not equal the element size used for the length
                // below. The product is formed in 64 bits so that a large index cannot wrap.
                address = elements + std::uint64_t{target.m_index} * array->getElementStride();
                length = element->m_size;
            } else if (!member->isPointer() && member->m_type != nullptr) {
                address = memberAddress;
                length = member->m_type->m_size;
            }
            break;
        }
        if (address != nullptr && length != 0) {
            records[i].m_kind = kRecordWriteBytes;
            records[i].m_address = address;
            // A write covers at most 16 bytes: a member of 4 bytes gets 4, one of 64 bytes only
            // its first 16.
            records[i].m_byteLength = length < 16 ? length : 16;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimationChannelTargetBindMethod::bind(PAnimationNetworkInstanceTarget* records,
                                                const PAnimationChannelTarget* targets, std::uint32_t count) {
    if (argumentsMissing(records, targets, count)) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const PAnimationChannelTarget& target = targets[i];
        if (target.m_type != kTargetMethod || records[i].m_kind != kRecordUnbound || !classMatches(target, m_class)) {
            continue;
        }
        // The lookup starts at the bind's class, which may be derived from the target's, so a
        // method redeclared there is found before the inherited one.
        const PClassMethod* method = findEntry(m_class, target.m_name.c_str(), false);
        if (method == nullptr) {
            continue;
        }
        // The signature is checked while binding, so a record never holds a method that wants
        // other arguments. The target is skipped with a message and the rest are still bound.
        if (!takesOneVector(method, false)) {
            logPrintf(1,
                      "Bound method %s does not take a single const Zizuz::Math::Vector4 * parameter and is therefore "
                      "not suitable for animation targeting\n",
                      target.m_name.c_str());
            continue;
        }
        void* object = m_object != nullptr ? m_object : static_cast<void*>(target.m_instanceObject);
        // A method needs a receiver. If neither the bind nor the target has an object, the record
        // stays unbound for a later bind.
        if (object != nullptr) {
            records[i].m_kind = kRecordCallMethod;
            records[i].m_object = redirected(object);
            records[i].m_method = const_cast<PClassMethod*>(method);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimationChannelTargetBindFunction::bind(PAnimationNetworkInstanceTarget* records,
                                                  const PAnimationChannelTarget* targets, std::uint32_t count) {
    if (argumentsMissing(records, targets, count)) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const PAnimationChannelTarget& target = targets[i];
        if (target.m_type != kTargetFunction || records[i].m_kind != kRecordUnbound ||
            !classMatches(target, m_class)) {
            continue;
        }
        const PClassMethod* function = findEntry(m_class, target.m_name.c_str(), true);
        if (function == nullptr) {
            continue;
        }
        if (!takesOneVector(function, true)) {
            logPrintf(1,
                      "Bound function %s does not take a single const Zizuz::Math::Vector4 * parameter and is "
                      "therefore not suitable for animation targeting\n",
                      target.m_name.c_str());
            continue;
        }
        // A static function has no receiver, so the record gets only the function, and neither an
        // object nor the redirect is involved.
        records[i].m_kind = kRecordCallFunction;
        records[i].m_function = const_cast<PClassMethod*>(function);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimationChannelTargetBindShaderParameter::bind(PAnimationNetworkInstanceTarget* records,
                                                         const PAnimationChannelTarget* targets, std::uint32_t count) {
    if (argumentsMissing(records, targets, count)) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PClassDescriptor* bufferClass = PRendering::PParameterBuffer::getStaticClassDescriptor();
    PClassDescriptor* materialClass = PRendering::PMaterial::getStaticClassDescriptor();
    for (std::uint32_t i = 0; i < count; ++i) {
        const PAnimationChannelTarget& target = targets[i];
        if (target.m_type != kTargetShaderParameter || records[i].m_kind != kRecordUnbound) {
            continue;
        }
        // A buffer given to the bind serves every shader target, whatever object the target names.
        // Only a bind without one looks at the target.
        PRendering::PParameterBuffer* buffer = m_buffer;
        if (buffer == nullptr) {
            // The class is compared exactly, as it decides how the untyped object pointer is read:
            // as the buffer itself or as a material that holds one. Other classes give no buffer.
            if (target.m_instanceObjectType == bufferClass) {
                buffer = reinterpret_cast<PRendering::PParameterBuffer*>(target.m_instanceObject);
            } else if (target.m_instanceObjectType == materialClass && target.m_instanceObject != nullptr) {
                buffer = reinterpret_cast<PRendering::PMaterial*>(target.m_instanceObject)->m_parameterBuffer;
            }
        }
        if (buffer == nullptr) {
            continue;
        }
        buffer = static_cast<PRendering::PParameterBuffer*>(redirected(buffer));
        const char* name = target.m_name.c_str();
        // The name is resolved through the buffer's effect variant, so a buffer without a variant
        // leaves its targets unbound.
        const PRendering::PShaderParameterDefinition* definition =
            buffer->m_effectVariant != nullptr && name != nullptr ? buffer->m_effectVariant->findParameter(name)
                                                                    : nullptr;
        if (definition == nullptr) {
            continue;
        }
        std::uint32_t offset = definition->m_bufferLoc.m_offset;
        std::uint32_t size = definition->m_bufferLoc.size();
        // Checks offset and size against the buffer before an address is formed from them.
        if (buffer->isSlotValid(offset, size)) {
            records[i].m_kind = kRecordWriteBytes;
            records[i].m_address = buffer->bytes() + offset;
            records[i].m_byteLength = size < 16 ? size : 16;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Goes through the set's targets, creates the binds that could resolve them against the given
// objects, and passes them all to build in a fixed order. The order matters because a bind skips
// records that are already bound.
PResult bindToObjects(PAnimationNetworkInstance& instance, PAnimationTargetBlenderController* targetBlender,
                      PAnimationSet* set, const PTypedObject* objects, std::uint32_t objectCount) {
    if (set == nullptr) {
        return instance.build(targetBlender, nullptr, 0);
    }
    PClassDescriptor* nodeClass = PScene::PNode::getStaticClassDescriptor();
    PClassDescriptor* meshInstanceClass = PRendering::PMeshInstance::getStaticClassDescriptor();
    PClassDescriptor* bufferClass = PRendering::PParameterBuffer::getStaticClassDescriptor();
    // One list per bind class, destroyed on every way out.
    struct Lists {
        PArray<PAnimationChannelTargetBind*> m_scene, m_member, m_shader, m_function, m_method, m_joint;
        ~Lists() {
            for (PArray<PAnimationChannelTargetBind*>* list : {&m_scene, &m_member, &m_shader, &m_function,
                                                                &m_method, &m_joint}) {
                for (PAnimationChannelTargetBind* bind : *list) {
                    delete bind;
                }
            }
        }
    } lists;
    bool failed = false;
    // Takes ownership of the bind. If it cannot be stored it is deleted here, and the failure is
    // only noted; the loop runs on and the flag is checked once after it.
    auto add = [&failed](PArray<PAnimationChannelTargetBind*>& list, PAnimationChannelTargetBind* bind) {
        if (bind == nullptr || list.pushBack(bind) != ZE_RESULT_NO_ERROR) {
            delete bind;
            failed = true;
        }
    };
    auto isA = [](const PTypedObject& object, PClassDescriptor* type) {
        return object.m_object != nullptr && onParentChain(object.m_classDescriptor, type);
    };
    // One scene or shader bind handles all targets of its kind in a single call, so these flags
    // make sure that such binds are created for the first suitable target only.
    bool nodesDone = false;
    bool shadersDone = false;
    PArray<PClassDescriptor*> functionClasses;
    for (const PAnimationChannelTarget& target : set->m_targets) {
        switch (target.m_type) {
        case kTargetSceneNode:
            if (nodesDone || target.m_instanceObjectType != nodeClass) {
                break;
            }
            nodesDone = true;
            for (std::uint32_t o = 0; o < objectCount; ++o) {
                // Nodes and mesh instances serve the same kind of target but go into separate
                // lists, so that they can be ordered against each other later.
                if (isA(objects[o], nodeClass)) {
                    add(lists.m_scene, new PAnimationChannelTargetBindScene(
                                           static_cast<PScene::PNode*>(objects[o].m_object)));
                } else if (isA(objects[o], meshInstanceClass)) {
                    add(lists.m_joint, new PAnimationChannelTargetBindSceneToMeshInstance(
                                           static_cast<PRendering::PMeshInstance*>(objects[o].m_object)));
                }
            }
            break;
        case kTargetDataMember:
            for (std::uint32_t o = 0; o < objectCount; ++o) {
                if (target.m_instanceObjectType == meshInstanceClass) {
                    // Mesh instances without a current pose get no member bind.
                    if (isA(objects[o], meshInstanceClass) &&
                        static_cast<PRendering::PMeshInstance*>(objects[o].m_object)->m_currentPose.count() != 0) {
                        add(lists.m_member, new PAnimationChannelTargetBindDataMember(meshInstanceClass,
                                                                                       objects[o].m_object));
                    }
                } else if (isA(objects[o], target.m_instanceObjectType)) {
                    // Creates a bind for each pair of target and matching object: 3 targets of a
                    // class with 2 such objects give 6 binds. Repeats do no harm, as a bind passes
                    // over records already filled.
                    add(lists.m_member,
                        new PAnimationChannelTargetBindDataMember(target.m_instanceObjectType, objects[o].m_object));
                }
            }
            break;
        case kTargetMethod:
            for (std::uint32_t o = 0; o < objectCount; ++o) {
                if (isA(objects[o], target.m_instanceObjectType)) {
                    add(lists.m_method,
                        new PAnimationChannelTargetBindMethod(target.m_instanceObjectType, objects[o].m_object));
                }
            }
            break;
        case kTargetFunction:
            // One function bind covers all function targets of its class, so the classes already
            // served are remembered.
            if (!functionClasses.contains(target.m_instanceObjectType)) {
                if (functionClasses.pushBack(target.m_instanceObjectType) != ZE_RESULT_NO_ERROR) {
                    failed = true;
                }
                add(lists.m_function, new PAnimationChannelTargetBindFunction(target.m_instanceObjectType));
            }
            break;
        case kTargetShaderParameter:
            if (shadersDone) {
                break;
            }
            shadersDone = true;
            // The bind without a buffer comes first, so a target that names its own buffer or
            // material is resolved through it before the buffers among the objects are tried.
            add(lists.m_shader, new PAnimationChannelTargetBindShaderParameter(nullptr));
            for (std::uint32_t o = 0; o < objectCount; ++o) {
                if (isA(objects[o], bufferClass)) {
                    add(lists.m_shader, new PAnimationChannelTargetBindShaderParameter(
                                            static_cast<PRendering::PParameterBuffer*>(
                                                static_cast<void*>(objects[o].m_object))));
                }
            }
            break;
        default:
            break;
        }
    }
    // An incomplete list of binds is never used: the instance is not built and the lists delete
    // what was gathered.
    if (failed) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PArray<PAnimationChannelTargetBind*> all;
    std::uint32_t total = lists.m_scene.count() + lists.m_member.count() + lists.m_shader.count() +
                          lists.m_function.count() + lists.m_method.count() + lists.m_joint.count();
    if (all.resize(total) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Only the scene and joint lists compete for the same kind of target, so their relative order
    // is the one that decides a result. Within a list the order of creation is kept.
    std::uint32_t at = 0;
    // Nodes of the scene before joints of the same name.
    for (PArray<PAnimationChannelTargetBind*>* list : {&lists.m_scene, &lists.m_member, &lists.m_shader,
                                                        &lists.m_function, &lists.m_method, &lists.m_joint}) {
        for (PAnimationChannelTargetBind* bind : *list) {
            all[at++] = bind;
        }
    }
    return instance.build(targetBlender, all.m_els, total);
}

}  // namespace PAnimation
}  // namespace Zizuz
