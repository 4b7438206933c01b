#pragma once
// Small data trees for the progress tests: packs, levels and progress files
// written into fresh temporary roots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/s3eFile.h"
#include "support/TempGameRoots.h"

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s3eFileMakeDirectory("xml");
        s3eFileMakeDirectory("xml/persistence");
        s3eFileMakeDirectory("xml/persistence/maps");
    }

    // A level file whose root carries the given attributes.
    void writeLevel(const std::string& gamePath, const std::string& attributes = "") const
    {
        roots.writeData(gamePath, "<?xml version=\"1.0\" ?>\n<Map " + attributes
                                      + ">\n    <Quorbles />\n</Map>\n");
    }

    // A pack folder "maps/<folder>/" with its pack file listing files, and a
    // level file for each of them.
    std::string writePack(const std::string& folder, const std::vector<std::string>& files,
                          const std::string& attributes = "") const
    {
        const std::string path = "./maps/" + folder + "/";
        std::string xml = "<?xml version=\"1.0\" ?>\n<Mappack " + attributes + ">\n";
        for (const auto& file : files) {
            xml += "    <Map path=\"" + file + "\" />\n";
            writeLevel("xml/maps/" + folder + "/" + file, "name=\"" + file + "\"");
        }
        xml += "</Mappack>\n";
        roots.writeData("xml/maps/" + folder + "/mappack.xml", xml);
        return path;
    }

    void writeList(const std::string& gamePath, const std::vector<std::string>& packPaths) const
    {
        std::string xml = "<?xml version=\"1.0\" ?>\n<Mappacks>\n";
        for (const auto& p : packPaths)
            xml += "    <Mappack path=\"" + p + "\" />\n";
        xml += "</Mappacks>\n";
        roots.writeData(gamePath, xml);
    }

    // A map progress file as the game writes it.
    static std::string mapProgress(const std::vector<std::pair<int, unsigned long long>>& runs,
                                   bool completed, bool visible, bool unlocked)
    {
        std::string xml = "<?xml version=\"1.0\" ?>\n<HighScores>\n";
        for (const auto& [points, time] : runs)
            xml += "    <HighScore points=\"" + std::to_string(points) + "\" time=\""
                   + std::to_string(time) + "\" />\n";
        xml += "</HighScores>\n<MapData completed=\"" + std::to_string(completed) + "\" visible=\""
               + std::to_string(visible) + "\" unlocked=\"" + std::to_string(unlocked) + "\" />\n";
        return xml;
    }

    TempGameRoots roots;
};
