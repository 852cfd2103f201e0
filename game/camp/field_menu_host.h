// What the field HUD's quick menu and the party-switch object ask of the
// field they sit on: its inputs, flags and sounds, and the screens and
// rides they start. The field map answers them; the camp menus sit below
// the application and cannot reach it themselves.
#pragma once

#include <cstdint>

class FieldMenuHost {
public:
    virtual ~FieldMenuHost() = default;
    virtual bool checkFlag(std::uint32_t flag) const = 0;
    // The application's field-state flag word.
    virtual std::uint32_t getStateFlags() const = 0;
    virtual bool isPadHeld(std::uint32_t action) const = 0;
    virtual bool isPadReleased(std::uint32_t action) const = 0;
    virtual void playSe(std::uint16_t id) = 0;
    // Starts a function of the system script on the field's event thread.
    virtual bool startEventHook(const char* name) = 0;

    virtual bool isEventScriptRunning() const = 0;
    // The controlled character's action state (-1 without one).
    virtual std::int32_t getControlledActionState() const = 0;
    // The player could get on a ride where it stands, and is not riding.
    virtual bool mayMount() const = 0;
    virtual bool isRiding() const = 0;
    // The mission set offers trials, and the trial list may open now.
    virtual bool offersTrials() const = 0;
    virtual bool canOpenTrialList() const = 0;

    // What a menu opened over the field saves, changes and gives back.
    virtual std::int32_t getModeWord() const = 0;
    virtual void setModeWord(std::int32_t value) = 0;
    virtual void setStateFlags(std::uint32_t flags) = 0;
    virtual void setNowLoadingMode(std::int32_t mode) = 0;
    virtual void stopPartyChatter() = 0;
    virtual bool isFieldPaused() const = 0;
    virtual void pauseField() = 0;
    virtual void resumeField() = 0;
    // The HUD's prompts and the field's character popups closed at once.
    virtual void closeFieldPrompts() = 0;
    // 0 while a field menu is open, 1 otherwise; the HUD reads it.
    virtual void setNoMenuOpen(bool value) = 0;
    // Every pressed or repeating input counts as held from now on.
    virtual void latchInput() = 0;

    virtual bool openCampMenu(std::int32_t page, std::int32_t option) = 0;
    virtual bool openTrialList() = 0;
    // Chooses the horse or the bike and starts getting on it; false when
    // that ride is not on the field.
    virtual bool mount(bool bike) = 0;
};
