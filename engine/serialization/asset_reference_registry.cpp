// The asset-reference registry: a red-black tree keyed by the id's hash and
// text, guarded by a simple lock that every registry operation holds.
#include <cstring>

#include "engine/core/array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/mutex.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/utf8_text.h"

namespace Zizuz {
namespace {

PRedBlackTree& registryTree() {
    static PRedBlackTree tree;
    return tree;
}

constinit PMutex g_registryLock;
bool g_registryLockCreated = false;

class PRegistryLock {
public:
    PRegistryLock() { g_registryLock.lockSimple(); }
    ~PRegistryLock() { g_registryLock.unlockSimple(); }
    PRegistryLock(const PRegistryLock&) = delete;
    PRegistryLock& operator=(const PRegistryLock&) = delete;
};

PAssetReference* referenceOfNode(PRedBlackTreeNode* node) {
    return static_cast<PAssetReference*>(node);
}

unsigned char foldLetter(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Texts compared byte by byte with A-Z folded, over at most length bytes.
int compareFolded(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char x = foldLetter(static_cast<unsigned char>(a[i]));
        unsigned char y = foldLetter(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
        if (x == 0) {
            return 0;
        }
    }
    return 0;
}

int sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

bool isTakenByFilters(PAssetReference* reference, const char* nameFilter, const char* pathFilter,
                      PClassDescriptor* assetType) {
    if (assetType != nullptr &&
        (reference->m_assetType == nullptr || !PClassDescriptor::derivesFrom(reference->m_assetType, assetType))) {
        return false;
    }
    if (nameFilter == nullptr && pathFilter == nullptr) {
        return true;
    }
    const char* id = reference->getID();
    if (id == nullptr) {
        return false;
    }
    const char* mark = std::strrchr(id, '#');
    if (mark == nullptr) {
        return (pathFilter == nullptr || findTextCaseless(id, pathFilter) != nullptr) &&
               (nameFilter == nullptr || findTextCaseless(id, nameFilter) != nullptr);
    }
    if (pathFilter != nullptr) {
        const char* found = findTextCaseless(id, pathFilter);
        if (found == nullptr || found >= mark + 1) {
            return false;
        }
    }
    return nameFilter == nullptr || findTextCaseless(mark + 1, nameFilter) != nullptr;
}

// Grows the storage to capacity elements, keeping those it holds; the
// single element of a one-element array lives in the array record itself.
bool growResults(PSharray<PAssetReference*>& results, std::uint32_t capacity) {
    std::uint32_t count = results.count();
    if (capacity == 1) {
        results.m_u.m_single = nullptr;
        results.m_count = 1;
        return true;
    }
    auto* fresh = static_cast<PAssetReference**>(PArrayBlock::allocate(std::uint64_t{capacity} * sizeof(void*), 8));
    if (fresh == nullptr) {
        return false;
    }
    std::memcpy(fresh, results.elements(), std::uint64_t{count} * sizeof(void*));
    if (count > 1 && results.isOwned()) {
        PArrayBlock::release(results.m_u.m_els);
    }
    results.m_u.m_els = fresh;
    results.m_count = capacity;
    return true;
}

// Cuts the array to count elements. At most one left: the heap storage goes
// (when owned) and the element moves into the array record.
void shrinkResults(PSharray<PAssetReference*>& results, std::uint32_t count) {
    std::uint32_t notOwned = results.m_count & PSharray<PAssetReference*>::kNotOwned;
    if (results.count() > 1 && count <= 1) {
        PAssetReference* single = count == 1 ? results.m_u.m_els[0] : nullptr;
        if (notOwned == 0) {
            PArrayBlock::release(results.m_u.m_els);
        }
        results.m_u.m_els = nullptr;
        if (count == 1) {
            results.m_u.m_single = single;
        }
        results.m_count = count;
        return;
    }
    results.m_count = count | (count > 1 ? notOwned : 0);
}

}  // namespace

int compareAssetReferenceKeys(std::uint32_t hashA, const char* keyA, std::uint32_t hashB, const char* keyB) {
    if (hashA != hashB) {
        return hashA < hashB ? -1 : 1;
    }
    const char* markA = std::strrchr(keyA, '#');
    const char* markB = std::strrchr(keyB, '#');
    if (markA == nullptr || markB == nullptr) {
        // B against A: the first key sorts first when the second is smaller.
        return compareFolded(keyB, keyA, static_cast<std::size_t>(-1));
    }
    int names = sign(std::strcmp(markA + 1, markB + 1));
    if (names != 0) {
        return names;
    }
    std::size_t pathA = static_cast<std::size_t>(markA - keyA);
    std::size_t pathB = static_cast<std::size_t>(markB - keyB);
    if (pathA != pathB) {
        return pathA < pathB ? -1 : 1;
    }
    return compareFolded(keyB, keyA, pathA);
}

PResult PAssetReference::initializeRegistryLock() {
    if (g_registryLockCreated) {
        return ZE_RESULT_ALREADY_SET;
    }
    PResult result = g_registryLock.initialize();
    g_registryLockCreated = result == ZE_RESULT_NO_ERROR;
    return result;
}

PResult PAssetReference::terminateRegistryLock() {
    if (!g_registryLockCreated) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    g_registryLock.terminate();
    g_registryLockCreated = false;
    return ZE_RESULT_NO_ERROR;
}

PResult PAssetReference::registerReference(PAssetReference* reference) {
    const char* id = reference->getID();
    if (id == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    reference->detach();
    reference->m_hash = hashUTF8Name(id);
    reference->m_key = id;
    PRegistryLock lock;
    PRedBlackTree& tree = registryTree();
    PRedBlackTreeNode* parent = tree.header();
    PRedBlackTreeNode** link = &tree.header()->m_left;
    for (PRedBlackTreeNode* node = tree.root(); node != tree.sentinel();) {
        PAssetReference* other = referenceOfNode(node);
        int order = compareAssetReferenceKeys(reference->m_hash, id, other->m_hash, other->m_key);
        if (order == 0) {
            // The node stays self-linked: the reference is not registered.
            reference->m_key = nullptr;
            return ZE_RESULT_NAME_EXISTS;
        }
        parent = node;
        link = order < 0 ? &node->m_left : &node->m_right;
        node = *link;
    }
    reference->m_left = tree.sentinel();
    reference->m_right = tree.sentinel();
    reference->m_parent = reinterpret_cast<std::uintptr_t>(parent);
    *link = reference;
    tree.rebalanceAfterInsert(reference);
    return ZE_RESULT_NO_ERROR;
}

void PAssetReference::unregisterReference(PAssetReference* reference) {
    if (!reference->isRegistered()) {
        return;
    }
    {
        PRegistryLock lock;
        registryTree().remove(reference);
    }
    reference->m_key = nullptr;
}

PAssetReference* PAssetReference::GetAssetReferenceByID(const char* id) {
    if (id == nullptr) {
        return nullptr;
    }
    std::uint32_t hash = hashUTF8Name(id);
    PRegistryLock lock;
    PRedBlackTree& tree = registryTree();
    for (PRedBlackTreeNode* node = tree.root(); node != tree.sentinel();) {
        PAssetReference* reference = referenceOfNode(node);
        int order = compareAssetReferenceKeys(hash, id, reference->m_hash, reference->m_key);
        if (order == 0) {
            return reference;
        }
        node = order < 0 ? node->m_left : node->m_right;
    }
    return nullptr;
}

PAssetReference* PAssetReference::GetAssetReferenceByAsset(const void* object) {
    PRegistryLock lock;
    PRedBlackTree& tree = registryTree();
    for (PRedBlackTreeNode* node = tree.first(); node != tree.sentinel(); node = tree.next(node)) {
        PAssetReference* reference = referenceOfNode(node);
        if (reference->m_asset == object) {
            return reference;
        }
    }
    return nullptr;
}

PResult PAssetReference::findAssetReferences(PSharray<PAssetReference*>& results, const char* nameFilter,
                                             const char* pathFilter, PClassDescriptor* assetType) {
    std::uint32_t found = 0;
    PRegistryLock lock;
    PRedBlackTree& tree = registryTree();
    for (PRedBlackTreeNode* node = tree.first(); node != tree.sentinel(); node = tree.next(node)) {
        PAssetReference* reference = referenceOfNode(node);
        if (!isTakenByFilters(reference, nameFilter, pathFilter, assetType)) {
            continue;
        }
        if (found == results.count() && !growResults(results, found == 0 ? 1 : found * 2)) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        results[found++] = reference;
    }
    shrinkResults(results, found);
    return ZE_RESULT_NO_ERROR;
}

}  // namespace Zizuz
