#pragma once

#include "engine/Event.h"
#include "engine/Service.h"

#include <functional>
#include <string>
#include <vector>

namespace Zelk {

// The page service: shows pages by name and tells its listeners which page is shown.
//
// Pages are not loaded yet, so every name counts as a page; once they are, a name that matches no page
// will be ignored.
class UIAssistant : public Engine::Service<UIAssistant> {
public:
    using PageListener = std::function<void(const std::string&)>;

    // Raised with the page name after a page has been shown.
    static thread_local std::vector<PageListener> onShowPage;
    // Raised in the frame the screen size changes. Listeners keep their token and leave when removed.
    static thread_local Engine::Event<> onScreenResize;

    std::string currentPage;
    std::string previousPage;
    // Every page shown in this world, in order (tests and tools read what the player saw).
    std::vector<std::string> shownPages;

    // Dropped while a panel animation runs, and when the page is already shown.
    void ShowPage(const std::string& page_name, bool immediate = false);
    const std::string& GetCurrentPage() const { return currentPage; }

    // Public so that AddComponent and the loader can tell that this class updates.
    void Update() override;
};

} // namespace Zelk
