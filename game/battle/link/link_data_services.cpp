/*
 * Gives the link code a neutral answer to what it asks of the game, so that it can run before the
 * application has installed anything. getLinkDataServices hands out the installed object, or the
 * default one while the pointer is null, and callers use both through the same virtual methods. A
 * derived class that overrides some answers keeps the defaults given here for the rest. Only a
 * plain pointer is stored: an installed object is not deleted here and has to stay alive until
 * null or another object replaces it.
 */
#include "game/battle/link/link_data_services.h"

namespace {

LinkDataServices g_defaults;
LinkDataServices* g_installed = nullptr;
std::uint8_t g_modeBravePoints[3] = {};

}  // namespace

bool LinkDataServices::checkFlag(std::uint32_t) const { return false; }
std::int32_t LinkDataServices::getWork(std::uint32_t) const { return 0; }
std::int32_t LinkDataServices::getLinkLevelExp(std::uint8_t) const { return 9999; }
// With this default an otherwise acceptable, unforced link returns kNotFront, and as team mode is
// off too, validateLinks parts the links it meets.
bool LinkDataServices::isFrontMember(std::uint16_t, bool) const { return false; }
bool LinkDataServices::isPartyMember(std::uint16_t, bool) const { return false; }
bool LinkDataServices::isTeamMode() const { return false; }
std::int32_t LinkDataServices::findTeamOfCharacter(std::uint16_t) const { return -1; }
std::uint16_t LinkDataServices::getLinkIndexCharacter(std::uint32_t) const { return 0xFFFF; }
void LinkDataServices::reportHighestLinkLevel() {}
bool LinkDataServices::isVardanBattle() const { return false; }
std::uint8_t* LinkDataServices::getModeBravePoints() { return g_modeBravePoints; }
std::uint32_t LinkDataServices::getLikeCharaCount() const { return 0; }
// out is left as it was, so the caller must test the result before reading it.
bool LinkDataServices::getLikeChara(std::uint32_t, LikeCharaRow&) const { return false; }
std::int32_t LinkDataServices::getLikeLevelPoints(std::uint8_t) const { return 0; }
void LinkDataServices::playSe(std::uint16_t) {}
bool LinkDataServices::isConfirmPressed() { return false; }
bool LinkDataServices::isPadPressed(std::uint32_t) { return false; }
bool LinkDataServices::isMessageAutoMode() const { return false; }
float LinkDataServices::getAutoWaitTimer() const { return 0.0f; }
void LinkDataServices::setAutoWaitTimer(float) {}
bool LinkDataServices::toggleAutoMode() { return false; }
bool LinkDataServices::showLikeLevelMessage(std::uint16_t, std::uint32_t, bool, bool) { return false; }
bool LinkDataServices::isLikeMessageBusy() const { return false; }
void LinkDataServices::closeLikeMessage() {}
float LinkDataServices::getMessageWindowBottom() const { return 1080.0f; }
void LinkDataServices::releaseLikeSprites() {}
void LinkDataServices::drawLikePiece(float, float, float, float, float, float, float, float, float, float) {}
void LinkDataServices::drawLikeBackdrop(float, float, float, float, float) {}
void LinkDataServices::drawLikeFace(std::uint16_t, float, float, float) {}
void LinkDataServices::drawLikeIcon(std::uint32_t, float, float, float) {}
void LinkDataServices::drawLikeWaitMarker(float, float, float) {}

LinkDataServices& getLinkDataServices() { return g_installed != nullptr ? *g_installed : g_defaults; }

void setLinkDataServices(LinkDataServices* services) { g_installed = services; }
