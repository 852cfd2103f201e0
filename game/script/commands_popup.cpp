// Scene commands on the field's six speech bubbles: a character says a text
// in the bubble bound to it (a chain of its lines shares one bubble sized
// for the longest), and bubbles are closed or waited for.
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/missions/msg_log.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/popup_chain.h"
#include "game/script/script_world.h"

using Zizuz::Math::kRadiansToDegrees;

namespace ScriptCommands {

namespace {

constexpr std::uint32_t kChainMode = Window::kPopup;
constexpr std::uint32_t kChainEnd = Window::kClearedByOpen;
constexpr std::uint32_t kScriptedClose = Window::kReleaseWhenClosed;
constexpr std::uint32_t kSizesToText = Window::kFixedTextSize;
constexpr std::uint32_t kFollows = Window::kFollowSpeaker;

// The bubble bound to the character: showing its text, opening or closing
// (a closing one is taken again by the next line of a chain).
PopupMsgWindow* boundBubble(ScriptFieldMap& field, CharWork* speaker) {
    for (std::uint32_t n = 0; n < kPopupCount && speaker != nullptr; ++n) {
        PopupMsgWindow* bubble = field.getPopupWindowAt(n);
        if (bubble != nullptr && bubble->speaker == speaker && bubble->isShown()) {
            return bubble;
        }
    }
    return nullptr;
}

PopupMsgWindow* freeBubble(ScriptFieldMap& field) {
    for (std::uint32_t n = 0; n < kPopupCount; ++n) {
        PopupMsgWindow* bubble = field.getPopupWindowAt(n);
        if (bubble != nullptr && !bubble->isShown()) {
            return bubble;
        }
    }
    return nullptr;
}

// The size of a text laid out in the bubble, its margins taken off; the
// bubble's own text, page and size are left as they were.
void measureInBubble(void* user, const char* text, float* width, float* height) {
    auto* bubble = static_cast<PopupMsgWindow*>(user);
    const char* shown = bubble->textRef;
    const std::int64_t pageStart = bubble->pageStart;
    const float size[2] = {bubble->m_width, bubble->m_height};
    bubble->textRef = text;
    bubble->pageStart = 0;
    bubble->layoutText();
    *width = bubble->m_width - bubble->marginLeft - bubble->marginRight;
    *height = bubble->m_height - bubble->marginTop - bubble->marginBottom;
    bubble->textRef = shown;
    bubble->pageStart = pageStart;
    bubble->m_width = size[0];
    bubble->m_height = size[1];
}

// Whether the chain goes on after the text, with the largest size of what
// follows; the bubble is held in chain mode while it is measured.
bool lookAhead(const ScriptThread& thread, std::uint32_t end, std::uint16_t chr, PopupMsgWindow& bubble,
               float size[2]) {
    const std::uint32_t flags = bubble.m_flags;
    bubble.m_flags |= kChainMode;
    const bool continues = continuesPopupChain(thread, end, chr, &size[0], &size[1], &bubble, measureInBubble);
    bubble.m_flags = flags;
    return continues;
}

// What a popup says: the text within the image (control payloads and
// all), the offset past it, its tags and the option bits.
struct PopupText {
    std::uint16_t chr = 0;
    std::uint32_t options = 0;
    const std::uint8_t* text = nullptr;
    std::uint32_t length = 0;
    std::uint32_t end = 0;
    PopupTextOptions tags;
};

void setBubbleText(PopupMsgWindow& bubble, const PopupText& said) {
    bubble.setText("");
    const std::uint32_t n = said.length < TextWindow::kTextCapacity - 1 ? said.length : TextWindow::kTextCapacity - 1;
    std::memcpy(bubble.text, said.text, n);
    bubble.text[n] = '\0';
}

// The minimum size: the larger of the bubble's own text and the chain's.
void raiseMinimumSize(PopupMsgWindow& bubble, const float chain[2]) {
    bubble.layoutText();
    const float own[2] = {bubble.m_width - bubble.marginLeft - bubble.marginRight,
                          bubble.m_height - bubble.marginTop - bubble.marginBottom};
    bubble.fixedTextW = std::fmax(std::fmax(own[0], chain[0]), bubble.fixedTextW);
    bubble.fixedTextH = std::fmax(std::fmax(own[1], chain[1]), bubble.fixedTextH);
}

void takeSpeaker(PopupMsgWindow& bubble, ScriptCharacter& character, CharWork* speaker, ScriptFieldMap& field) {
    bubble.setSpeaker(speaker);
    if (bubble.name[0] == '\0') {
        bubble.setSpeakerName(character.getDisplayName());
    }
    const TextWindow* message = field.getMessageWindow();
    if (message != nullptr && message->name[0] != '\0') {
        bubble.setSpeakerName(message->name);
    }
}

std::uint32_t optionFlags(std::uint32_t options) {
    return ((options & 0x1) != 0 ? kSizesToText : 0) | ((options & 0x2) != 0 ? kFollows : 0);
}

// The speaker's horizontal angle from the camera's view, in degrees
// (negative on the left).
float screenAngle(ScriptFieldMap& field, const ScriptCharacter& character) {
    float eye[3];
    float target[3];
    float view[3];
    field.getCameraVectors(eye, target, view);
    float at[3];
    character.getPosition(at);
    const float dx = at[0] - eye[0];
    const float dz = at[2] - eye[2];
    const float cross = view[2] * dx - view[0] * dz;
    const float dot = view[0] * dx + view[2] * dz;
    return std::atan2(cross, dot) * kRadiansToDegrees;
}

// The tail and style of a bubble not bound to a monitor.
void chooseTail(KX3App& app, ScriptFieldMap& field, ScriptCharacter& speaker, PopupMsgWindow& bubble,
                const PopupTextOptions& tags) {
    if (field.checkPopupPlacement(&speaker)) {
        bubble.tailDirection = screenAngle(field, speaker) < 0.0f ? 4 : 5;
    }
    std::int32_t side = tags.faceSide;
    std::int32_t style = tags.wait;
    if (tags.flag) {
        // A speaker that is no real character (an object, an id of 1000 or
        // more, kind 3) is judged by where the player stands.
        ScriptCharacter* reference = &speaker;
        if ((speaker.getFlags() & 0x1) != 0 || speaker.getId() >= 1000 || speaker.getKind() == 3) {
            reference = field.getPlayerChara() != nullptr ? field.getPlayerChara() : &speaker;
        }
        if (std::fabs(screenAngle(field, *reference)) > 70.0f || app.isPartyMember(speaker.getId()) ||
            speaker.getId() == 3925) {
            style = 0;
            side = 0;
        }
    }
    side = side < 0 ? 0 : side;
    if (style >= 0) {
        bubble.setBubble(style);
    }
    if (side == 1 || side == 2) {
        bubble.tailDirection = side == 1 ? 4 : 5;
    }
    const std::uint16_t eventKind = field.getEventKindValue();
    const bool talkKind = (eventKind >= 10 && eventKind <= 13) || (eventKind >= 20 && eventKind <= 22);
    if (talkKind && (speaker.getKind() == 1 || speaker.getKind() == 3)) {
        bubble.tailShown = 0;
        bubble.tailDirection = 0;
    }
}

void logChain(const char* format, const ScriptThread& thread) {
    frameworkLog(2, format, imageScriptName(thread), static_cast<int>(thread.m_line));
}

// Sized, placed and opened; the bubble then waits for the player, so its
// page-wait marker shows once a page is out.
void placeAndOpen(PopupMsgWindow& bubble, bool reopen) {
    bubble.calcSize();
    bubble.calcPos(true, false);
    if (reopen) {
        bubble.openPopup(Window::kFadeTime);
    } else {
        bubble.openWithMotion(1.0f);
    }
    (void)bubble.setNoInput(true);
}

// Bubbles lay their texts out in the application's message font, whatever
// font a menu left current.
void useMessageFont(KX3App& app, PopupMsgWindow& bubble) { bubble.font = app.getFontMgr().defaultFont; }

// A new text in the bubble already bound to the speaker.
void replaceText(KX3App& app, const ScriptThread& thread, const PopupText& said, PopupMsgWindow& bubble,
                 ScriptCharacter& character, CharWork* speaker, ScriptFieldMap& field) {
    const std::uint32_t end = said.end;
    float chain[2] = {};
    const bool continues = lookAhead(thread, end, said.chr, bubble, chain);
    const bool wasChain = (bubble.m_flags & kChainMode) != 0;
    const bool chainStart = !wasChain && continues;
    if (chainStart) {
        bubble.m_flags |= kChainMode;
        logChain("popup inherit!!! %s(%d)\n", thread);
    }
    setBubbleText(bubble, said);
    useMessageFont(app, bubble);
    takeSpeaker(bubble, character, speaker, field);
    bubble.subState = 0;
    if (!wasChain) {
        bubble.m_flags |= optionFlags(said.options);
    }
    bubble.setBackAlpha();
    // A chain keeps the size it started with; outside one each text sizes
    // the bubble anew.
    if (!wasChain) {
        bubble.fixedTextW = bubble.fixedTextH = 0.0f;
        if ((bubble.m_flags & kSizesToText) != 0) {
            raiseMinimumSize(bubble, chain);
        }
    }
    placeAndOpen(bubble, true);
    if ((bubble.m_flags & kChainMode) != 0 && !continues) {
        bubble.m_flags |= kChainEnd;
    }
}

// A fresh bubble for the speaker; false when all six are taken.
PopupMsgWindow* showInFreeBubble(KX3App& app, const ScriptThread& thread, const PopupText& said,
                                 ScriptCharacter& character, CharWork* speaker, ScriptFieldMap& field) {
    PopupMsgWindow* bubble = freeBubble(field);
    if (bubble == nullptr) {
        return nullptr;
    }
    DrawList* list = &app.windowLists[0];
    if (!bubble->hasMesh()) {
        (void)bubble->create(list);
    }
    (void)bubble->prepare(list);
    bubble->fixedTextW = bubble->fixedTextH = 0.0f;
    useMessageFont(app, *bubble);
    takeSpeaker(*bubble, character, speaker, field);
    if (!field.bindPopupToMonitor(&character, bubble) && !field.isCharaClone(&character)) {
        chooseTail(app, field, character, *bubble, said.tags);
    }
    setBubbleText(*bubble, said);
    bubble->subState = 0;
    bubble->m_flags |= optionFlags(said.options);
    float chain[2] = {};
    const bool continues = lookAhead(thread, said.end, said.chr, *bubble, chain);
    if (continues) {
        bubble->m_flags |= kChainMode;
        logChain("popup inherit!!! %s(%d)\n", thread);
    }
    if ((bubble->m_flags & kSizesToText) != 0) {
        raiseMinimumSize(*bubble, chain);
    }
    placeAndOpen(*bubble, false);
    const char* function = field.getEventFunctionName();
    bubble->setSecondsPerTwoUnits(function != nullptr && std::strncmp(function, "TK_", 3) == 0 ? 0.13f : 0.14f);
    // A battle that reads its messages by itself shows the line no longer.
    const bool battleReads =
        battleRunning(app) && app.getBattleProc()->getMessageMode() == BattleProcBase::kAutoMessages;
    if ((app.checkAction(1001, 0) && app.messageState.skipAllowed != 0) || app.messageState.autoMessage != 0 ||
        battleReads) {
        if (speaker != nullptr) {
            app.getTextSpeaker().endTalking(*speaker, true);
        }
        bubble->resetAutoAdvance();
    }
    if (battleReads) {
        bubble->close(0.0f);
    }
    return bubble;
}

int popupCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    const std::uint32_t head = thread.m_codeOffset;
    std::uint32_t pos = thread.readLineWord();
    PopupText said;
    said.chr = thread.readCode<std::uint16_t>(pos);
    said.options = thread.readCode<std::uint32_t>(pos);
    said.end = thread.m_codeFault ? 0 : messageTextEnd(thread.getImage(), thread.m_imageSize, pos);
    if (said.end == 0) {
        thread.m_codeFault = true;
        return next(thread, pos);
    }
    said.text = thread.getImage() + pos;
    said.length = said.end - 1 - pos;
    KX3App* app = getApp();
    ScriptFieldMap* field = getFieldMap();
    if (app == nullptr || field == nullptr) {
        return next(thread, said.end);
    }
    said.tags.wait = -1;
    scanTextOptions(reinterpret_cast<const char*>(said.text), said.tags);
    field->clearCharaFlag28();
    ScriptCharacter* character = script.resolveChara(said.chr, &thread, 0);
    if (character == nullptr) {
        frameworkLog(6, "popup:存在しないキャラを指定しています。chrid:[%d]\r\n", static_cast<int>(said.chr));
        app->messageState.waitMarker = 0;
        return next(thread, said.end);
    }
    CharWork* speaker = field->asSpeaker(character);
    PopupMsgWindow* used = nullptr;
    PopupMsgWindow* bound = boundBubble(*field, speaker);
    if (bound != nullptr && (bound->m_flags & kChainEnd) == 0) {
        // A bubble of another kind closes first; the text waits for it.
        if (said.tags.style >= 0 && said.tags.style != static_cast<std::int32_t>(bound->bubbleStyle)) {
            if ((bound->m_flags & Window::kClosing) == 0) {
                bound->close(0.0f);
            }
            thread.m_codeOffset = head;
            return 0;
        }
        replaceText(*app, thread, said, *bound, *character, speaker, *field);
        used = bound;
    } else {
        if (bound != nullptr) {
            logChain("popup inherit end!!! %s(%d)\n", thread);
            bound->m_flags |= kScriptedClose;
            bound->close(0.0f);
        }
        used = showInFreeBubble(*app, thread, said, *character, speaker, *field);
    }
    if (used != nullptr) {
        if (said.tags.style >= 0) {
            used->bubbleStyle = static_cast<std::uint8_t>(said.tags.style);
        }
        if (MsgLog* log = field->getBacklog()) {
            log->addMessage(used->name, used->getShownText(), character->getNameColorCode(), used->shownTextSize());
        }
    }
    app->messageState.waitMarker = 0;
    return next(thread, said.end);
}

int popupCloseCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto chr = thread.readCode<std::uint16_t>(pos);
    const auto op = thread.readCode<std::uint8_t>(pos);
    ScriptFieldMap* field = getFieldMap();
    if (thread.m_codeFault || field == nullptr || op > 1) {
        return next(thread, pos);
    }
    const bool all = chr == 0xFFFF;
    CharWork* speaker = nullptr;
    if (!all) {
        ScriptCharacter* character = script.resolveChara(chr, &thread, 0);
        speaker = character != nullptr ? field->asSpeaker(character) : nullptr;
    }
    ScriptEventControl* events = getEventControl();
    const bool busy = events != nullptr && events->isBusy();
    for (std::uint32_t n = 0; n < kPopupCount; ++n) {
        PopupMsgWindow* bubble = field->getPopupWindowAt(n);
        if (bubble == nullptr) {
            continue;
        }
        const bool mine = all || (speaker != nullptr && bubble->speaker == speaker);
        if (!mine || !bubble->isShown()) {
            continue;
        }
        if (op == 0 && (all ? (bubble->m_flags & Window::kOpen) != 0 : true)) {
            bubble->m_flags |= kScriptedClose;
            bubble->close(0.0f);
        } else if (op == 1 && !busy) {
            return 0;
        }
    }
    return next(thread, pos);
}

}  // namespace

void registerPopupCommands(ScriptCommand* scene) {
    scene[36] = popupCommand;
    scene[99] = popupCloseCommand;
}

}  // namespace ScriptCommands
