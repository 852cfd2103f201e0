/*
 * Runs a hold-to-open menu in which releasing a button picks an entry. handleInput raises the open
 * level and, when it first rises above zero, settles which entries are offered; from the choosing
 * level on it works out at each call which are enabled and acts on releases. update lowers the
 * level at half speed, derives the panel position from it and closes the menu at zero. Game state
 * and actions are reached through the host.
 */
#include "game/camp/active_act_menu.h"

#include <algorithm>
#include <iterator>

#include "game/camp/field_menu_host.h"

namespace {

constexpr std::uint16_t kBuzzer = 35004;
constexpr std::uint32_t kCampPage3 = 0;
constexpr std::uint32_t kTrialList = 1;
constexpr std::uint32_t kCampPage2 = 2;
constexpr std::uint32_t kMount = 3;

constexpr std::uint32_t kRidesOffered = 0x400000;  // field-state bits
constexpr std::uint32_t kCampBarred = 0x800000;
constexpr std::uint32_t kRidesBarred = 0x100;

constexpr std::uint32_t kMenuRefused = 922;  // scenario flags
constexpr std::uint32_t kHorseFlag = 784;
constexpr std::uint32_t kBikeFlag = 785;

}  // namespace

void UIItem_ActiveActMenu::offerEntries(FieldMenuHost& host) {
    std::fill(std::begin(m_present), std::end(m_present), std::uint8_t{0});
    if ((host.getStateFlags() & kRidesOffered) != 0) {
        if (host.checkFlag(kBikeFlag)) {
            m_present[kMount] = 1;
            m_labels[kMount] = 1168;
        }
        // The horse wins when both rides are there.
        if (host.checkFlag(kHorseFlag)) {
            m_present[kMount] = 1;
            m_labels[kMount] = 1169;
        }
    }
    m_labels[kCampPage2] = 1176;
    m_labels[kCampPage3] = 1175;
    m_present[kCampPage2] = 1;
    m_present[kCampPage3] = 1;
    if (host.offersTrials()) {
        m_present[kTrialList] = 1;
        m_labels[kTrialList] = 1177;
    }
}

// Absent entries get a value too; handleInput tests presence first.
void UIItem_ActiveActMenu::decideEnabled(FieldMenuHost& host) {
    const std::uint32_t state = host.getStateFlags();
    m_enabled[kMount] = host.mayMount() && !host.isRiding() && (state & kRidesBarred) == 0;
    m_enabled[kCampPage2] = (state & kCampBarred) == 0 && !host.checkFlag(851);
    const std::int32_t action = host.getControlledActionState();
    m_enabled[kCampPage3] = (state & kCampBarred) == 0 && !host.checkFlag(852) && !host.isEventScriptRunning() &&
                            !host.checkFlag(920) && (action == 100 || action == 101);
    m_enabled[kTrialList] = host.canOpenTrialList();
}

bool UIItem_ActiveActMenu::runEntry(std::uint32_t entry, FieldMenuHost& host) {
    // The camp and trial cases count as run whatever their calls return, while mounting passes on
    // the host's own answer.
    switch (entry) {
        case kCampPage3: (void)host.openCampMenu(3, 4096); return true;
        case kCampPage2: (void)host.openCampMenu(2, 8192); return true;
        case kTrialList: (void)host.openTrialList(); return true;
        default: break;
    }
    // The flags are read again because they may have changed since the menu opened. The horse
    // comes first, matching the label choice in offerEntries.
    const bool horse = host.checkFlag(kHorseFlag);
    if (!horse && !host.checkFlag(kBikeFlag)) {
        return false;
    }
    return host.mount(!horse);
}

bool UIItem_ActiveActMenu::handleInput(float dt, FieldMenuHost& host) {
    // If update also runs this frame with the same dt, the net gain below the cap is half of dt.
    m_openLevel = std::min(kFullOpen, m_openLevel + dt);
    // Entries and labels are settled once per opening. A refusal puts the level back to 0, so the
    // next call with time to add tests the flag again.
    if (m_openLevel > 0.0f && m_isOpen == 0) {
        if (host.checkFlag(kMenuRefused)) {
            host.playSe(kBuzzer);
            m_openLevel = 0.0f;
            return false;
        }
        offerEntries(host);
        m_isOpen = 1;
    }
    // Cleared ahead of the level test, so a held mark from an earlier call does not linger when
    // this one returns early.
    std::fill(std::begin(m_held), std::end(m_held), std::uint8_t{0});
    if (m_openLevel < kChooseLevel) {
        return false;
    }
    decideEnabled(host);
    for (std::uint32_t entry = 0; entry < kEntryCount; ++entry) {
        if (m_present[entry] == 0) {
            continue;
        }
        const std::uint32_t action = kEntryPadAction[entry];
        if (host.isPadHeld(action)) {
            m_held[entry] = 1;
        }
        if (!host.isPadReleased(action)) {
            continue;
        }
        if (m_enabled[entry] != 0) {
            // When several buttons are released together, the enabled entry with the lowest index
            // runs and later ones are not looked at.
            return runEntry(entry, host);
        }
        if (entry != kMount) {
            host.playSe(kBuzzer);
        } else if (host.checkFlag(kHorseFlag)) {
            (void)host.startEventHook("FC_ActMenu_Disable_Horse");
            return false;
        } else if (host.checkFlag(kBikeFlag)) {
            (void)host.startEventHook("FC_ActMenu_Disable_Bike");
            return false;
        }
    }
    return false;
}

void UIItem_ActiveActMenu::update(float dt) {
    m_openLevel -= 0.5f * dt;
    if (m_openLevel < 0.0f) {
        m_openLevel = 0.0f;
        m_isOpen = 0;
    } else if (m_openLevel > 0.0f) {
        if (m_isOpen != 0) {
            m_panelX = 660.0f;
            const float t = std::clamp(m_openLevel / kFullOpen, 0.0f, 1.0f);
            // Eases out: level 0.05 gives t 0.5, slide 0.75 and a panel y of 912, on the way from
            // 1002 up to 882.
            m_slide = 1.0f - (1.0f - t) * (1.0f - t);
            m_panelY = (1.0f - m_slide) * 120.0f + 882.0f;
        }
    } else {
        m_isOpen = 0;
    }
}
