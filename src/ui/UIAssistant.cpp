#include "ui/UIAssistant.h"

#include "engine/World.h"
#include "ui/CPanel.h"

namespace Zelk {

thread_local std::vector<UIAssistant::PageListener> UIAssistant::onShowPage;
thread_local Engine::Event<> UIAssistant::onScreenResize;

void UIAssistant::Update() {
    if (world().input().screenResized())
        onScreenResize.Invoke();
}

void UIAssistant::ShowPage(const std::string& page_name, bool immediate) {
    (void)immediate; // chooses between animated and instant panels, which come with the pages
    if (CPanel::uiAnimation > 0)
        return;
    if (currentPage == page_name)
        return;
    previousPage = currentPage;
    currentPage = page_name;
    shownPages.push_back(page_name);
    // A listener may subscribe another while we call it.
    const std::vector<PageListener> listeners = onShowPage;
    for (const PageListener& listener : listeners)
        if (listener)
            listener(page_name);
}

} // namespace Zelk
