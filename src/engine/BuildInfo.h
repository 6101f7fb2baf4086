#pragma once

#include <string>

namespace Engine {

// Which build a program is. Seeded play is the same only for the same build (other compiler flags may
// round differently), so whatever records plays (shard files, play --json, the designers' report) carries
// this, and --version prints it.
struct BuildInfo {
    static const char* const kVersion; // the project's version, "0.1.0"
    static const char* const kCommit;  // the commit built, "-modified" with changes on top; "unknown"
    static const char* const kType;    // the build type and the compiler, "Debug, GNU 12.2.0"

    // One line that tells builds apart: "0.1.0 a9bec5a1b2c3 (Debug, GNU 12.2.0)".
    static std::string Identity() { return std::string(kVersion) + " " + kCommit + " (" + kType + ")"; }
};

} // namespace Engine
