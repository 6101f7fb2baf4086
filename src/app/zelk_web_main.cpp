// zelk in a browser page: main() of the web module. What the page's own tests read of the game lives in
// zelk_web_test_hooks.cpp, built only into the test module (scripts/web-test), never into the player's.
#include "engine/Log.h"
#include "platform/web/WebGame.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

// A whole non-negative number, or nothing.
template <typename T> std::optional<T> Number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

// The page passes its address's settings as arguments: level=N, seed=N, frames=N.
int main(int argc, char** argv) {
    Engine::SetupLogging(spdlog::level::info);
    Zelk::Web::WebOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : arg.substr(eq + 1);
        if (name == "level" && Number<int>(value))
            options.level = *Number<int>(value);
        else if (name == "seed" && Number<std::uint64_t>(value))
            options.seed = Number<std::uint64_t>(value);
        else if (name == "frames" && Number<int>(value) && *Number<int>(value) <= 100000)
            options.frames = Number<int>(value);
        else
            spdlog::warn("the page's setting {} is not one of level=N, seed=N, frames=N; left alone", arg);
    }
    return Zelk::Web::WebGame::Start(options);
}
