// A field scene with no map behind it: no characters, no texts, no log.
// Tests set it as the application's current scene where a piece of the
// game asks the field map for its battle, its item to show or its menus.
#pragma once

#include <cstdint>

#include "game/app/field_scene.h"

class BareFieldScene : public FieldScene {
public:
    explicit BareFieldScene(KX3App* owner) : FieldScene(0, owner) {}
    void updateUiScripts(float) override {}
    std::uint32_t getCharacterCount() const override { return 0; }
    bool getCharacterState(std::uint32_t, FieldCharacterState&) const override { return false; }
    bool findCharacterState(std::uint16_t, FieldCharacterState&) const override { return false; }
    bool placeCharacter(std::uint16_t, const float*, const float*) override { return false; }
    void releaseCharacter(std::uint16_t) override {}
    void refreshPartyObjects() override {}
    void storePlayerPosition() override {}
    void writeSavedCharacter(std::uint32_t, std::uint8_t*) const override {}
    void restoreSavedCharacters(const std::uint8_t*) override {}
    std::int32_t getSceneScriptVar(std::uint32_t) const override { return 0; }
    void setSceneScriptVar(std::uint32_t, std::int32_t) override {}
    MsgLog* getMessageLog() const override { return nullptr; }
    void checkFlagAchievement() override {}
    const char* findQuestListText(std::uint16_t) const override { return nullptr; }
    const char* getTodoNaviText(std::uint32_t) const override { return nullptr; }
};
