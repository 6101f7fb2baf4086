#pragma once

#include "engine/TextFile.h"

#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Zelk {

// Reads a content file of kind T once per process and shares it read-only with every world, on any
// thread. `parse(text, fileName)` gives a result with `std::optional<T> value` and `errors`; a file that
// cannot be read or parsed throws std::runtime_error listing every problem, and a later call tries again.
template <class T, class Parse> const T& LoadOnce(const std::filesystem::path& file, Parse parse) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<const T>> loaded;
    std::lock_guard lock(mutex);
    const std::filesystem::path key = file.lexically_normal();
    if (const auto found = loaded.find(key); found != loaded.end())
        return *found->second;
    const std::optional<std::string> text = Engine::ReadTextFile(file);
    if (!text)
        throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    auto result = parse(*text, file.string());
    if (!result.value)
        throw std::runtime_error(fmt::format("{}", fmt::join(result.errors, "\n")));
    return *loaded.emplace(key, std::make_unique<const T>(std::move(*result.value))).first->second;
}

} // namespace Zelk
