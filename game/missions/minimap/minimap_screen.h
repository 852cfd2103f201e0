// The minimap as the player sees it: the map models rendered into the
// minimap target (the corner window) or the full-map target with the icons
// over them, the window item with its dial, and the full map's overlay with
// its header, legend, to-do rows, place labels and compass. Made for every
// minimap work object by the maker the start-up installs.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/scene/camera_perspective.h"
#include "game/draw/instance_draw_mesh_mgr.h"
#include "game/missions/minimap_view.h"

class CharWork;
class FDaeController;
class FieldMap;
class Infinity;
class KX3App;
class KX3CameraMngr;
class UIMinimap;

namespace Zizuz {
namespace PRendering {
class PRenderTarget;
class PTexture2D;
}  // namespace PRendering
namespace PScene {
class PNode;
}
}  // namespace Zizuz

class MinimapScreen : public MinimapView {
public:
    using Matrix4 = Zizuz::Math::Matrix4;
    using Vector3 = Zizuz::Math::Vector3;
    using PNode = Zizuz::PScene::PNode;
    using PRenderTarget = Zizuz::PRendering::PRenderTarget;
    using PTexture2D = Zizuz::PRendering::PTexture2D;

    static constexpr std::uint32_t kFullMapWidth = 1920;
    static constexpr std::uint32_t kFullMapHeight = 1080;
    // The radar: a party member with this item equipped sees boxes and
    // monsters everywhere.
    static constexpr std::uint16_t kRadarItem = 350;
    // Characters whose highest opacity is remembered at once.
    static constexpr std::uint32_t kSeenMonsterCount = 128;
    // The legend's rows: the iconKinds bit, the text and the icon.
    struct LegendRow {
        std::int32_t bit;
        std::int32_t text;
        std::uint32_t icon;
    };
    static constexpr std::uint32_t kLegendRowCount = 31;
    static const LegendRow kLegendRows[kLegendRowCount];

    explicit MinimapScreen(MinimapWork& work);
    ~MinimapScreen() override;

    void update(float dt) override;
    void renderTargets() override;
    void drawFullMapOverlay() override;
    void drawItem() override;
    // The remembered monsters: a character made later at a freed one's
    // address starts unseen, and the next map has room for 128 of its own.
    void forgetCharacters() override;

    // ---- The render passes ----
    int renderMinimapTarget();
    int renderFullMapTarget();
    // The minimap scene through the borrowed field camera (restored after).
    int renderView();
    void drawModels();
    void drawModelNode(FDaeController& controller, PNode* node);

    // ---- Icons ----
    void drawIcons(bool second);
    // The matrix's translation is the icon's world position; it becomes the
    // position in the minimap scene.
    void drawIcon(std::uint32_t icon, Matrix4& matrix, float alpha, float minAlpha, std::uint32_t order);
    void drawQueuedIcons();

    // ---- The full map ----
    void drawFullMapLabels();

    // ---- Rules the passes share ----
    // Brightness of an icon or label h units above or below the player.
    static float heightBrightness(float h);
    // The height fade (no lower clamp) between heightLow and heightHigh.
    static float heightFade(float h, float heightLow, float heightHigh);
    // Both of count heights (h and the results padded to a multiple of
    // four).
    static void shadeByHeight(const float* h, float* brightness, float* fade, std::uint32_t count, float heightLow,
                              float heightHigh);
    // A monster's distance fade at squared distance d2 for the map scale.
    static float monsterFade(float d2, float scale);
    // Icon 394 in place of 399: a mission or quest report waits.
    static bool hasReportWaiting(const KX3App& app);
    // The labels' screen box.
    static bool isLabelOnScreen(float x, float y) { return x >= -32.0f && x <= 1952.0f && y >= -32.0f && y <= 1112.0f; }
    // The dial's turn: pi, plus the map heading against the camera's yaw
    // unless the orientation setting keeps the map still.
    float dialAngle() const;
    // The current place's row has its frame flag set.
    bool isPlaceFlagged() const;

    UIMinimap* getItem() const { return m_item; }
    // The camera the window item is drawn with: a field of view of 1
    // degree at the distance where a height of 2 (the sprite camera's
    // screen) fills the view.
    const Zizuz::PCameraPerspective& getItemCamera() const { return m_itemCamera; }
    PRenderTarget* getMinimapTarget() const;
    PRenderTarget* getMinimapDepthTarget() const;
    PRenderTarget* getFullMapTarget() const { return m_fullMapColour; }
    // The remembered highest opacity of a monster (0 when never seen).
    float getSeenAlpha(const CharWork* character) const;
    const Vector3& getViewEye() const { return m_eye; }

private:
    struct SeenMonster {
        const CharWork* character = nullptr;
        float alpha = 0.0f;
        // The turn its icon was last drawn with, and that turn's sine and
        // cosine: most monsters keep their heading from frame to frame.
        float turn = 0.0f;
        float turnSine = 0.0f;
        float turnCosine = 1.0f;
    };
    // What stays the same through one icon pass, taken at its start (or by
    // a drawIcon outside a pass): the application, the Infinity map when on
    // one, the batcher's state, the quad, scenario work 10, the icon cells
    // asked for so far, and the instance record each icon fills (its quad
    // and zero specular set once).
    struct IconCell {
        std::uint32_t icon = 0;
        // The iconKinds bit the icon sets once drawn (-1: none).
        std::int32_t kindBit = -1;
        PTexture2D* sheet = nullptr;
        float rect[4] = {};
    };
    static constexpr std::uint32_t kIconCellCache = 8;
    struct IconPass {
        KX3App* app = nullptr;
        const Infinity* infinity = nullptr;
        bool instancing = false;
        bool dimmedNavigation = false;
        Zizuz::PRendering::PMeshInstance* quad = nullptr;
        IconCell cells[kIconCellCache];
        InstanceDrawRecord record{};
    };
    void beginIconPass();
    const IconCell& iconCell(std::uint32_t icon);
    // The sheet and rectangle of an icon not in the cache yet.
    const IconCell& fillIconCell(IconCell& cell, std::uint32_t icon);
    // Not drawn at all: outside the shown areas in area-only mode, or on an
    // unexplored Infinity cell.
    bool isIconShown(std::uint32_t icon, const Vector3& world) const;
    // drawIcon past its tests, with the icon's height shading.
    void placeIcon(std::uint32_t icon, Matrix4& matrix, float brightness, float fade, float alpha, float minAlpha,
                   std::uint32_t order);
    FieldMap* field() const;
    KX3CameraMngr* camera() const;
    bool makeFullMapTarget();
    int renderInto(PRenderTarget* colour, PRenderTarget* depth, const float clearColour[4]);
    void drawPlate(float alpha);
    void addCharacterIcons(std::uint32_t& counter);
    void addObjectIcons();
    void addMarkerIcons();
    void addPlayerIcon();
    // The monster's entry (made when new; null once 128 are kept).
    SeenMonster* seenMonster(const CharWork* character);
    void flushIcons();
    bool isInstancing() const;

    UIMinimap* m_item = nullptr;
    Zizuz::PCameraPerspective m_itemCamera;
    PRenderTarget* m_fullMapColour = nullptr;
    PRenderTarget* m_fullMapDepth = nullptr;
    bool m_fullMapTargetFailed = false;
    // The pass's base matrices, the view's back axis and eye point, the
    // radar and the player's ground offset.
    Matrix4 m_flat = Matrix4::identity();
    Matrix4 m_facing = Matrix4::identity();
    Vector3 m_back = Vector3(0.0f, 0.0f, 1.0f);
    Vector3 m_eye = Vector3::zero();
    bool m_radar = false;
    float m_ground = 0.0f;
    float m_playerHeight = 0.0f;
    SeenMonster m_seen[kSeenMonsterCount];
    std::uint32_t m_seenCount = 0;
    // Where the pass expects the next monster's entry: the character list
    // is walked in the same order every frame.
    std::uint32_t m_seenCursor = 0;
    IconPass m_pass;
    bool m_inIconPass = false;
};

void installMinimapScreen();
