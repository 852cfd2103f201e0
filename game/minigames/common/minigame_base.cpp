/*
 * Owns the result screen through one pointer, null while there is no screen: createResult fills
 * it, releaseResult or the destructor empties it, and closing leaves the object in place until
 * then.
 */
#include "game/minigames/common/minigame_base.h"

#include "game/minigames/common/minigame_result.h"

MinigameBase::~MinigameBase() { releaseResult(); }

void MinigameBase::updateResult(float dt) {
    if (resultScreen != nullptr) {
        (void)resultScreen->update(dt);
    }
}

void MinigameBase::createResult(std::int32_t gameId) {
    if (resultScreen != nullptr) {
        return;
    }
    resultScreen = new MinigameResult();
    if (resultScreen != nullptr) {
        resultScreen->build(gameId);
    }
}

void MinigameBase::closeResult() {
    if (resultScreen != nullptr) {
        resultScreen->close();
    }
}

void MinigameBase::releaseResult() {
    delete resultScreen;
    resultScreen = nullptr;
}
