#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Service.h"
#include "ui/Page.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class ContentNames;
}

namespace Zelk {

class CPanel;

// The page service: shows pages by name, which makes exactly their panels appear, and tells its listeners
// which page is shown. At creation it lays the game's panels (data/ui) out on a canvas of its own.
class UIAssistant : public Engine::Service<UIAssistant> {
public:
    // Raised with the page name after a page has been shown. Listeners keep their token and leave when
    // removed.
    static thread_local Engine::Event<std::string> onShowPage;
    // Raised in the frame the screen size changes.
    static thread_local Engine::Event<> onScreenResize;

    // Further interface roots whose panels also belong to the service.
    std::vector<Engine::Ref<Engine::GameObject>> UImodules;
    Engine::Vector2 screenSize;
    std::vector<Engine::Ref<CPanel>> panels;
    std::vector<Page> pages;
    std::string currentPage;
    std::string previousPage;
    // Every page shown in this world, in order (tests and tools read what the player saw).
    std::vector<std::string> shownPages;

    void ShowPage(const std::string& page_name, bool immediate = false);
    void ShowPage(const Page& page, bool immediate);
    void ShowPreviousPage();
    const std::string& GetCurrentPage() const { return currentPage; }
    void SetPanelVisible(const std::string& panel_name, bool visible, bool immediate = false);
    void FreezPanel(const std::string& panel_name, bool value);
    void HideAll();
    const Page* GetDefaultPage() const;
    const Page* FindPage(const std::string& page_name) const;
    CPanel* FindPanel(const std::string& panel_name) const;
    // Gathers the panels below this object and below each of UImodules, inactive ones included.
    void CollectPanels();

protected:
    void Update() override;

protected:
    void Awake() override;
    void Start() override;
};

} // namespace Zelk
