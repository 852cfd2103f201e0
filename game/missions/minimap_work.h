// The field's minimap: its simplified models (one "_MI" model per map
// object that carries one, areas below each model's "minimap_" node), the
// two views (the corner window and the full map with its controls), the
// trail of footsteps, the areas the player has walked into with their
// records per place group (kept in the save), and the queue of icons drawn
// over the map. Boxes, the pan target and trail points are in world units;
// the minimap scene is the world scaled by `scale`.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/cluster.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

class FDaeController;
class MinimapView;
namespace Zizuz::PScene {
class PNode;
}
namespace Zizuz::PRendering {
class PMeshInstance;
}

// The areas of one place group that have been revealed (212 bytes, as the
// save keeps them).
struct RevealRecord {
    static constexpr std::uint32_t kAreaCount = 200;
    // Place id / 10 x 10; 0: a free record.
    std::uint32_t placeGroup = 0;
    std::uint8_t shown[kAreaCount] = {};
    std::uint8_t reserved[8] = {};
};
static_assert(sizeof(RevealRecord) == 212);

class MinimapWork : public Zizuz::PMemoryBase {
public:
    using PNode = Zizuz::PScene::PNode;
    using Vector3 = Zizuz::Math::Vector3;

    // ---- What the save keeps ----
    static constexpr std::uint32_t kSmallRecords = 64;
    static constexpr std::uint32_t kSmallRecordSize = 48;
    static constexpr std::uint32_t kLargeRecords = 1000;
    static constexpr std::uint32_t kLargeRecordSize = sizeof(RevealRecord);
    std::uint8_t m_small[kSmallRecords][kSmallRecordSize] = {};
    std::int32_t m_values[3] = {};
    RevealRecord revealRecords[kLargeRecords];
    std::int32_t m_value = 0;

    // ---- Capacities and view constants ----
    static constexpr std::uint32_t kModelCount = 225;
    static constexpr std::uint32_t kAreaCount = 200;
    static constexpr std::uint32_t kNoArea = 200;
    static constexpr std::uint32_t kTrailCount = 63;
    static constexpr std::uint32_t kQueueCount = 128;
    static constexpr float kNoTrail = 9999.0f;
    static constexpr std::uint32_t kLocked = 1;
    // viewMode
    static constexpr std::int32_t kNoView = 0;
    static constexpr std::int32_t kMinimapView = 1;
    static constexpr std::int32_t kFullMapView = 2;

    struct ModelEntry {
        PNode* areaRoot = nullptr;
        FDaeController* controller = nullptr;  // owned
        Vector3 position = Vector3::zero();
        Vector3 rotation = Vector3::zero();  // radians
    };
    struct AreaEntry {
        PNode* node = nullptr;
        std::uint32_t flags = 0;
    };
    struct TrailPoint {
        Vector3 position = Vector3::zero();
        float life = 0.0f;
    };
    // The matrix first: no padding before it, 80 bytes an entry.
    struct QueuedIcon {
        Zizuz::Math::Matrix4 matrix = Zizuz::Math::Matrix4::identity();
        std::uint32_t icon = 0;
        float alpha = 0.0f;
        float distanceSq = 0.0f;
        float minAlpha = 0.0f;
    };

    MinimapWork();
    ~MinimapWork();
    MinimapWork(const MinimapWork&) = delete;
    MinimapWork& operator=(const MinimapWork&) = delete;

    void initLayout();
    void resetTrail();
    // Every model and area forgotten (the models' controllers stay owned by
    // the caller of releaseMap).
    void clearAreas();
    // After a map load: the area roots of the models added since and their
    // areas; hidden, bounds taken, the view's pitch reset.
    void setupForMap(float mapScale);
    // One map object's minimap model: placed at scale x position with the
    // object's rotation; false when 225 are loaded (the controller is not
    // taken then).
    bool addModel(FDaeController* controller, const Vector3& position, const Vector3& rotation);
    void setScale(float mapScale);
    void computeBounds();
    bool getNodeBox(const FDaeController& controller, const PNode& node, Vector3& min, Vector3& max) const;
    // The clipping box's transform: every node with a corner outside its
    // unit cube is excluded from drawing and from the search.
    void setClipBox(const Zizuz::Math::Matrix4& box);
    bool isExcluded(const PNode* node) const;
    void releaseMap();
    // The view forgets the characters it remembers (a new game's; the map's
    // release does it too).
    void forgetCharacters();

    // ---- Views ----
    void show();
    void hide();
    // Mode 2 opens the full map, mode 1 closes it; nothing for the current
    // mode or a model without areas.
    void changeMode(std::int32_t mode, std::uint32_t model);
    void update(float dt);
    void updateTrail();

    // ---- Areas and their reveal ----
    // The node's two trailing digits, or kNoArea.
    static std::uint32_t areaIndexOf(const PNode* node);
    void collectAreas(FDaeController& controller, PNode* root);
    static bool isModelReady(const FDaeController& controller, const PNode* root);
    RevealRecord* getRevealRecord(std::int32_t placeId);
    void clearRevealRecord(std::int32_t placeId);
    void setSubtreeShown(FDaeController& controller, PNode* node, bool shown);
    void setAreaShown(FDaeController& controller, PNode* node, bool shown);
    PNode* findAreaAt(const Vector3& position, const Vector3& modelPosition, const FDaeController& controller,
                      PNode* node, bool force) const;
    // The player's position raised by 0.05: true when an area was revealed.
    bool revealAt(const Vector3& position);
    void restoreReveals();
    void showAreaByName(const char* name, bool shown);
    void setAreaFlagsByName(const char* name, std::uint32_t bits);
    void clearAreaFlagsByName(const char* name, std::uint32_t bits);
    bool isInShownArea(const Vector3& position) const;
    AreaEntry* findArea(const char* name);

    // ---- Icons ----
    // The icon's rank in the drawing order (0 for icons not in the list).
    static std::int32_t minimapIconPriority(std::uint32_t icon);
    // Bit of iconKinds an icon sets once drawn (-1: none).
    static std::int32_t iconKindBit(std::uint32_t icon);
    // Queued while 128 are not taken; distanceSq from the eye point of the
    // minimap view (minimap-scene units).
    void queueIcon(std::uint32_t icon, const Zizuz::Math::Matrix4& matrix, float alpha, float minAlpha,
                   const Vector3& eye);
    // Ascending priority, then far to near, entries of equal keys in the
    // order the exchange sort leaves them.
    void sortQueuedIcons();
    // The exchange sort itself, entry by entry.
    void sortQueuedIconsByExchange();

    // ---- Drawing (through the view the maker made) ----
    // The field's UI phase: the minimap target (viewMode 1) or the full-map
    // target (viewMode 2) rendered while the minimap is shown.
    void renderTargets();
    void drawFullMapOverlay();
    void drawItem();
    MinimapView* getView() const { return view; }

    // ---- State ----
    float screenPos[2] = {1700.0f, 184.0f};
    LerpedValue<float> fade;
    LerpedValue<float> fullMapFade;
    LerpedValue<float> fullMapSlide;
    std::uint32_t fullMapState = 0;
    Zizuz::PArray<PNode*> excludedNodes;
    Vector3 boundsMin = Vector3::zero();
    Vector3 boundsMax = Vector3::zero();
    Vector3 panTarget = Vector3::zero();
    float scale = 1.0f;
    float floorOffset = 0.0f;
    float zoomDefault = 1.3f;
    float pitch = 45.0f;
    float yaw = 0.0f;
    float zoom = 1.3f;
    float heightLow = 0.0f;
    float heightHigh = 0.0f;
    std::int16_t shownState = 0;
    std::int32_t viewMode = kNoView;
    ModelEntry models[kModelCount];
    std::uint32_t modelCount = 0;
    bool areaOnly = false;
    Vector3 lastTrailPos = Vector3(kNoTrail, kNoTrail, kNoTrail);
    TrailPoint trail[kTrailCount];
    std::uint32_t iconKinds = 0;
    QueuedIcon queuedIcons[kQueueCount];
    std::uint32_t queuedCount = 0;
    AreaEntry areas[kAreaCount];
    std::uint32_t areaCount = 0;
    // Owns the instantiated models; emptied when the map is left.
    Zizuz::PCluster cluster;
    // Owned: the window item, the targets and the drawing.
    MinimapView* view = nullptr;

private:
    // The area trees in the search's order (depth first, parent before its
    // children), taken when the areas are collected: each node with its
    // mesh instance (null without one) and the end of its subtree, so the
    // reveal search runs down one list instead of walking the tree and
    // looking up every node's instance.
    struct SearchNode {
        PNode* node = nullptr;
        Zizuz::PRendering::PMeshInstance* instance = nullptr;
        std::uint32_t end = 0;
    };
    // One model's part of the list and what it was taken from: a model whose
    // root, controller or instance list differs is searched by the tree.
    struct SearchModel {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        const PNode* root = nullptr;
        const FDaeController* controller = nullptr;
        std::uint32_t instanceCount = 0;
        const Zizuz::PRendering::PMeshInstance* firstInstance = nullptr;
    };
    void buildSearch();
    void releaseSearch();
    bool addSearchNodes(const FDaeController& controller, PNode* node);
    bool isSearchCurrent(std::uint32_t model) const;
    // findAreaAt over the model's list.
    PNode* searchArea(const Vector3& position, std::uint32_t model, bool force) const;
    PNode* findModelAreaAt(const Vector3& position, std::uint32_t model, bool force) const;
    // A node whose box holds the point: not shown (unless forced) and not
    // locked.
    bool isAreaCandidate(const FDaeController& controller, const PNode* node, bool force) const;
    Zizuz::PArray<SearchNode> m_searchNodes;
    SearchModel m_searchModels[kModelCount];
    std::uint32_t m_searchModelCount = 0;

    void placeModels();
    void foldBounds(const FDaeController& controller, const PNode* node);
    void excludeOutside(const FDaeController& controller, PNode* node, const Zizuz::Math::Matrix4& box);
    void restoreNode(FDaeController& controller, PNode* node, const RevealRecord& record);
    // The members of one class of equal draw-order keys (in queue order)
    // put in the order the exchange sort leaves them; `before` marks the
    // queue places of the entries of smaller keys.
    static void placeTies(std::uint64_t* members, std::uint32_t memberCount, const std::uint64_t* before,
                          std::uint32_t count);
    // The draw order of the last sort by keys: the queue place each sorted
    // place took its entry from, and whether each sorted place's key equals
    // the next one's.
    std::uint8_t m_keptOrder[kQueueCount] = {};
    std::uint64_t m_keptTies[kQueueCount / 64] = {};
    std::uint32_t m_keptOrderCount = 0;
    // True when the queue's keys (in queue order) still compare as they did
    // in the kept order, which is then theirs.
    bool keepsOrder(const std::uint64_t* keys, std::uint32_t count) const;
    // Sorts the keys into the draw order and keeps it.
    void orderKeys(std::uint64_t* keys, std::uint32_t count);
    void openFullMap();
    void closeFullMap();
    void updateFullMapControls(float dt);
};
