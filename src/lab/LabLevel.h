#pragma once

#include "core/LevelProfile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Zelk::Lab {

// A level as the lab was given it: a number of the shipped index, or a level file read on its own.
struct LabLevel {
    std::shared_ptr<const LevelProfile> profile;
    int number = 0;       // its number in the index; 0 for a level file
    std::string name;     // what the user wrote, for reports ("3", "levels/new.json")
    std::string fileName; // a level file's name, as its messages name it
    std::string fileText; // a level file's text, kept so a replay needs no path
    std::string comment;  // what the level file's "comment" says it teaches (ReadComment)

    // A whole number names a level of the index, anything else a level file. Throws std::runtime_error
    // naming the file, the level and the field when the file cannot be read, or the level does not exist.
    static LabLevel Resolve(const std::string& spec);
    // A level file's text as a replay carries it, with the name the level was given when recorded (a
    // path as the user wrote it; only a name, never opened).
    static LabLevel FromText(const std::string& text, const std::string& name);

    // Reads each level's `comment` from its file: its text, or the file the index of `data` lists for its
    // number. The game does not keep it; the designers' report shows it. Left empty when there is none.
    static void ReadComments(std::vector<LabLevel>& levels, const std::filesystem::path& data);
};

} // namespace Zelk::Lab
