// The status records as the battle reads them into its actors' live blocks.
#include <cstring>

#include "game/app/kx3_app.h"

static_assert(sizeof(KX3App::CharacterStatus) == BattleCharWork::kStatusBlockSize,
              "a battle work's live block holds one status record");

bool KX3App::BattleStatusReader::readCharacterStatus(std::uint32_t character, void* out, std::size_t size) const {
    const CharacterStatus* status = m_app.getCharacterStatus(character);
    if (status == nullptr || out == nullptr || size != sizeof(CharacterStatus)) {
        return false;
    }
    std::memcpy(out, status, sizeof(CharacterStatus));
    return true;
}
