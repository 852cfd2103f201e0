// The minimap's models and areas: placing the models, their bounds and
// clipping, the reveal search, the records per place group and the script
// operations on areas by name.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/minimap_work.h"
#include "game/modes/infinity/infinity.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

namespace {

// Keeps the minimap's models and decides which of their areas are visible. setupForMap places the
// models, finds each one's area root, lists the nodes with a mesh as areas, flattens the trees for
// searching and measures the bounds. revealAt then looks up the node whose box holds a position,
// shows it and marks it in the current place group's record, from which restoreReveals can later
// set the nodes again. Scripts show, hide and lock areas by name, and a locked area is passed over
// by the search.
constexpr float kMinimapNoBound = 99999.0f;
constexpr std::uint32_t kAreaNameLength = 31;

// The node's box in the minimap scene (local box placed by its instance),
// or false without one.
bool areaSceneBox(const FDaeController& controller, const PNode& node, Vector3& min, Vector3& max) {
    const PMeshInstance* instance = controller.findMeshInstanceEntry(&node);
    const auto* bounds = instance != nullptr ? instance->getBounds() : nullptr;
    if (bounds == nullptr) {
        return false;
    }
    // The bounds are stored as a lowest corner and a size, so the opposite corner is their sum.
    const Vector3 low(bounds->m_min[0], bounds->m_min[1], bounds->m_min[2]);
    const Vector3 high = low + Vector3(bounds->m_size[0], bounds->m_size[1], bounds->m_size[2]);
    const Matrix4 place =
        bounds->m_worldMatrix != nullptr ? bounds->m_worldMatrix->getMatrix().toMatrix4() : Matrix4::identity();
    // The two corners are transformed one by one. A rotated model can leave min above max on an
    // axis, so users must not rely on their order; foldBounds compares both.
    min = (place * Vector4(low, 1.0f)).getXYZ();
    max = (place * Vector4(high, 1.0f)).getXYZ();
    return true;
}

// The local box (min, size) of the node's mesh.
bool areaLocalBox(const FDaeController& controller, const PNode& node, Vector3& min, Vector3& size) {
    const PMeshInstance* instance = controller.findMeshInstanceEntry(&node);
    const auto* bounds = instance != nullptr ? instance->getBounds() : nullptr;
    if (bounds == nullptr) {
        return false;
    }
    min = Vector3(bounds->m_min[0], bounds->m_min[1], bounds->m_min[2]);
    size = Vector3(bounds->m_size[0], bounds->m_size[1], bounds->m_size[2]);
    return true;
}

bool areaNameIs(const PNode* node, const char* name) {
    return node != nullptr && name != nullptr && std::strcmp(node->getName().c_str(), name) == 0;
}

// The comparisons are strict: a point exactly at 0.5 or -0.5 counts as outside.
bool insideClipCube(const Vector3& p) {
    return p.getX() > -0.5f && p.getX() < 0.5f && p.getY() > -0.5f && p.getY() < 0.5f && p.getZ() > -0.5f &&
           p.getZ() < 0.5f;
}

// 0 without an application, which getRevealRecord takes as no place at all.
std::int32_t currentPlaceId() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getPlaceId() : 0;
}

Infinity* currentInfinityMap() {
    const KX3App* app = getApp();
    Infinity* infinity = app != nullptr ? app->getInfinity() : nullptr;
    // Null unless the player is on an Infinity map now, so a caller needs only this one test.
    return infinity != nullptr && infinity->isInInfinityMap() ? infinity : nullptr;
}

}  // namespace

// Reads the area number from the last two characters of the node's name: "area_07" gives 7, while
// "area_7" gives kNoArea because the underscore is not a digit. Callers test for a result below
// kNoArea before they index a record with it.
std::uint32_t MinimapWork::areaIndexOf(const PNode* node) {
    if (node == nullptr) {
        return kNoArea;
    }
    const char* name = node->getName().c_str();
    // Only the first 31 characters count, so in a longer name the number is read from characters
    // 30 and 31.
    const std::size_t length = strnlen(name, kAreaNameLength);
    if (length < 2) {
        return kNoArea;
    }
    // isdigit is undefined for negative values, which a plain char beyond ASCII could give.
    const unsigned char tens = static_cast<unsigned char>(name[length - 2]);
    const unsigned char ones = static_cast<unsigned char>(name[length - 1]);
    if (std::isdigit(tens) == 0 || std::isdigit(ones) == 0) {
        return kNoArea;
    }
    return static_cast<std::uint32_t>((tens - '0') * 10 + (ones - '0'));
}

// On success the controller belongs to this object and releaseMap deletes it. On false, for a null
// controller or a full table, the caller still owns it. The new entry has no area root until
// setupForMap looks for one.
bool MinimapWork::addModel(FDaeController* controller, const Vector3& position, const Vector3& rotation) {
    if (controller == nullptr || modelCount >= kModelCount) {
        return false;
    }
    ModelEntry& entry = models[modelCount++];
    entry = ModelEntry{};
    entry.controller = controller;
    entry.position = position;
    entry.rotation = rotation;
    placeModels();
    return true;
}

void MinimapWork::placeModels() {
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        ModelEntry& entry = models[n];
        if (entry.controller == nullptr) {
            continue;
        }
        // The position is scaled along with the model, which keeps the models' places relative to
        // each other: at scale 0.5 a model at 100 goes to 50 and is half as large.
        Matrix4 place;
        (void)composeTransform(place, entry.position * scale, entry.rotation, Vector3(scale, scale, scale));
        entry.controller->setRootMatrix(&place);
        // A step of zero time follows the new root matrix, before anything reads the nodes' placed
        // boxes.
        entry.controller->update(0.0f);
    }
}

// The bounds need no new computation here, because getNodeBox divides the scale out of them again.
void MinimapWork::setScale(float mapScale) {
    scale = mapScale;
    placeModels();
}

// The order matters: the scale is set before placing, the area roots are found before areas are
// collected and the search is built, and the bounds come last because they read the placed boxes.
// Models must have been added beforehand.
void MinimapWork::setupForMap(float mapScale) {
    scale = mapScale;
    zoomDefault = 1.3f;
    areaOnly = false;
    areaCount = 0;
    for (AreaEntry& area : areas) {
        area = AreaEntry{};
    }
    placeModels();
    for (TrailPoint& point : trail) {
        point = TrailPoint{};
    }
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        ModelEntry& entry = models[n];
        // A model without this node keeps a null root, and the area code below passes over it.
        entry.areaRoot = entry.controller != nullptr ? entry.controller->findNode("minimap_") : nullptr;
        if (entry.areaRoot != nullptr) {
            collectAreas(*entry.controller, entry.areaRoot);
        }
    }
    buildSearch();
    shownState = 0;
    computeBounds();
    pitch = 45.0f;
}

bool MinimapWork::getNodeBox(const FDaeController& controller, const PNode& node, Vector3& min, Vector3& max) const {
    if (!areaSceneBox(controller, node, min, max)) {
        return false;
    }
    // Turns scene units back into map units: at scale 0.5 a scene value of 3 becomes 6. A scale of
    // zero leaves the box as it is instead of dividing by it.
    if (scale != 0.0f) {
        min = min / scale;
        max = max / scale;
    }
    return true;
}

bool MinimapWork::isExcluded(const PNode* node) const {
    for (const PNode* excluded : excludedNodes) {
        if (excluded == node) {
            return true;
        }
    }
    return false;
}

void MinimapWork::foldBounds(const FDaeController& controller, const PNode* node) {
    Vector3 min;
    Vector3 max;
    // A node that fails these tests only leaves out its own box; its children are still visited.
    // The shown test applies in area-only mode alone, so otherwise hidden areas also widen the
    // bounds.
    if (!isExcluded(node) && (!areaOnly || controller.isNodeShown(node, false)) &&
        getNodeBox(controller, *node, min, max)) {
        for (int axis = 0; axis < 3; ++axis) {
            boundsMin[axis] = std::min({boundsMin[axis], min[axis], max[axis]});
            boundsMax[axis] = std::max({boundsMax[axis], min[axis], max[axis]});
        }
    }
    for (const PNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        foldBounds(controller, child);
    }
}

void MinimapWork::computeBounds() {
    // Starts inverted so that the first box replaces both ends. If no box is found, min stays
    // above max, which marks the bounds as empty.
    boundsMin = Vector3(kMinimapNoBound, kMinimapNoBound, kMinimapNoBound);
    boundsMax = Vector3(-kMinimapNoBound, -kMinimapNoBound, -kMinimapNoBound);
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        if (models[n].areaRoot != nullptr) {
            foldBounds(*models[n].controller, models[n].areaRoot);
        }
    }
}

// Excludes a node when either corner of its box leaves the clip cube: corners at x = 0.2 and x =
// 0.6 exclude it, although one is inside. The box matrix works on scene positions, which include
// the map scale, so it has to match the scale in force. Children are judged on their own.
void MinimapWork::excludeOutside(const FDaeController& controller, PNode* node, const Matrix4& box) {
    Vector3 min;
    Vector3 max;
    if (areaSceneBox(controller, *node, min, max)) {
        const Vector3 a = (box * Vector4(min, 1.0f)).getXYZ();
        const Vector3 b = (box * Vector4(max, 1.0f)).getXYZ();
        if ((!insideClipCube(a) || !insideClipCube(b)) && !isExcluded(node)) {
            excludedNodes.pushBack(node);
        }
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        excludeOutside(controller, child, box);
    }
}

void MinimapWork::setClipBox(const Matrix4& box) {
    (void)excludedNodes.reset();
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        if (models[n].areaRoot != nullptr) {
            excludeOutside(*models[n].controller, models[n].areaRoot, box);
        }
    }
}

// Drops what points into the map's models: roots, areas, exclusions and the search. The reveal
// records are left alone, so explored areas outlive the map. The cluster's contents go after the
// controllers, and are thus still in place while the controllers' destructors run.
void MinimapWork::releaseMap() {
    viewMode = kNoView;
    shownState = 0;
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        models[n].areaRoot = nullptr;
        delete models[n].controller;
        models[n] = ModelEntry{};
    }
    modelCount = 0;
    areaCount = 0;
    for (AreaEntry& area : areas) {
        area = AreaEntry{};
    }
    (void)excludedNodes.reset();
    releaseSearch();
    cluster.releaseContentsOfChain();
    forgetCharacters();
}

void MinimapWork::collectAreas(FDaeController& controller, PNode* root) {
    if (root == nullptr) {
        return;
    }
    // Once the list is full, further nodes are left out. The search still finds them, but they
    // cannot be locked or given flags by name.
    if (controller.findMeshInstanceEntry(root) != nullptr && areaCount < kAreaCount) {
        areas[areaCount++].node = root;
    }
    for (PNode* child = root->m_firstChild; child != nullptr; child = child->m_next) {
        collectAreas(controller, child);
    }
}

// Tells whether a model can be shown yet: the root, or failing that its first child, needs a mesh
// instance whose first material exists. Deeper nodes are not looked at.
bool MinimapWork::isModelReady(const FDaeController& controller, const PNode* root) {
    if (root == nullptr) {
        return false;
    }
    const PMeshInstance* instance = controller.findMeshInstanceEntry(root);
    if (instance == nullptr && root->getFirstChild() != nullptr) {
        instance = controller.findMeshInstanceEntry(root->getFirstChild());
    }
    const auto* materials = instance != nullptr ? instance->getMaterialSet() : nullptr;
    return materials != nullptr && materials->getMaterialCount() != 0 &&
           const_cast<Zizuz::PRendering::PMaterialSet*>(materials)->getMaterial(0) != nullptr;
}

// Finds the record of a place group, claiming a free one on the first request. Ids that differ
// only in the last digit share a record: 1230 to 1239 all use key 1230. The result is null for id
// 0 or when the records are used up, so callers have to test it.
RevealRecord* MinimapWork::getRevealRecord(std::int32_t placeId) {
    if (placeId == 0) {
        return nullptr;
    }
    const auto key = static_cast<std::uint32_t>(placeId / 10 * 10);
    for (RevealRecord& record : revealRecords) {
        if (record.placeGroup == key) {
            return &record;
        }
    }
    // Runs only after the whole table was searched for the key. Taking a free slot earlier could
    // give one group two records.
    for (RevealRecord& record : revealRecords) {
        if (record.placeGroup == 0) {
            record = RevealRecord{};
            record.placeGroup = key;
            return &record;
        }
    }
    return nullptr;
}

void MinimapWork::clearRevealRecord(std::int32_t placeId) {
    if (placeId == 0) {
        return;
    }
    const auto key = static_cast<std::uint32_t>(placeId / 10 * 10);
    // Unlike getRevealRecord this claims nothing: a group without a record is left without one.
    for (RevealRecord& record : revealRecords) {
        if (record.placeGroup == key) {
            record = RevealRecord{};
            return;
        }
    }
}

// Applies the state to the node and those below it, skipping nodes without a mesh but still
// walking through them. The reveal record is not touched; setAreaShown does that.
void MinimapWork::setSubtreeShown(FDaeController& controller, PNode* node, bool shown) {
    if (node == nullptr) {
        return;
    }
    if (controller.findMeshInstanceEntry(node) != nullptr) {
        controller.showNode(node, shown, true);
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        setSubtreeShown(controller, child, shown);
    }
}

void MinimapWork::setAreaShown(FDaeController& controller, PNode* node, bool shown) {
    setSubtreeShown(controller, node, shown);
    // Only this node's own number is recorded, though the whole subtree changed. The record is
    // that of the current place, so the model has to belong to it.
    const std::uint32_t index = areaIndexOf(node);
    RevealRecord* record = index < kNoArea ? getRevealRecord(currentPlaceId()) : nullptr;
    if (record != nullptr) {
        record->shown[index] = shown ? 1 : 0;
    }
}

bool MinimapWork::isAreaCandidate(const FDaeController& controller, const PNode* node, bool force) const {
    // Force lifts only this test; a locked area is refused either way.
    if (!force && controller.isNodeShown(node, true)) {
        return false;
    }
    for (std::uint32_t n = 0; n < areaCount; ++n) {
        if (areas[n].node == node && (areas[n].flags & kLocked) != 0) {
            return false;
        }
    }
    return true;
}

// Depth-first search for the area that holds a position given in map units. It compares with the
// unrotated local boxes moved by the model's position. The parent is tested before its children
// and the first match wins. searchArea does the same over the flat list, so a change to the rules
// here has to be made there too.
PNode* MinimapWork::findAreaAt(const Vector3& position, const Vector3& modelPosition, const FDaeController& controller,
                               PNode* node, bool force) const {
    if (node == nullptr) {
        return nullptr;
    }
    Vector3 min;
    Vector3 size;
    if (areaLocalBox(controller, *node, min, size)) {
        // An excluded node with a box ends the search of its whole branch, children included.
        if (isExcluded(node)) {
            return nullptr;
        }
        // The box first: the shown and lock tests walk the tree and the
        // area list, and only a node that holds the point needs them.
        const Vector3 low = min + modelPosition;
        const Vector3 high = min + size + modelPosition;
        // Height has extra room, 1 below and 4 above, while the ground axes have none. A box from
        // y = 0 to 2 holds heights from -1 to 6.
        const bool holds = position.getX() >= low.getX() && position.getX() <= high.getX() &&
                           position.getY() >= low.getY() - 1.0f && position.getY() <= high.getY() + 4.0f &&
                           position.getZ() >= low.getZ() && position.getZ() <= high.getZ();
        if (holds && isAreaCandidate(controller, node, force)) {
            return node;
        }
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        // Force is not passed on: it holds for the root alone, and areas below must still be
        // hidden to be found.
        if (PNode* found = findAreaAt(position, modelPosition, controller, child, false)) {
            return found;
        }
    }
    return nullptr;
}

void MinimapWork::releaseSearch() {
    (void)m_searchNodes.reset();
    m_searchModelCount = 0;
}

// Writes the tree as a list, parents before children, where end is the index just past a node's
// subtree. For a root with children A and C, and B under A, the order is root, A, B, C with ends
// 4, 3, 3, 4. Skipping a branch is then a jump to its end.
bool MinimapWork::addSearchNodes(const FDaeController& controller, PNode* node) {
    // An index rather than a reference, because adding the children can move the array's storage.
    const std::uint32_t at = m_searchNodes.count();
    if (m_searchNodes.pushBack(SearchNode{node, controller.findMeshInstanceEntry(node), 0}) !=
        Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        if (!addSearchNodes(controller, child)) {
            return false;
        }
    }
    m_searchNodes[at].end = m_searchNodes.count();
    return true;
}

void MinimapWork::buildSearch() {
    releaseSearch();
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        const ModelEntry& entry = models[n];
        SearchModel& model = m_searchModels[n];
        model = SearchModel{};
        model.first = m_searchNodes.count();
        if (entry.areaRoot != nullptr && entry.controller != nullptr) {
            model.root = entry.areaRoot;
            // The controller, the instance count and the first instance are kept as a stamp, by
            // which isSearchCurrent notices that the stored mesh pointers no longer fit.
            model.controller = entry.controller;
            model.instanceCount = entry.controller->getModelInstanceCount();
            model.firstInstance = model.instanceCount != 0 ? entry.controller->getModelInstance(0) : nullptr;
            if (!addSearchNodes(*entry.controller, entry.areaRoot)) {
                // Out of memory part way: the tree answers for every model.
                releaseSearch();
                // releaseSearch has set the model count to 0, so isSearchCurrent refuses each
                // index and the lookups go through findAreaAt.
                return;
            }
        }
        model.end = m_searchNodes.count();
    }
    // Set only after all the models are in, so a half-built list is not used.
    m_searchModelCount = modelCount;
}

bool MinimapWork::isSearchCurrent(std::uint32_t model) const {
    if (model >= m_searchModelCount) {
        return false;
    }
    const ModelEntry& entry = models[model];
    const SearchModel& search = m_searchModels[model];
    // A null root means the model had no areas when the list was built, so the list has nothing to
    // offer for it.
    if (search.root == nullptr || search.root != entry.areaRoot || search.controller != entry.controller) {
        return false;
    }
    const std::uint32_t instances = entry.controller->getModelInstanceCount();
    return instances == search.instanceCount &&
           (instances == 0 || entry.controller->getModelInstance(0) == search.firstInstance);
}

// findAreaAt's search without recursion. It may only be called after isSearchCurrent has accepted
// the model, because it follows the stored instance pointers without checking them.
PNode* MinimapWork::searchArea(const Vector3& position, std::uint32_t model, bool force) const {
    const SearchModel& search = m_searchModels[model];
    const Vector3& at = models[model].position;
    // Asked once up front, so the usual map without exclusions does not walk that list for each
    // node.
    const bool anyExcluded = excludedNodes.count() != 0;
    const float x = position.getX();
    const float y = position.getY();
    const float z = position.getZ();
    for (std::uint32_t n = search.first; n < search.end;) {
        const SearchNode& entry = m_searchNodes[n];
        const auto* bounds = entry.instance != nullptr ? entry.instance->getBounds() : nullptr;
        if (bounds != nullptr) {
            if (anyExcluded && isExcluded(entry.node)) {
                // Jumps over the node's whole branch, as findAreaAt does when it returns at an
                // excluded node.
                n = entry.end;
                continue;
            }
            // As findAreaAt sums them: min + position and min + size + position.
            const bool holds = x >= bounds->m_min[0] + at.getX() &&
                               x <= bounds->m_min[0] + bounds->m_size[0] + at.getX() &&
                               y >= bounds->m_min[1] + at.getY() - 1.0f &&
                               y <= bounds->m_min[1] + bounds->m_size[1] + at.getY() + 4.0f &&
                               z >= bounds->m_min[2] + at.getZ() &&
                               z <= bounds->m_min[2] + bounds->m_size[2] + at.getZ();
            // The list's first entry is the area root, the one node force applies to.
            if (holds && isAreaCandidate(*models[model].controller, entry.node, force && n == search.first)) {
                return entry.node;
            }
        }
        // One step leads to the first child if there is one, otherwise to the next node after this
        // branch.
        ++n;
    }
    return nullptr;
}

// The flat list when it still fits the model, the tree walk otherwise; both follow the same rules.
// The model must have a controller and an area root.
PNode* MinimapWork::findModelAreaAt(const Vector3& position, std::uint32_t model, bool force) const {
    const ModelEntry& entry = models[model];
    return isSearchCurrent(model) ? searchArea(position, model, force)
                                  : findAreaAt(position, entry.position, *entry.controller, entry.areaRoot, force);
}

bool MinimapWork::revealAt(const Vector3& position) {
    // An Infinity map keeps its own pieces, so the models and records below are not used there.
    if (Infinity* infinity = currentInfinityMap()) {
        const float point[3] = {position.getX(), position.getY(), position.getZ()};
        return infinity->updateMinimapPieces(point);
    }
    bool revealed = false;
    // Stops at the first model with a hit, so one call reveals at most one area and its subtree.
    // Where areas overlap, the next call finds the next one that is still hidden.
    for (std::uint32_t n = 0; n < modelCount && !revealed; ++n) {
        ModelEntry& entry = models[n];
        // A model that is not ready is passed over without a mark, which leaves its areas to be
        // revealed by a later call.
        if (entry.areaRoot == nullptr || !isModelReady(*entry.controller, entry.areaRoot)) {
            continue;
        }
        PNode* found = findModelAreaAt(position, n, false);
        if (found == nullptr) {
            continue;
        }
        setSubtreeShown(*entry.controller, found, true);
        const std::uint32_t index = areaIndexOf(found);
        if (RevealRecord* record = index < kNoArea ? getRevealRecord(currentPlaceId()) : nullptr) {
            record->shown[index] = 1;
        }
        revealed = true;
    }
    if (!areaOnly) {
        return revealed;
    }
    // Area-only mode shows just the areas around the position. The roots are hidden first, so that
    // the search below can pick an area that was visible until now. The records are not changed by
    // this, so the explored areas are still known.
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        ModelEntry& entry = models[n];
        if (entry.areaRoot != nullptr && isModelReady(*entry.controller, entry.areaRoot)) {
            entry.controller->showNode(entry.areaRoot, false, true);
        }
    }
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        ModelEntry& entry = models[n];
        if (entry.areaRoot == nullptr || !isModelReady(*entry.controller, entry.areaRoot)) {
            continue;
        }
        // Forced, so the area root can be chosen whatever its shown state.
        if (PNode* found = findModelAreaAt(position, n, true)) {
            setSubtreeShown(*entry.controller, found, true);
        }
    }
    // In this mode the bounds count only shown nodes, so they change along with the areas.
    computeBounds();
    return revealed;
}

void MinimapWork::restoreNode(FDaeController& controller, PNode* node, const RevealRecord& record) {
    const std::uint32_t index = areaIndexOf(node);
    if (index < kNoArea) {
        // setAreaShown changes the whole subtree, so a parent has to be restored before its
        // children: the visit to each numbered child then puts that child's own state back. Nodes
        // without a number are not set for themselves.
        setAreaShown(controller, node, record.shown[index] != 0);
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        restoreNode(controller, child, record);
    }
}

void MinimapWork::restoreReveals() {
    // A map without areas claims no record.
    bool anyAreas = false;
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        anyAreas = anyAreas || models[n].areaRoot != nullptr;
    }
    const RevealRecord* record = anyAreas ? getRevealRecord(currentPlaceId()) : nullptr;
    // Happens without a known place, without areas or with no record to be had; the models then
    // keep the state they have.
    if (record == nullptr) {
        return;
    }
    // A copy: setAreaShown writes the same record back while it walks.
    const RevealRecord saved = *record;
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        if (models[n].areaRoot != nullptr) {
            restoreNode(*models[n].controller, models[n].areaRoot, saved);
        }
    }
}

// Gives the first area with this exact name. Where several share it, the flag functions reach only
// that one, while showAreaByName shows or hides all of them.
MinimapWork::AreaEntry* MinimapWork::findArea(const char* name) {
    for (std::uint32_t n = 0; n < areaCount; ++n) {
        if (areaNameIs(areas[n].node, name)) {
            return &areas[n];
        }
    }
    return nullptr;
}

namespace {

void showNamedAreasBelow(MinimapWork& work, FDaeController& controller, PNode* node, const char* name, bool shown) {
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        if (areaNameIs(child, name)) {
            work.setAreaShown(controller, child, shown);
        }
        // Goes on below a match too, since the name can occur again deeper down.
        showNamedAreasBelow(work, controller, child, name, shown);
    }
}

}  // namespace

void MinimapWork::showAreaByName(const char* name, bool shown) {
    if (name == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        // Covers the whole controller, including nodes outside the area root. The loop after it
        // handles the area tree, where the reveal record has to follow.
        if (models[n].controller != nullptr) {
            models[n].controller->showNodeByName(name, shown, true);
        }
    }
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        ModelEntry& entry = models[n];
        if (entry.areaRoot == nullptr) {
            continue;
        }
        if (areaNameIs(entry.areaRoot, name)) {
            setAreaShown(*entry.controller, entry.areaRoot, shown);
        }
        showNamedAreasBelow(*this, *entry.controller, entry.areaRoot, name, shown);
    }
    if (AreaEntry* area = findArea(name)) {
        // Hiding also locks, so that revealAt does not bring the area back when the player walks
        // in. Showing it by name takes the lock off again.
        area->flags = shown ? area->flags & ~kLocked : area->flags | kLocked;
    }
}

void MinimapWork::setAreaFlagsByName(const char* name, std::uint32_t bits) {
    // An unknown name changes nothing and is not reported.
    if (AreaEntry* area = findArea(name)) {
        area->flags |= bits;
    }
}

void MinimapWork::clearAreaFlagsByName(const char* name, std::uint32_t bits) {
    if (AreaEntry* area = findArea(name)) {
        area->flags &= ~bits;
    }
}

namespace {

// The node or one below it has an enabled mesh whose box (placed at the
// model's position, without rotation or scale) holds the point with margins.
bool shownAreaBoxHolds(const FDaeController& controller, const PNode* node, const Vector3& modelPosition,
                   const Vector3& p) {
    Vector3 min;
    Vector3 size;
    // A hidden node only fails for its own box; the nodes below it are still tested.
    if (controller.isNodeShown(node, false) && areaLocalBox(controller, *node, min, size)) {
        const Vector3 low = min + modelPosition;
        const Vector3 high = min + size + modelPosition;
        // The margins are wider on the ground than in height: a box from x = 0 to 10 holds -7 to
        // 17, and one from y = 0 to 3 holds -2 to 5.
        if (p.getX() >= low.getX() - 7.0f && p.getX() <= high.getX() + 7.0f && p.getY() >= low.getY() - 2.0f &&
            p.getY() <= high.getY() + 2.0f && p.getZ() >= low.getZ() - 7.0f && p.getZ() <= high.getZ() + 7.0f) {
            return true;
        }
    }
    for (const PNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (shownAreaBoxHolds(controller, child, modelPosition, p)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Takes the position in map units, as revealAt does. A model that is not ready counts as holding
// nothing, so the answer can be false until its materials are there.
bool MinimapWork::isInShownArea(const Vector3& position) const {
    for (std::uint32_t n = 0; n < modelCount; ++n) {
        const ModelEntry& entry = models[n];
        if (entry.areaRoot != nullptr && isModelReady(*entry.controller, entry.areaRoot) &&
            shownAreaBoxHolds(*entry.controller, entry.areaRoot, entry.position, position)) {
            return true;
        }
    }
    return false;
}
