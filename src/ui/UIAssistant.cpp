/*
 * Builds the interface from the content's pages and panels and switches between pages by showing
 * and hiding panels. Awake instantiates the panels under a canvas below this object; Start then
 * gathers them into the panel list and shows the default page, so that order matters. ShowPage
 * works on that list: it records the page, sets the panels' visibility, tells the listeners, and
 * last applies music and time scale. Update watches the screen size and raises the resize event.
 */
#include "ui/UIAssistant.h"

#include "audio/AudioAssistant.h"
#include "engine/Canvas.h"
#include "engine/Content.h"
#include "engine/Input.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/CPanel.h"
#include "ui/UiContent.h"

#include <algorithm>

namespace Zelk {

// Thread-local, so a listener hears only the events raised on the thread where it subscribed.
thread_local Engine::Event<std::string> UIAssistant::onShowPage;
thread_local Engine::Event<> UIAssistant::onScreenResize;

namespace {

bool Lists(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

Engine::Vector2 CurrentScreenSize() {
    return {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
}

} // namespace

void UIAssistant::Awake() {
    screenSize = CurrentScreenSize();
    // The pages come with the content (the game's content set read them).
    if (const UiContent* ui = world().content() ? world().content()->Table<UiContent>() : nullptr) {
        pages = ui->pages;
        Engine::GameObject* canvas = world().CreateObject("Canvas", &transform());
        canvas->AddComponent<Engine::Canvas>();
        // In file order, which is the order they are drawn in: later panels lie over earlier ones.
        for (const auto& panel : ui->panels)
            panel->Instantiate(world(), &canvas->transform());
    }
}

void UIAssistant::Start() {
    CollectPanels();
    if (const Page* page = GetDefaultPage())
        ShowPage(*page, true);
}

void UIAssistant::Update() {
    const Engine::Vector2 size = CurrentScreenSize();
    if (size.x != screenSize.x || size.y != screenSize.y) {
        screenSize = size;
        onScreenResize.Invoke();
    }
}

void UIAssistant::CollectPanels() {
    // Starts over, so it can be called again after UImodules or the panels below this object have
    // changed.
    panels.clear();
    for (CPanel* p : gameObject().GetComponentsInChildren<CPanel>(true))
        panels.emplace_back(p);
    for (const Engine::Ref<Engine::GameObject>& module : UImodules)
        if (module)
            for (CPanel* p : module->GetComponentsInChildren<CPanel>(true))
                panels.emplace_back(p);
}

void UIAssistant::ShowPage(const std::string& page_name, bool immediate) {
    if (const Page* page = FindPage(page_name))
        ShowPage(*page, immediate);
}

void UIAssistant::ShowPage(const Page& pageIn, bool immediate) {
    // While CPanel::uiAnimation is above zero the request is dropped, not queued; a caller that
    // must get its page has to ask again.
    if (CPanel::uiAnimation > 0)
        return;
    // Asking for the current page does nothing: no event, no music, and previousPage stays as it
    // was.
    if (currentPage == pageIn.name)
        return;
    // Listeners may change the page list; work on this page's own copy.
    const Page page = pageIn;
    previousPage = currentPage;
    currentPage = page.name;
    shownPages.push_back(page.name);
    for (const Engine::Ref<CPanel>& ref : panels) {
        CPanel* panel = ref.get();
        if (!panel)
            continue;
        const std::string& name = panel->gameObject().name;
        // A listed panel is shown even when frozen; freez and ignoring_panels only keep a panel
        // from being hidden.
        if (Lists(page.panels, name))
            panel->SetVisible(true, immediate);
        else if (!Lists(page.ignoring_panels, name) && !panel->freez)
            panel->SetVisible(false, immediate);
    }
    // The page names and the panels are already set here, so a listener sees the new currentPage.
    onShowPage.Invoke(page.name);
    if (page.soundtrack != "-")
        if (AudioAssistant* audio = AudioAssistant::main; audio && audio->currentTrack != page.soundtrack)
            audio->PlayMusic(page.soundtrack);
    if (page.setTimeScale)
        world().time().timeScale = page.timeScale;
}

void UIAssistant::ShowPreviousPage() {
    // ShowPage exchanges the two names, so calls alternate: on Pause after Field, the first call
    // shows Field and the second shows Pause again.
    ShowPage(previousPage);
}

void UIAssistant::SetPanelVisible(const std::string& panel_name, bool visible, bool immediate) {
    if (CPanel* panel = FindPanel(panel_name))
        panel->SetVisible(visible, immediate);
}

void UIAssistant::FreezPanel(const std::string& panel_name, bool value) {
    if (CPanel* panel = FindPanel(panel_name))
        panel->freez = value;
}

void UIAssistant::HideAll() {
    for (const Engine::Ref<CPanel>& ref : panels)
        if (CPanel* panel = ref.get())
            panel->SetVisible(false, false);
}

const Page* UIAssistant::GetDefaultPage() const {
    for (const Page& page : pages)
        if (page.default_page)
            return &page;
    return nullptr;
}

const Page* UIAssistant::FindPage(const std::string& page_name) const {
    for (const Page& page : pages)
        if (page.name == page_name)
            return &page;
    return nullptr;
}

CPanel* UIAssistant::FindPanel(const std::string& panel_name) const {
    for (const Engine::Ref<CPanel>& ref : panels)
        if (CPanel* panel = ref.get(); panel && panel->gameObject().name == panel_name)
            return panel;
    return nullptr;
}

} // namespace Zelk
