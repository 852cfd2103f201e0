// The affection levels.
#include "game/battle/link/like_lv_mgr.h"

#include <cstring>

void LikeLvMgr::clearValues() { std::memset(m_values, 0, sizeof m_values); }
