// The global type tree: named types ordered by name hash, then by name.
#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/type.h"
#include "engine/core/type_default.h"

namespace Zizuz {
namespace {

// Negative, zero or positive as (hash, name) sorts before, with or after the node.
int compareWithNode(std::uint32_t hash, const char* name, const PType* node) {
    // The hash decides first, so text is compared only when hashes are equal. The tree order is
    // therefore not alphabetical.
    if (hash != node->m_hash) {
        return hash < node->m_hash ? -1 : 1;
    }
    return std::strcmp(name, node->m_key);
}

PType* typeOfNode(PRedBlackTreeNode* node) {
    // Valid only for nodes that are the base of a PType, so the loops below test for the sentinel
    // before converting.
    return static_cast<PType*>(node);
}

}  // namespace

std::uint32_t PType::hashName(const char* name) {
    std::uint32_t hash = 1973;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c != 0; ++c) {
        // Only the low five bits of a byte count, so 'A' (0x41) and 'a' (0x61) both add 1: either
        // name alone hashes to 1973 * 33 + 1 = 65110. Names that differ only in case thus collide,
        // and the text comparison keeps them apart.
        hash = hash * 33 + (*c & 0x1Fu);
    }
    return hash;
}

PRedBlackTree& PType::getTypeTree() {
    // Created on first use, so static objects in other source files can reach the tree during
    // start-up regardless of initialisation order.
    static PRedBlackTree tree;
    return tree;
}

PType* PType::findType(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    PRedBlackTree& tree = getTypeTree();
    std::uint32_t hash = hashName(name);
    PRedBlackTreeNode* node = tree.root();
    // The sentinel, not null, marks a missing child, so reaching it means the name is absent.
    while (node != tree.sentinel()) {
        int order = compareWithNode(hash, name, typeOfNode(node));
        if (order == 0) {
            return typeOfNode(node);
        }
        node = order < 0 ? node->m_left : node->m_right;
    }
    return nullptr;
}

bool PType::insertIntoTypeTree(PType* type) {
    if (type == nullptr || type->m_name == nullptr || type->isInTypeTree()) {
        return false;
    }
    PRedBlackTree& tree = getTypeTree();
    std::uint32_t hash = hashName(type->m_name);
    // Starting at the header's left link lets the first type become the root without a special
    // case.
    PRedBlackTreeNode* parent = tree.header();
    PRedBlackTreeNode** link = &tree.header()->m_left;
    for (PRedBlackTreeNode* node = tree.root(); node != tree.sentinel();) {
        int order = compareWithNode(hash, type->m_name, typeOfNode(node));
        // Nothing has been written yet, so a refused duplicate stays outside the tree and the
        // earlier type keeps the name.
        if (order == 0) {
            return false;
        }
        parent = node;
        link = order < 0 ? &node->m_left : &node->m_right;
        node = *link;
    }
    type->m_hash = hash;
    // A key that is set marks membership. It shares the name's pointer, so the text must stay
    // alive and unchanged while the type is linked, or searches would take wrong turns.
    type->m_key = type->m_name;
    type->m_left = tree.sentinel();
    type->m_right = tree.sentinel();
    type->m_parent = reinterpret_cast<std::uintptr_t>(parent);
    *link = type;
    // Rebalancing needs the node already linked in both directions, so it comes after the child,
    // parent and link assignments.
    tree.rebalanceAfterInsert(type);
    return true;
}

void PType::removeFromTypeTree(PType* type) {
    if (type == nullptr || !type->isInTypeTree()) {
        return;
    }
    getTypeTree().remove(type);
    type->m_hash = 0;
    // With the key cleared, a second removal returns early and the type can be inserted again.
    type->m_key = nullptr;
}

void PType::registerBuiltInTypes() {
    // The results are ignored because a type already in the tree is simply refused, which makes a
    // repeated call change nothing.
    insertIntoTypeTree(getPTypeType());
    insertIntoTypeTree(PClassDescriptor::getStaticClassDescriptor());
    insertIntoTypeTree(PTypeDefault<bool>::getInstance());
    insertIntoTypeTree(PTypeDefault<char>::getInstance());
    insertIntoTypeTree(PTypeDefault<unsigned char>::getInstance());
    insertIntoTypeTree(PTypeDefault<short>::getInstance());
    insertIntoTypeTree(PTypeDefault<unsigned short>::getInstance());
    insertIntoTypeTree(PTypeDefault<int>::getInstance());
    insertIntoTypeTree(PTypeDefault<unsigned int>::getInstance());
    insertIntoTypeTree(PTypeDefault<unsigned long long>::getInstance());
    insertIntoTypeTree(PTypeDefault<long long>::getInstance());
    insertIntoTypeTree(PTypeDefault<float>::getInstance());
    insertIntoTypeTree(PTypeDefault<double>::getInstance());
    insertIntoTypeTree(PTypeDefault<PQWord>::getInstance());
}

}  // namespace Zizuz
