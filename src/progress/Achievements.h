#pragma once
// Achievements: records with their own progress file
// ("xml/persistence/achievements.xml") and an event check the game runs when a
// creature dies (mask 1) and when a level is passed (mask 3). The game defines
// no achievement yet, so the list stays empty and the check changes nothing; the
// record layout, the file and the check are what a future achievement keeps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlayerFileWriter;
class PlayerProgress;

class Achievement {
public:
    virtual ~Achievement() = default;
    // Whether the event completes the achievement.
    virtual bool check(uint32_t mask);

    bool active = true;
    std::string firstText;
    std::string name;
    std::string thirdText;   // shown under the name on the detail view
    std::vector<uint32_t> triggers;
    bool completed = false;
    bool visible = false;
    bool unlocked = false;
};

class AchievementList {
public:
    AchievementList() = default;
    AchievementList(AchievementList&&) = default;
    AchievementList& operator=(AchievementList&&) = default;

    void save() const;
    size_t size() const { return achievements.size(); }

    std::vector<std::unique_ptr<Achievement>> achievements;
    PlayerFileWriter* files = nullptr;   // saves go through it, and reads wait for it, when set; not owned
};

// Builds the (empty) list and applies the achievement file to it.
AchievementList loadAchievements();
// Applies the achievement file to list.
void applyAchievementFile(AchievementList& list);

// The event check on list.
void checkAchievements(AchievementList& list, uint32_t mask);
// The event check on the player's list (nothing without player progress).
void checkAchievements(PlayerProgress* progress, uint32_t mask);
