// The minimap's window item: the map image on a disc inside a circular
// frame whose dial and marks turn with the view, the back plate, the
// button plate with the map button's icon and the mode label. Sizes are in
// pixels of the 1080-line virtual screen, about the window's centre, y up.
#pragma once

#include <cstdint>

#include "game/draw/fmesh.h"
#include "game/ui/ui_item.h"

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIMinimap : public UIItem {
public:
    static constexpr std::uint32_t kMeshCount = 11;
    enum Mesh : std::uint32_t {
        kMapImage,
        kDial,
        kNorthMark,
        kNorthMarkFlagged,
        kOuterRing,
        kSecondMark,
        kSecondMarkFlagged,
        kBackPlate,
        kButtonPlate,
        kModeLabel,
        kButtonIcon,
    };
    // The disc's radius and rim points.
    static constexpr float kDiscRadius = 118.4f;
    static constexpr std::uint32_t kDiscRimPoints = 33;
    // The map button (game input action 14).
    static constexpr std::int32_t kMapAction = 14;
    // Pixels of the virtual screen in a sprite-camera unit.
    static constexpr float kPixelsPerUnit = 540.0f;

    UIMinimap() = default;
    // The meshes from the last to the first, then the item.
    ~UIMinimap() override;

    // A 3D holder when the item has none, flag bit 22, the eleven meshes;
    // false when a mesh cannot be made.
    bool build();
    void render() override;

    // What the frame draws with, set by the minimap before rendering: the
    // dial's turn (radians), the flagged place and the map image.
    void setFrame(float dialAngle, bool flaggedPlace, Zizuz::PRendering::PTexture2D* mapImage) {
        m_dialAngle = dialAngle;
        m_flaggedPlace = flaggedPlace;
        m_mapImage = mapImage;
    }
    // Bit 0 hides the button plate and icon.
    std::uint32_t hintOff = 0;
    FMesh meshes[kMeshCount];
    float getDialAngle() const { return m_dialAngle; }

private:
    void drawMesh(std::uint32_t mesh, const float* matrix, Zizuz::PRendering::PTexture2D* texture,
                  const float* colour, const float* addColour);

    float m_dialAngle = 0.0f;
    bool m_flaggedPlace = false;
    Zizuz::PRendering::PTexture2D* m_mapImage = nullptr;
};
