/*
 * Builds creature kinds. Every kind starts from fixed defaults, including six default animations,
 * and a kind file then overrides whichever values it names. The reader visits every element of the
 * file in document order and dispatches on five tag names, so a value given twice keeps its last
 * occurrence. Kinds also count their creatures' jumps, and playJumpSounds turns those counts into
 * sounds and clears them.
 */
#include "level/QuorbleType.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

#include "core/SoundManager.h"
#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"
#include "level/XmlReading.h"
#include "platform/s3eDebug.h"

QuorbleType gDefaultQuorbleType;

namespace {

// Indexed by the Animation enum from Stand to Swim; each entry is frames, x, y, width and height
// in the creature sheet.
const std::array<QuorbleAnimation, 6> kDefaultAnimations = {{
    {1, 0, 0, 32, 64},     // Stand
    {2, 0, 0, 32, 64},     // Walk
    {1, 32, 0, 32, 64},    // Jump
    {3, 320, 448, 64, 64}, // Die
    {2, 0, 0, 32, 64},     // Fall
    {2, 0, 0, 32, 64},     // Swim
}};

// Maps an animation element's tag to its slot in the animations array by exact, case-sensitive
// comparison; any other tag gives 0, so its attributes land on Stand.
int animationIndex(const char* name)
{
    static const char* const kNames[6] = {"Stand", "Walk", "Jump", "Die", "Fall", "Swim"};
    for (int i = 0; i < 6; ++i) {
        if (std::strcmp(name, kNames[i]) == 0) return i;
    }
    return 0;
}

} // namespace

QuorbleType::QuorbleType() : animations(kDefaultAnimations) {}

QuorbleType::QuorbleType(const std::string& path) : animations(kDefaultAnimations)
{
    read(path);
}

void QuorbleType::read(const std::string& path)
{
    TiXmlDocument doc;
    // An unreadable file leaves every value at its default, and only a debug line is written.
    if (!xmlread::loadDocument(path, doc)) {
        s3eDebugOutputString(unreadableXmlLine().c_str());
        return;
    }

    // Every element at any depth is tested, in document order; later ones win.
    std::vector<const TiXmlNode*> pending;
    // The stack is loaded last-to-first so the first top-level node is popped first; with children
    // pushed the same way, the pops form a depth-first walk in document order.
    for (const TiXmlNode* child = doc.LastChild(); child; child = child->PreviousSibling()) pending.push_back(child);
    while (!pending.empty()) {
        const TiXmlNode* node = pending.back();
        pending.pop_back();
        if (const TiXmlElement* element = node->ToElement()) {
            const char* tag = element->Value();
            if (std::strcmp(tag, "Quorble") == 0) {
                // Each read passes the current value as the fallback, so an attribute the element
                // lacks keeps the default or an earlier element's value.
                name = Attributes(*element).s("name", name);
            } else if (std::strcmp(tag, "Attributes") == 0) {
                const Attributes at(*element);
                moveSpeed = at.d("move_speed", moveSpeed);
                jumpHeight = at.d("jump_height", jumpHeight);
                fallSpeed = at.d("fall_speed", fallSpeed);
                points = at.i("points", points);
                waterCollision = at.a("water_collision", waterCollision);
                unlimitedBreath = at.flag("unlimited_breath", unlimitedBreath);
                autoJump = at.flag("auto_jump", autoJump);
                walksOnWall = at.flag("walks_on_wall", walksOnWall);
                walksThroughWall = at.flag("walks_trough_wall", walksThroughWall);
                resistantToSpikes = at.flag("resistant_to_spikes", resistantToSpikes);
            } else if (std::strcmp(tag, "Sounds") == 0) {
                const Attributes at(*element);
                soundDie = at.a("die", soundDie);
                soundJump1 = at.a("jump1", soundJump1);
                soundJump2 = at.a("jump2", soundJump2);
                soundJump4 = at.a("jump4", soundJump4);
                soundGoal = at.a("goal", soundGoal);
            } else if (std::strcmp(tag, "CollisionBox") == 0) {
                const Attributes at(*element);
                collisionWidth = static_cast<int16_t>(at.a("width", collisionWidth));
                collisionHeight = static_cast<int16_t>(at.a("height", collisionHeight));
                collisionOffset.x += at.a("xoffset", 0);
                // A y offset is taken only when the attribute is present; otherwise the default or
                // an earlier value stays.
                if (at.has("yoffset")) collisionOffset.y = at.a("yoffset");
            } else if (std::strcmp(tag, "Animations") == 0) {
                // Each child of Animations is one animation, chosen by its tag name; the outer
                // walk also visits these children later, but their tags match none of the five
                // cases there.
                for (const TiXmlElement* child = element->FirstChildElement(); child;
                     child = child->NextSiblingElement()) {
                    QuorbleAnimation& record = animations[animationIndex(child->Value())];
                    const Attributes at(*child);
                    record.frames = at.a("frames", record.frames);
                    record.x = at.a("x_offset", record.x);
                    record.y = at.a("y_offset", record.y);
                    record.width = at.a("width", record.width);
                    record.height = at.a("height", record.height);
                }
            }
        }
        // Then the node's children, in order.
        for (const TiXmlNode* child = node->LastChild(); child; child = child->PreviousSibling()) {
            pending.push_back(child);
        }
    }
}

void playJumpSounds(std::map<std::string, QuorbleType>& kinds, SoundManager& sound)
{
    for (auto& [key, kind] : kinds) {
        // Each kind plays its own three jump sounds for the number of its creatures that jumped,
        // and the count is cleared so the next step starts from zero.
        sound.playJumps(kind.jumpCount, kind.soundJump1, kind.soundJump2, kind.soundJump4);
        kind.jumpCount = 0;
    }
}
