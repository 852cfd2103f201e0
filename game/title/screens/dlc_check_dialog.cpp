/*
 * Runs the DLC loader on a thread of its own while the frame loop keeps a dimmed backdrop and a
 * paged progress message on screen. start() fills m_targets, raises m_running and creates the
 * thread; update() polls that flag while loading, joins the thread once it is cleared, closes the
 * message and then calls the completion. The thread works on m_targets and m_running inside this
 * object, so the dialog must outlive it: close(), and through it the destructor, waits for the
 * loader before anything is released.
 */
#include "game/title/screens/dlc_check_dialog.h"

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::int32_t kFirstProgressText = 931;
constexpr std::int32_t kLastProgressText = 934;
constexpr std::uint32_t kProgressStep = 8;
constexpr float kFadeTime = 0.2f;
constexpr float kBackdropAlpha = 0.5f;
constexpr std::int32_t kEaseOut = 2;

}  // namespace

DlcCheckDialog::DlcCheckDialog(FieldMap* field) : m_field(field) {}

DlcCheckDialog::~DlcCheckDialog() { (void)close(); }

KX3App* DlcCheckDialog::app() const { return m_field != nullptr ? m_field->getApp() : nullptr; }

int DlcCheckDialog::setup() {
    if (m_script != nullptr) {
        return 0;
    }
    m_script = new UIScript(1, "dlcwin");
    if (m_script == nullptr) {
        return 13;
    }
    if (UIItem_Sprite* backdrop = UIItem_Sprite::create(nullptr, 0, 0, 1920, 1080, 0, 0, 1, 1, 0, 0, nullptr, 0.0f)) {
        backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        // The backdrop is deleted here only when the script refuses it as item 0.
        if (!m_script->setItem(0, backdrop, -1, -1)) {
            delete backdrop;
        }
    }
    return 0;
}

bool DlcCheckDialog::start(std::int32_t kind, Completion completion, void* user) {
    KX3App* owner = app();
    if (kind != kDlcLoading || m_state != kIdle || owner == nullptr) {
        return false;
    }
    FieldScreenBase::start();
    GameDataTables& tables = owner->getTables();
    m_targets.dlc = tables.dlc;
    m_targets.items = tables.item;
    m_targets.attach = tables.attachEquip;
    m_targets.language = owner->getLanguage();
    m_targets.running = &m_running;
    // 1. The flag first: the thread clears it as its last step.
    m_running.store(true, std::memory_order_release);
    Zizuz::PThreadCreateParams params(&checkDlcThreadMain);
    params.m_userData = &m_targets;
    params.m_priority = 2;
    params.m_name = "CheckDlcThread";
    if (Zizuz::PThread::create(&m_thread, params) != Zizuz::ZE_RESULT_NO_ERROR) {
        // No thread exists to clear the flag now, so it is taken back here; left set,
        // waitForThread() would never return.
        m_running.store(false, std::memory_order_release);
        frameworkLog(2, "DlcCheckDialog: CheckDlcThread cannot be started\n");
        return false;
    }
    m_threadStarted = true;
    // 2, 3.
    (void)owner->showPagedSystemMessage(kFirstProgressText, kLastProgressText, kProgressStep);
    m_state = kLoading;
    m_kind = kind;
    m_completion = completion;
    m_user = user;
    m_result = false;
    m_open = true;
    if (UIItem* backdrop = m_script != nullptr ? m_script->getItem(0) : nullptr) {
        // The zero-time fade comes first so that the backdrop starts from transparent on a second
        // run too, not from the 0.5 the last one ended on.
        backdrop->fadeTo(0.0f, 0.0f, 0);
        backdrop->fadeTo(kBackdropAlpha, kFadeTime, kEaseOut);
    }
    return true;
}

// m_threadStarted limits this to one join per thread. With a fixed time step waitForThread() has
// already joined when update() gets here, and the second call does nothing.
void DlcCheckDialog::joinLoader() {
    if (m_threadStarted) {
        (void)Zizuz::PThread::join(&m_thread, nullptr);
        m_threadStarted = false;
    }
}

void DlcCheckDialog::update(float dt) {
    FieldScreenBase::update(dt);
    if (m_script != nullptr) {
        m_script->update(dt);
    }
    KX3App* owner = app();
    if (m_state == kLoading) {
        // Under a fixed time step the loader's end may not decide the frame
        // the dialog moves on (a replay steps the same frames again): the
        // first frame waits for it.
        if (owner != nullptr && owner->fixedTimestep > 0.0f) {
            waitForThread();
        }
        if (isLoaderRunning()) {
            if (owner != nullptr) {
                owner->nextSystemMessagePage();
            }
            return;
        }
        joinLoader();
        m_state = kClosing;
    }
    if (m_state == kClosing) {
        // If the message is still open after the request, the state stays kClosing and the next
        // update asks again, so the completion never runs with the message still up.
        if (owner != nullptr && owner->isSystemMessageOpen(false)) {
            owner->closeSystemMessage();
            if (owner->isSystemMessageOpen(false)) {
                return;
            }
        }
        m_state = kIdle;
        m_open = false;
        // State and completion are reset before the call, so the callback may start() the dialog
        // again: start() insists on kIdle, and clearing m_completion afterwards would wipe the new
        // one.
        const Completion completion = m_completion;
        m_completion = nullptr;
        if (completion != nullptr) {
            completion(m_result, m_user);
        }
    }
}

void DlcCheckDialog::render() {
    if (m_state != kIdle && m_script != nullptr) {
        (void)m_script->render(false);
    }
}

void DlcCheckDialog::waitForThread() {
    while (isLoaderRunning()) {
        Zizuz::sleep(1);
    }
    joinLoader();
}

int DlcCheckDialog::close() {
    waitForThread();
    delete m_script;
    m_script = nullptr;
    m_state = kIdle;
    m_open = false;
    return 0;
}
