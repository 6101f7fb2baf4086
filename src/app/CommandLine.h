#pragma once

// What zelk and zelk-lab share on their command lines: --version and what a usage error exits with.
#include "engine/BuildInfo.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace App {

// `PROGRAM --version`: the version, the commit built and the build type, one per line.
inline std::string VersionText(const std::string& program) {
    return program + " " + Engine::BuildInfo::kVersion + "\ncommit " + Engine::BuildInfo::kCommit +
           "\nbuild " + Engine::BuildInfo::kType;
}

// Parses the command line. Nothing when the program goes on; else the exit code: 0 after --help or
// --version, 2 for a usage error (an unknown option, a value out of range, a missing argument), with
// CLI11's message and a pointer to --help.
inline std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
}

} // namespace App
