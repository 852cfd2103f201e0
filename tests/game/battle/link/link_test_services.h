// Link services a test sets up by hand: flags, work values, the front line,
// the party and the level thresholds (levels 2-7: 100, 300, 600, 1000,
// 1500, 2500). Installed for the fixture's lifetime.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/battle/link/link_data_services.h"

// Registers itself as the global link services when built and leaves none registered when
// destroyed. It does not put an earlier one back, so only one should live at a time. Tests fill
// the public members directly and the overrides answer from them.
class TestLinkServices : public LinkDataServices {
public:
    TestLinkServices() { setLinkDataServices(this); }
    ~TestLinkServices() override { setLinkDataServices(nullptr); }

    bool checkFlag(std::uint32_t flag) const override { return flags.count(flag) != 0; }
    // The index is unsigned, so one comparison guards both ends; index 200 and above read as 0.
    std::int32_t getWork(std::uint32_t index) const override { return index < 200 ? work[index] : 0; }
    // Levels 0 and 1 need nothing, and a level above 7 reads as 7: level 9 gives 2500.
    std::int32_t getLinkLevelExp(std::uint8_t level) const override {
        static constexpr std::int32_t kTotals[8] = {0, 0, 100, 300, 600, 1000, 1500, 2500};
        return kTotals[level > 7 ? 7 : level];
    }
    bool isFrontMember(std::uint16_t id, bool editing) const override {
        return (editing ? editFront : front).count(id) != 0;
    }
    // Front members count as party members without being listed in party. That set is the same
    // whether or not the party is being edited; only the front line differs.
    bool isPartyMember(std::uint16_t id, bool editing) const override {
        return isFrontMember(id, editing) || party.count(id) != 0;
    }
    bool isTeamMode() const override { return false; }
    // Each index below 64 is its own character id; from 64 on the answer is 0xFFFF.
    std::uint16_t getLinkIndexCharacter(std::uint32_t index) const override {
        return index < 64 ? static_cast<std::uint16_t>(index) : 0xFFFF;
    }
    void reportHighestLinkLevel() override { ++reports; }
    bool isVardanBattle() const override { return vardan; }
    // Hands out the object's own three bytes, so whatever is written through the pointer can be
    // read back in modeBytes.
    std::uint8_t* getModeBravePoints() override { return modeBytes; }

    std::set<std::uint32_t> flags;
    std::int32_t work[200] = {};
    std::set<std::uint16_t> front;
    std::set<std::uint16_t> editFront;
    std::set<std::uint16_t> party;
    std::uint32_t reports = 0;
    bool vardan = false;
    std::uint8_t modeBytes[3] = {};
};

// The same with the sounds played kept and confirm pressed by the test
// (read once).
class ConfirmLinkServices : public TestLinkServices {
public:
    void playSe(std::uint16_t id) override { sounds.push_back(id); }
    // Reading the press uses it up: a second call gets false until the test sets confirm again.
    bool isConfirmPressed() override {
        const bool pressed = confirm;
        confirm = false;
        return pressed;
    }
    // Empties the record as it returns it, so each call gives only the sounds played since the
    // last one.
    std::vector<int> takeSounds() {
        std::vector<int> out(sounds.begin(), sounds.end());
        sounds.clear();
        return out;
    }

    std::vector<std::uint16_t> sounds;
    bool confirm = false;
};

// Keeps every log line while installed.
class LinkLogLines : public Zizuz::PTTYCallback {
public:
    // lines is declared before m_previous, so the string already exists when this constructor
    // installs the callback. The destructor puts the previous callback back, which means nested
    // instances have to end in reverse order.
    LinkLogLines() : m_previous(Zizuz::setTTYCallback(this)) {}
    ~LinkLogLines() override { Zizuz::setTTYCallback(m_previous); }
    void output(std::uint32_t, const char* text) override { lines += text; }
    bool isLevelEnabled(std::uint32_t) override { return true; }
    bool holds(const char* text) const { return lines.find(text) != std::string::npos; }

    std::string lines;

private:
    Zizuz::PTTYCallback* m_previous;
};
