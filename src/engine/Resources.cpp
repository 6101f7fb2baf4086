/*
 * Turns names from content into real paths below one root folder and reads, tests or lists the
 * files there. Every lookup goes through Locate first, which gives either a real path or a reason
 * for refusal, and callers must check the reason before using the path. Locate does not ask
 * whether the file exists, so the callers test that separately. The root is fixed in the
 * constructor and the other methods only read it.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Names come from content files, so a broken one is shown with its control characters escaped.
std::string Printable(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and
        // wrongly count as a control character. A newline comes out as \x0a.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

bool IsRegularFile(const fs::path& path) {
    // With the error code, a missing or unreachable path gives false instead of throwing. Symlinks
    // are followed, so a link to a regular file counts.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

Resources::Resources(const fs::path& dataFolder) {
    std::error_code ec;
    // Made absolute first, so that a later change of the working directory does not move the root.
    fs::path absolute = fs::absolute(dataFolder, ec);
    if (ec) {
        absolute = dataFolder;
    }
    root_ = fs::weakly_canonical(absolute, ec);
    if (ec) {
        root_ = absolute.lexically_normal();
    }
    if (!fs::is_directory(root_, ec)) {
        spdlog::debug("Resources: data folder {} does not exist", root_.string());
    }
}

Resources::Located Resources::Locate(std::string_view name) const {
    if (name.empty()) {
        return {{}, "the name is empty"};
    }
    // System calls end a path at the first NUL, so the file opened would differ from the name
    // checked.
    if (name.find('\0') != std::string_view::npos) {
        return {{}, "the name contains a NUL character"};
    }
    const fs::path relative{std::string(name)};
    // Must come before the join below: joining an absolute path to root_ would replace root_
    // altogether.
    if (relative.has_root_path()) {
        return {{}, "the name is absolute"};
    }
    // Refused in any position, so "a/../b.json" fails too although it would stay inside.
    for (const auto& part : relative) {
        if (part == "..") {
            return {{}, "the name goes up with '..'"};
        }
    }
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist, so a missing file passes here
    // and fails later in the caller's file test.
    fs::path real = fs::weakly_canonical(root_ / relative, ec);
    if (ec) {
        return {{}, fmt::format("the name cannot be resolved: {}", ec.message())};
    }
    if (!Inside(real)) {
        return {{}, "the name leads outside the data folder"};
    }
    return {std::move(real), ""};
}

bool Resources::Inside(const fs::path& real) const {
    // Part by part, so "/game/data-old" is not taken to be inside "/game/data".
    const auto mismatch = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    // True when all of the root's parts matched. The root itself therefore counts as inside, which
    // lets "." name it.
    return mismatch.first == root_.end();
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    const Located located = Locate(name);
    if (!located.refusal.empty()) {
        spdlog::debug("Resources: '{}' refused: {}", Printable(name), located.refusal);
        return std::nullopt;
    }
    if (!IsRegularFile(located.path)) {
        spdlog::debug("Resources: '{}' not found in {}", Printable(name), root_.string());
        return std::nullopt;
    }
    std::ifstream in(located.path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that failed to open has its fail bit set without end-of-file and is caught here. An
    // empty file passes and gives an empty string, not nullopt.
    if (!in.good() && !in.eof()) {
        spdlog::debug("Resources: '{}' could not be read", Printable(name));
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> Resources::ReadContent(std::string_view name, std::string& why,
                                                  std::uintmax_t maxSize) const {
    const Located located = Locate(name);
    if (!located.refusal.empty()) {
        why = "refused: " + located.refusal;
        return std::nullopt;
    }
    return ReadContentFile(located.path, why, maxSize);
}

bool Resources::Exists(std::string_view name) const {
    const Located located = Locate(name);
    return located.refusal.empty() && IsRegularFile(located.path);
}

fs::path Resources::Resolve(std::string_view name) const {
    Located located = Locate(name);
    if (!located.refusal.empty()) {
        throw std::runtime_error(
            fmt::format("Resource '{}' is refused: {}", Printable(name), located.refusal));
    }
    if (!IsRegularFile(located.path)) {
        throw std::runtime_error(
            fmt::format("Resource '{}' not found in the data folder {}", Printable(name), root_.string()));
    }
    // The explicit move is needed because a member of a local is not moved from automatically on
    // return.
    return std::move(located.path);
}

std::vector<std::string> Resources::ListFiles(std::string_view folder, std::string_view extension,
                                              std::vector<std::string>* refused) const {
    const Located located = Locate(folder);
    if (!located.refusal.empty()) {
        spdlog::debug("Resources: folder '{}' refused: {}", Printable(folder), located.refusal);
        return {};
    }
    // path.extension() includes the dot, so "json" becomes ".json" before comparing. The
    // comparison is case-sensitive.
    std::string wanted(extension);
    if (!wanted.empty() && wanted.front() != '.') {
        wanted.insert(wanted.begin(), '.');
    }

    const fs::path prefix{std::string(folder)};
    std::vector<std::string> names;
    std::error_code ec;
    // Stepping with increment(ec) ends the loop on an error instead of throwing, and the names
    // found so far are still returned.
    for (fs::directory_iterator it(located.path, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (!IsRegularFile(path) || (!wanted.empty() && path.extension().string() != wanted)) {
            continue;
        }
        // Normalizing drops a leading "./", so folder "." with a.json gives "a.json", a name the
        // other methods take as it is.
        std::string name = (prefix / path.filename()).lexically_normal().generic_string();
        // A symlink in the folder may still point outside; LoadText would refuse it, so it is not listed.
        if (Locate(name).refusal.empty()) {
            names.push_back(std::move(name));
        } else if (refused) {
            refused->push_back(std::move(name));
        }
    }
    if (refused) {
        // Sorts the caller's whole list, including entries it held before the call.
        std::sort(refused->begin(), refused->end());
    }
    if (ec) {
        spdlog::debug("Resources: folder '{}' could not be listed: {}", Printable(folder), ec.message());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Engine
