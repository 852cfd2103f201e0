// The character viewer mode: the photo mode a scene script starts on the
// current field map. One character stands on the map; the player orbits the
// camera around it, plays its actions, takes photos, looks at the help and
// leaves through the exit question. The viewer the field owns hands its
// start, frame, drawing and finish to this object (installed at start-up).
#pragma once

#include <cstdint>
#include <functional>

#include "game/script/script_thread.h"
#include "game/title/chara_viewer.h"
#include "game/title/viewer/viewer_camera.h"
#include "game/title/viewer/viewer_chara.h"
#include "game/title/viewer/viewer_menu.h"
#include "game/title/viewer/viewer_widgets.h"
#include "game/title/viewer/viewer_state_stack.h"

class FieldMap;

namespace CharaViewer {

class ViewerMode : public Viewer::Impl {
public:
    enum State : std::int32_t {
        kIdle = 0,
        kMain = 1,
        kApplyChange = 2,
        kFadeIn = 3,
        kFadeOut = 4,
        kShowUi = 5,
        kHideUi = 6,
        kPhotoPrepare = 7,
        kPhoto = 8,
        kHelp = 9,
        kVrActionWarning = 17,
        kExitConfirm = 18,
        kLeaving = 19,
        kEnded = 20,
        kStateCount = 21
    };
    // The character shown when none was chosen yet.
    static constexpr std::int16_t kDefaultChara = 29;
    static constexpr float kPhotoIndicatorTime = 4.0f;
    static constexpr std::int32_t kExitHoldFrames = 30;

    explicit ViewerMode(FieldMap* field);
    ~ViewerMode() override;

    void start() override;
    bool finish() override;
    void update(float dt) override;
    void render() override;
    std::int32_t getState() const override { return m_stack.getCurrent(); }
    Progress getProgress() const override;

    // A request the menu makes: 1-6 a change of the character (the change
    // given), 7 the selected action, 8 a map (its row index), 9 the end.
    void applyRequest(std::int32_t code, std::function<void()> change, std::int32_t mapIndex);
    void playSelectedAction(std::int32_t index, bool warns);

    Chara* getChara() const { return m_chara; }
    Menu* getMenu() const { return m_menu; }
    Help* getHelp() const { return m_help; }
    KeyHelp* getKeyHelp() const { return m_keyHelp; }
    SaveIcon* getSaveIcon() const { return m_saveIcon; }
    ViewerCamera& getCamera() { return m_camera; }
    const DataTable::MapParam* getMapRow() const { return m_mapRow; }
    std::int32_t getPendingMap() const { return m_pendingMap; }
    float getPhotoTimer() const { return m_photoTimer; }
    std::int16_t getCharaId() const { return m_charaId; }
    bool isTutorialRunning() const { return m_tutorial.isRunning(); }

private:
    using Stack = ViewerStateStack<ViewerMode>;
    static const Stack::Handler kHandlers[kStateCount];

    const DataTable* table() const;
    bool pressedAction(std::int32_t action) const;
    bool pressedPad(std::uint32_t action) const;
    ViewerCameraInput readCameraInput() const;
    void updateCamera(float dt);
    void setInputEnabled(bool on);
    void startTutorial();
    void mainInput();
    void applyMenuRequest();
    void setKeyHelpVisible(bool on);
    void hideFieldHud();
    void restoreFieldHud();
    void openHelp();
    void destroyWidgets();

    void stateMain(float dt);
    void stateApplyChange(float dt);
    void stateFadeIn(float dt);
    void stateFadeOut(float dt);
    void stateShowUi(float dt);
    void stateHideUi(float dt);
    void statePhotoPrepare(float dt);
    void statePhoto(float dt);
    void stateHelp(float dt);
    void stateVrActionWarning(float dt);
    void stateExitConfirm(float dt);
    void stateLeaving(float dt);

    FieldMap* m_field;
    Chara* m_chara = nullptr;
    Menu* m_menu = nullptr;
    KeyHelp* m_keyHelp = nullptr;
    Help* m_help = nullptr;
    SaveIcon* m_saveIcon = nullptr;
    ViewerCamera m_camera;
    Zizuz::PRendering::PTexture2D* m_image = nullptr;
    std::uint32_t m_imageHandle = 0;
    std::int32_t m_pendingMap = -1;
    const DataTable::MapParam* m_mapRow = nullptr;
    std::int16_t m_charaId = -1;
    float m_photoTimer = 0.0f;
    Stack m_stack{this, kHandlers, kStateCount};
    std::function<void()> m_pendingChange;
    bool m_menuWasOpen = false;
    ScriptScnThread m_tutorial;
    bool m_tutorialWasRunning = false;
    std::int32_t m_exitHold = 0;
    std::int32_t m_warnedAction = -1;
    // What the start took from the field and the finish gives back: the
    // camera control flags it set, the HUD parts and the minimap shown.
    std::uint32_t m_takenCameraFlags = 0;
    std::uint32_t m_hudParts = 0;
    bool m_minimapWasShown = false;
};

// Installs the viewer mode's maker into the field's viewer.
void installCharaViewer();

}  // namespace CharaViewer
