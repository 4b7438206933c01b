/*
 * Answers the neutral services: every kind key gets the default prototype, and one stateless
 * instance is shared.
 */
#include "level/LevelServices.h"

#include "level/QuorbleType.h"

QuorbleType* LevelServices::kind(const std::string&) const { return &gDefaultQuorbleType; }

const LevelServices& LevelServices::none()
{
    // A function-local static is built on first use and shared by every map that has no services
    // handed.
    static const LevelServices neutral;
    return neutral;
}
