/*
 * Checks web addresses before handing them to the world's opener, and passes on the wish to quit
 * as a flag in the same AppServices.
 */
#include "engine/Application.h"

#include "engine/World.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Engine {

bool Application::IsWebAddress(std::string_view url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    const std::size_t scheme = url.find("://") + 3;
    return web && url.size() > scheme && std::none_of(url.begin(), url.end(), [](char c) {
               const auto u = static_cast<unsigned char>(c);
               return u <= 0x20 || u == 0x7f;
           });
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        spdlog::warn("not opening '{}': only http and https addresses are opened", url);
        return false;
    }
    World& world = World::Current();
    AppServices& app = world.app();
    // Recorded before the attempt, so a failed opening is listed too.
    app.openedUrls.push_back(url);
    if (app.urlOpener && !app.urlOpener->Open(url)) {
        spdlog::warn("the system could not open '{}'", url);
        return false;
    }
    return true;
}

void Application::Quit() {
    World::Current().app().quitRequested = true;
}

} // namespace Engine
