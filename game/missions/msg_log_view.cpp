/*
 * Hands out log views through one process-wide maker pointer; installing another maker leaves
 * existing views unchanged.
 */
#include "game/missions/msg_log_view.h"

namespace {

MsgLogViewMaker g_viewMaker = nullptr;

}  // namespace

void setMsgLogViewMaker(MsgLogViewMaker maker) { g_viewMaker = maker; }

MsgLogView* makeMsgLogView(MsgLog& log) {
    return g_viewMaker != nullptr ? g_viewMaker(log) : new MsgLogView(log);
}
