/*
 * Adapts the script-side victory talk interface to a BtlWinLink, forwarding each call and
 * converting the characters on the way. Startup only registers a maker function; the object and
 * its table come into being when that maker is called.
 */
#include "game/battle/win_link/victory_talk.h"

#include "game/app/victory_talk_base.h"
#include "game/battle/win_link/btl_win_link.h"
#include "game/field/char_work.h"

namespace {

// The scripts' view of the victory talk over the one BtlWinLink.
class VictoryTalk : public VictoryTalkBase {
public:
    void selectPair(ScriptCharacter* first, ScriptCharacter* second) override {
        // A character that is not a CharWork turns into null here, which leaves the current pair
        // unchanged.
        m_link.selectPair(dynamic_cast<CharWork*>(first), dynamic_cast<CharWork*>(second));
    }
    void setScriptValues(ScriptThread* caller, std::int32_t variant) override {
        m_link.setScriptValues(caller, variant);
    }
    void placeAtStage(ScriptThread* caller, std::int32_t variant) override { m_link.placeAtStage(caller, variant); }
    void playPairTalk(std::int32_t index) override { m_link.playPairTalk(index); }
    bool isTalking(std::int32_t index) const override { return m_link.isTalking(index); }
    void playGenericTalk(ScriptThread* caller, std::uint32_t returnOffset, std::int32_t index, std::int32_t letterCode,
                         std::int32_t voice) override {
        m_link.playGenericTalk(caller, returnOffset, index, letterCode, voice);
    }

private:
    // Held by value, so constructing the adapter also reads the talk table.
    BtlWinLink m_link;
};

VictoryTalkBase* makeVictoryTalk() { return new VictoryTalk(); }

}  // namespace

void installVictoryTalk() { setVictoryTalkMaker(&makeVictoryTalk); }
