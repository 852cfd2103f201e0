// What the panel tests share: the widget test's application with the
// panel sheets ("I_WINDOW4", "I_WINDOW5", "I_WINDOW7", 2048 x 1024) in its
// system image table, a text table and the sound-effect table written by
// tools/tbl under a scratch game root, and the real sound layer in lock
// step whose queued plays the tests read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/sound/sound.h"
#include "game/app/kx3_app.h"
#include "game/draw/draw_object.h"

class FAssetLoader;
#include "tests/game/ui/ui_test_support.h"
#include "tests/test_folder.h"
#include "tools/tbl/tbl_writer.h"

namespace PanelTest {

class PanelTest : public UITest::WidgetTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The texts the panels read, by id; the defaults when not overridden.
    virtual std::vector<std::pair<int, std::string>> texts() const;
    // The sound effects the table holds, by id; the system sounds when not
    // overridden.
    virtual std::vector<std::int64_t> soundIds() const;

    Zizuz::PRendering::PTexture2D* window4() const { return m_window4.get(); }
    Zizuz::PRendering::PTexture2D* window5() const { return m_window5.get(); }
    Zizuz::PRendering::PTexture2D* window7() const { return m_window7.get(); }
    // The system sounds queued since the last call, by id.
    std::vector<int> takeSounds();
    // A fresh press of a logical pad action for the calls in between, and
    // a held one (past its first frame).
    void press(std::uint32_t action) { m_app->setActionHoldFrames(action, 1); }
    void hold(std::uint32_t action) { m_app->setActionHoldFrames(action, 30); }
    void release(std::uint32_t action) { m_app->setActionHoldFrames(action, 0); }
    // One 60th of a second of a screen as the field steps it: the window
    // lists, the fades, the screen's update and render; the action pressed
    // for that frame when given.
    static constexpr std::uint32_t kNoAction = 99;
    template <class Screen>
    void screenFrame(Screen& screen, std::uint32_t action = kNoAction) {
        constexpr float kFrame = 1.0f / 60.0f;
        if (action != kNoAction) {
            press(action);
        }
        for (DrawObject* list : m_app->windowLists) {
            updateDrawList(list, kFrame);
        }
        m_app->updateScreenFades(kFrame, kFrame);
        screen.update(kFrame);
        screen.render();
        if (action != kNoAction) {
            release(action);
        }
    }
    // The recorded calls of a kind since the recorder was last cleared.
    std::vector<UIDraw::Call> calls(UIDraw::Call::Kind kind) const { return m_recorder.ofKind(kind); }
    // Writes a table's rows under the scratch root ("data/text/dat/<name>.tbl").
    void writeTable(const std::string& name, const std::vector<TblTool::Row>& rows);
    // An asset loader over the scratch root for the application and the
    // widgets (released with the fixture), and a package of one asset
    // under "data/asset/D3D11".
    void startAssets();
    void writePackage(const std::string& asset, const std::string& fileName, const char* type,
                      const std::vector<std::uint8_t>& cluster);
    // An item table of the ids (stacks of 99 999), installed in the
    // application.
    void installItems(const std::vector<std::int64_t>& ids);

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    FSound m_sound;
    FAssetLoader* m_loader = nullptr;

private:
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_window4;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_window5;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_window7;
};

}  // namespace PanelTest
