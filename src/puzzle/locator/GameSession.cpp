/*
 * Draws one id from the generator; sessionID is const and stays.
 */
#include "puzzle/locator/GameSession.hpp"

#include "platform/runtime/UniqueIds.hpp"

namespace puzzle::locator {

GameSession::GameSession(platform::runtime::IUniqueIdGenerator& ids) : sessionID(ids.next()) {}

}  // namespace puzzle::locator
