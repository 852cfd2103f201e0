// The save menu's life: opening, the per-frame state machine, the message
// and question states and the closing fade.
#include "game/title/screens/save_menu.h"

#include "framework/app/save_data_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/field/field_map.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr float kBackdropAlpha = 0.8f;
constexpr std::int32_t kEaseOut = 2;
constexpr std::int32_t kVersionNoteText = 854;
constexpr std::int32_t kKeepGameQuestion = 845;
constexpr std::uint16_t kSeConfirm = 35002;
// Pressing either closes a message.
constexpr std::uint32_t kPadDismissA = 1;
constexpr std::uint32_t kPadDismissB = 2;

}  // namespace

SaveMenu::SaveMenu(FieldMap* field) : m_field(field) {}

SaveMenu::~SaveMenu() { (void)close(); }

KX3App* SaveMenu::app() const { return m_field != nullptr ? m_field->getApp() : nullptr; }

// Prefers the pointer stored by init and asks the app only while none is stored, so it also works
// before init.
FSaveDataManager* SaveMenu::manager() const {
    if (m_manager != nullptr) {
        return m_manager;
    }
    KX3App* owner = app();
    return owner != nullptr ? owner->getSaveDataManager() : nullptr;
}

// Returns 0 on success and 13 when a part can't be set up. A repeated call keeps an existing
// backdrop and list script, and the field is told that the menu exists only once both are ready.
int SaveMenu::init() {
    KX3App* owner = app();
    m_manager = owner != nullptr ? owner->getSaveDataManager() : nullptr;
    if (m_backdrop == nullptr) {
        m_backdrop = new UIScript(1, "savebg");
        if (m_backdrop == nullptr) {
            return 13;
        }
        if (UIItem_Sprite* black = UIItem_Sprite::create(nullptr, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, 0, nullptr, 0.0f)) {
            // The full-screen black sprite starts with alpha 0, so it stays invisible until open
            // fades it in.
            black->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
            // A refused sprite has no owner, so it is deleted here; an accepted one is left to the
            // script.
            if (!m_backdrop->setItem(0, black, -1, -1)) {
                delete black;
            }
        }
    }
    const KX3App::SaveIcon* empty = owner != nullptr ? &owner->getSaveIcon(0) : nullptr;
    if (m_list.getScript() == nullptr &&
        !m_list.init(m_manager, owner, empty != nullptr ? empty->data : nullptr, empty != nullptr ? empty->size : 0)) {
        return 13;
    }
    if (m_field != nullptr) {
        m_field->m_saveMenuExists = true;
    }
    return 0;
}

bool SaveMenu::open(std::int32_t kind, Completion completion, void* user) {
    KX3App* owner = app();
    // The automatic saver's image is on its way to the disk: nothing opens.
    if (owner == nullptr || (owner->m_saveOverlay != nullptr && owner->m_saveOverlay->isActive())) {
        return false;
    }
    // Only a fully closed menu can open, so a call during the closing fade is refused and its
    // completion is never stored.
    if (m_state != kClosed || manager() == nullptr) {
        return false;
    }
    m_state = kOpening;
    m_timer = kFadeTime;
    m_kind = kind;
    // Reset on each opening, so an earlier run's outcome can't reach the new completion.
    m_result = false;
    m_gameLoaded = false;
    m_completion = completion;
    m_user = user;
    m_open = true;
    FieldScreenBase::start();
    if (m_field != nullptr) {
        m_field->m_saveMenuActive = true;
    }
    if (UIItem* black = m_backdrop != nullptr ? m_backdrop->getItem(0) : nullptr) {
        // Alpha is forced to 0 first so that the fade-in starts from transparent whatever the last
        // run left behind.
        black->fadeTo(0.0f, 0.0f, 0);
        black->fadeTo(kBackdropAlpha, kFadeTime, kEaseOut);
    }
    return true;
}

// The two system kinds show no slot list; while they run, update turns the pages of a system
// message instead.
bool SaveMenu::listShown() const { return m_kind != kSaveSystem && m_kind != kLoadSystem; }

// Runs one state per call. Timed states wait for m_timer to reach 0, kBusy waits for the manager's
// job, and states without a case of their own go to updateMessageStates, which ignores those it
// doesn't know, such as kClosed.
void SaveMenu::update(float dt) {
    FieldScreenBase::update(dt);
    if (m_backdrop != nullptr) {
        m_backdrop->update(dt);
    }
    m_list.updateScript(dt);
    KX3App* owner = app();
    FSaveDataManager* jobs = manager();
    switch (m_state) {
        case kOpening:
            if (m_timer <= 0.0f) {
                (void)startOperation();
            }
            break;
        case kAppearing:
            if (!listShown() && owner != nullptr) {
                owner->nextSystemMessagePage();
            }
            if (m_timer <= 0.0f) {
                m_state = kBusy;
            }
            break;
        case kBusy:
            // Under a fixed step a file operation started last frame ends
            // here, whatever the worker's speed: replays see the same frames.
            if (jobs != nullptr && owner != nullptr && owner->fixedTimestep > 0.0f) {
                jobs->waitForWorker();
            }
            // A missing manager counts as finished, so the menu can't stay in kBusy for want of
            // one.
            if (jobs == nullptr || !jobs->isBusy()) {
                finishOperation();
            } else if (listShown()) {
                m_list.update(dt);
            } else if (owner != nullptr) {
                owner->nextSystemMessagePage();
            }
            break;
        case kResult:
            if (m_timer <= 0.0f) {
                resultStep();
            }
            break;
        case kClosing:
            if (m_timer <= 0.0f) {
                endClose();
            }
            break;
        default:
            updateMessageStates();
            break;
    }
    // Counted down after the switch and held at 0, so an expired timer is acted on in the
    // following update. With 0.25 left and a dt of 0.1 it goes to 0.15, 0.05 and 0, and the fourth
    // update moves on.
    m_timer = m_timer - dt > 0.0f ? m_timer - dt : 0.0f;
}

// True means that no message is open any more, as a pressed button closes it here before
// returning. Callers can therefore show the next text straight away.
bool SaveMenu::messageDismissed() {
    KX3App* owner = app();
    if (owner == nullptr || !owner->isSystemMessageOpen(false)) {
        // A message that could not be shown waits for nothing.
        return true;
    }
    if (!owner->isPadAction(kPadDismissA, 1, false) && !owner->isPadAction(kPadDismissB, 1, false)) {
        return false;
    }
    owner->closeSystemMessage();
    return true;
}

void SaveMenu::showText(std::int32_t id) {
    if (KX3App* owner = app()) {
        // A missing text is shown as an empty string, so no null pointer reaches the message call.
        const char* text = getSystemText(id);
        (void)owner->showSystemMessage(text != nullptr ? text : "");
    }
}

// After a system load the path is kSystemMessage, then kVersionMessage if the version was not
// accepted, then kAfterSystemLoad, which asks about a loaded game or closes. Each call takes one
// step at most.
void SaveMenu::updateMessageStates() {
    KX3App* owner = app();
    switch (m_state) {
        case kFinalMessage:
            if (messageDismissed()) {
                if (owner != nullptr) {
                    (void)owner->playSe(kSeConfirm, 1.0f);
                }
                beginClose();
            }
            break;
        case kSystemMessage:
            if (messageDismissed()) {
                if (m_check.versionAccepted) {
                    m_state = kAfterSystemLoad;
                } else {
                    // The note has to be open before the next update, because messageDismissed
                    // treats the lack of a message as a dismissal and would skip the state.
                    showText(kVersionNoteText);
                    m_state = kVersionMessage;
                }
            }
            break;
        case kVersionMessage:
            if (messageDismissed()) {
                m_state = kAfterSystemLoad;
            }
            break;
        case kAfterSystemLoad:
            if (m_gameLoaded && owner != nullptr) {
                owner->showYesNo(getSystemText(kKeepGameQuestion), true, 3, false, nullptr, nullptr, -1);
                m_state = kKeepQuestion;
            } else {
                beginClose();
            }
            break;
        case kKeepQuestion: {
            // The first choice and a cancel keep the loaded game.
            const std::int32_t answer = owner != nullptr ? owner->getChoiceResult(true) : 0;
            // -1 means no answer yet and keeps the state waiting. Answer 0 reports false to the
            // completion and any other reports true; without an app the answer is taken as 0, so
            // the menu still closes.
            if (answer != -1) {
                m_result = answer != 0;
                beginClose();
            }
            break;
        }
        default:
            break;
    }
}

// Only starts the fade. The menu still counts as open, and the completion runs from endClose once
// the timer has expired.
void SaveMenu::beginClose() {
    m_state = kClosing;
    m_timer = kFadeTime;
    if (UIItem* black = m_backdrop != nullptr ? m_backdrop->getItem(0) : nullptr) {
        black->fadeTo(0.0f, kFadeTime, kEaseOut);
    }
}

void SaveMenu::endClose() {
    m_list.releaseThumbnails();
    m_state = kClosed;
    m_open = false;
    if (m_field != nullptr) {
        m_field->m_saveMenuActive = false;
    }
    // The completion is copied and cleared, and the state is already kClosed, before the call. The
    // callback may thus open the menu again without its new completion being wiped afterwards.
    const Completion completion = m_completion;
    m_completion = nullptr;
    if (completion != nullptr) {
        completion(m_result, m_user);
    }
}

void SaveMenu::renderBackdrop() {
    if (m_state != kClosed && m_backdrop != nullptr) {
        (void)m_backdrop->render(false);
    }
}

void SaveMenu::renderList() {
    if (m_state != kClosed && listShown()) {
        m_list.render();
    }
}

// The backdrop goes first so that the list is drawn over it.
void SaveMenu::render() {
    renderBackdrop();
    renderList();
}

// Returns 9 when there is no manager, otherwise the manager's own result.
int SaveMenu::reloadSlotTable() {
    FSaveDataManager* jobs = manager();
    return jobs != nullptr ? jobs->reloadSlotFile() : 9;
}

int SaveMenu::close() {
    // The worker may write into the buffer and the manager calls back into
    // the menu: a job of ours is given up and run to its end first.
    FSaveDataManager* jobs = manager();
    // While the menu is closed a running job isn't its own, so it is left alone.
    if (m_state != kClosed && jobs != nullptr) {
        // Each pass asks the job to give up, waits for the worker and lets the manager process the
        // outcome. The limit of 10000 passes keeps a manager that stays busy from hanging the
        // shutdown.
        for (int n = 0; n < 10000 && jobs->isBusy(); ++n) {
            jobs->setCommand(FSaveDataManager::kGiveUp);
            jobs->waitForWorker();
            (void)jobs->update();
        }
    }
    m_state = kClosed;
    m_open = false;
    // Dropped without being called: closing this way reports no result, unlike the fade through
    // endClose.
    m_completion = nullptr;
    release();
    return 0;
}

// close calls this after the job loop, since the worker may still write into the image buffer
// until then. The backdrop pointer is cleared so that a later close, such as the destructor's,
// doesn't delete it twice.
void SaveMenu::release() {
    delete m_backdrop;
    m_backdrop = nullptr;
    m_list.release();
    freeImageBuffer();
}
