#include "level/QuorbleType.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

#include "level/XmlReading.h"
#include "platform/s3eDebug.h"

QuorbleType gDefaultQuorbleType;

namespace {

const std::array<QuorbleAnimation, 6> kDefaultAnimations = {{
    {1, 0, 0, 32, 64},     // Stand
    {2, 0, 0, 32, 64},     // Walk
    {1, 32, 0, 32, 64},    // Jump
    {3, 320, 448, 64, 64}, // Die
    {2, 0, 0, 32, 64},     // Fall
    {2, 0, 0, 32, 64},     // Swim
}};

int animationIndex(const char* name)
{
    static const char* const kNames[6] = {"Stand", "Walk", "Jump", "Die", "Fall", "Swim"};
    for (int i = 0; i < 6; ++i) {
        if (std::strcmp(name, kNames[i]) == 0) return i;
    }
    return 0;
}

bool isFlag(const char* text) { return xmlread::readInteger(text) != 0; }

} // namespace

QuorbleType::QuorbleType() : animations(kDefaultAnimations) {}

QuorbleType::QuorbleType(const std::string& path) : animations(kDefaultAnimations)
{
    read(path);
}

void QuorbleType::read(const std::string& path)
{
    TiXmlDocument doc;
    if (!xmlread::loadDocument(path, doc)) {
        s3eDebugOutputString("Can not read XML file.\n");
        return;
    }

    // Every element at any depth is tested, in document order; later ones win.
    std::vector<const TiXmlNode*> pending;
    for (const TiXmlNode* child = doc.LastChild(); child; child = child->PreviousSibling()) pending.push_back(child);
    while (!pending.empty()) {
        const TiXmlNode* node = pending.back();
        pending.pop_back();
        if (const TiXmlElement* element = node->ToElement()) {
            const char* tag = element->Value();
            if (std::strcmp(tag, "Quorble") == 0) {
                if (const char* text = element->Attribute("name")) name = text;
            } else if (std::strcmp(tag, "Attributes") == 0) {
                for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
                    const char* key = a->Name();
                    const char* value = a->Value();
                    if (std::strcmp(key, "move_speed") == 0) moveSpeed = xmlread::readDouble(value, moveSpeed);
                    else if (std::strcmp(key, "jump_height") == 0) jumpHeight = xmlread::readDouble(value, jumpHeight);
                    else if (std::strcmp(key, "fall_speed") == 0) fallSpeed = xmlread::readDouble(value, fallSpeed);
                    else if (std::strcmp(key, "points") == 0) points = xmlread::readInt(value, points);
                    else if (std::strcmp(key, "water_collision") == 0) waterCollision = xmlread::readInteger(value);
                    else if (std::strcmp(key, "unlimited_breath") == 0) unlimitedBreath = isFlag(value);
                    else if (std::strcmp(key, "auto_jump") == 0) autoJump = isFlag(value);
                    else if (std::strcmp(key, "walks_on_wall") == 0) walksOnWall = isFlag(value);
                    else if (std::strcmp(key, "walks_trough_wall") == 0) walksThroughWall = isFlag(value);
                    else if (std::strcmp(key, "resistant_to_spikes") == 0) resistantToSpikes = isFlag(value);
                }
            } else if (std::strcmp(tag, "Sounds") == 0) {
                for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
                    const char* key = a->Name();
                    const int32_t value = xmlread::readInteger(a->Value());
                    if (std::strcmp(key, "die") == 0) soundDie = value;
                    else if (std::strcmp(key, "jump1") == 0) soundJump1 = value;
                    else if (std::strcmp(key, "jump2") == 0) soundJump2 = value;
                    else if (std::strcmp(key, "jump4") == 0) soundJump4 = value;
                    else if (std::strcmp(key, "goal") == 0) soundGoal = value;
                }
            } else if (std::strcmp(tag, "CollisionBox") == 0) {
                for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
                    const char* key = a->Name();
                    const int32_t value = xmlread::readInteger(a->Value());
                    if (std::strcmp(key, "width") == 0) collisionWidth = static_cast<int16_t>(value);
                    else if (std::strcmp(key, "height") == 0) collisionHeight = static_cast<int16_t>(value);
                    else if (std::strcmp(key, "xoffset") == 0) collisionOffset.x += value;
                    else if (std::strcmp(key, "yoffset") == 0) collisionOffset.y = value;
                }
            } else if (std::strcmp(tag, "Animations") == 0) {
                for (const TiXmlElement* child = element->FirstChildElement(); child;
                     child = child->NextSiblingElement()) {
                    QuorbleAnimation& record = animations[animationIndex(child->Value())];
                    for (const TiXmlAttribute* a = child->FirstAttribute(); a; a = a->Next()) {
                        const char* key = a->Name();
                        const int32_t value = xmlread::readInteger(a->Value());
                        if (std::strcmp(key, "frames") == 0) record.frames = value;
                        else if (std::strcmp(key, "x_offset") == 0) record.x = value;
                        else if (std::strcmp(key, "y_offset") == 0) record.y = value;
                        else if (std::strcmp(key, "width") == 0) record.width = value;
                        else if (std::strcmp(key, "height") == 0) record.height = value;
                    }
                }
            }
        }
        // Then the node's children, in order.
        for (const TiXmlNode* child = node->LastChild(); child; child = child->PreviousSibling()) {
            pending.push_back(child);
        }
    }
}
