// The character viewer's small widgets: the help picture with the button
// icons of the current input device drawn onto it, the one-line key guide,
// and the indicator that turns for four seconds after a photo.
#pragma once

#include <cstdint>

#include "game/title/viewer/viewer_state_stack.h"
#include "game/ui/ui_item.h"

class UIItem_Line;
class UIItem_Sprite;
class UIItem_Text;

namespace CharaViewer {

class Menu;

// Draws the item on the viewer's plane: its world matrix the plane moved to
// its world position, for the one draw. A sprite keeps its own place in its
// quad and takes the plane as it is.
void renderOnPlane(UIItem* item, const float plane[16]);
void renderOnPlane(UIItem_Sprite* sprite, const float plane[16]);

class Help : public UIItem {
public:
    enum State : std::int32_t { kIdle, kOpen, kShown, kClose, kStateCount };
    static constexpr const char* kPicture = "I_CHARAVIEWER_HELP";
    static constexpr const char* kAlternatePicture = "I_CHARAVIEWER_HELP_X";

    Help();
    ~Help() override;
    void build();
    void layout(bool vr);
    // The viewer's help input: shown from the first frame of Open.
    void open(Menu* menu);
    bool update(float dt) override;
    void render() override;
    // The picture, and the button icons over it while the help is up.
    void render3D(const float plane[16]);
    std::int32_t getState() const { return m_stack.getCurrent(); }
    const char* getPictureName() const { return m_pictureName; }
    bool isActive() const { return m_active; }

private:
    using Stack = ViewerStateStack<Help>;
    static const Stack::Handler kHandlers[kStateCount];
    void stateIdle(float dt);
    void stateOpen(float dt);
    void stateShown(float dt);
    void stateClose(float dt);

    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    std::uint32_t m_handle = 0;
    UIItem_Sprite* m_picture = nullptr;
    Stack m_stack{this, kHandlers, kStateCount};
    Menu* m_menu = nullptr;
    bool m_active = false;
    bool m_menuWasOpen = false;
    bool m_vrLayout = false;
    const char* m_pictureName = kPicture;
};

class KeyHelp : public UIItem {
public:
    ~KeyHelp() override;
    void build();
    void layout(bool vr);
    bool update(float dt) override;
    void render() override;
    // Both bars and the text while the guide is visible.
    void render3D(const float plane[16]);
    void setVisible(bool on) { m_visible = on; }
    bool isVisible() const { return m_visible; }
    float getTextSize() const { return m_vrLayout ? 48.0f : 32.0f; }
    // The flat screen's bar and the VR bar behind the text.
    UIItem_Line* getBar(bool vr) const { return vr ? m_vrBar : m_bar; }

private:
    UIItem_Text* m_text = nullptr;
    UIItem_Line* m_bar = nullptr;
    UIItem_Line* m_vrBar = nullptr;
    bool m_visible = false;
    bool m_vrLayout = false;
};

class SaveIcon : public UIItem {
public:
    static constexpr float kStripCycle = 0.7f;
    static constexpr float kStripFrame = 0.175f;

    ~SaveIcon() override;
    void build();
    bool update(float dt) override;
    void render() override;
    // The mark the viewer keeps of whether the indicator should show.
    bool m_visibleMark = false;
    std::int32_t getStripFrame() const;
    float getRingAngle() const { return m_ringAngle; }

private:
    UIItem_Sprite* m_strip = nullptr;
    UIItem_Sprite* m_ring = nullptr;
    float m_ringAngle = 0.0f;
    float m_stripTime = 0.0f;
};

}  // namespace CharaViewer
