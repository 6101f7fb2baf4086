/*
 * Builds a centred grid of level buttons from a template and the local profile. Enabling the
 * component and a "LevelList" page event both lead to Rebuild, which throws the old buttons away
 * and makes new ones, so no button is ever updated in place. Each button gets its position, the
 * operation that OperationButton runs on a click, its lock state and a star line worked out from
 * the stored best score.
 */
#include "ui/LevelListView.h"

#include "core/Level.h"
#include "engine/Button.h"
#include "engine/Content.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progression/ProfileAssistant.h"
#include "ui/OperationButton.h"
#include "ui/UIAssistant.h"

#include <algorithm>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace Zelk {

void LevelListView::Awake() {
    // The lambda holds a bare `this`, so OnDestroy has to remove it by the token kept here. A list
    // that is off skips the event, since OnEnable rebuilds it anyway.
    pageListener_ = UIAssistant::onShowPage.AddListener([this](const std::string& page) {
        if (page == "LevelList" && gameObject().activeInHierarchy())
            Rebuild();
    });
}

void LevelListView::OnDestroy() {
    UIAssistant::onShowPage.RemoveListener(pageListener_);
}

void LevelListView::OnEnable() {
    Rebuild();
}

void LevelListView::Rebuild() {
    // The old buttons go before the template is looked up, so a missing template leaves the list
    // empty, not stale.
    for (Engine::Transform* child : transform().children())
        world().Destroy(&child->gameObject());
    const Engine::Content* content = world().content();
    const Engine::Prefab* prefab = content ? content->FindPrefab(buttonPrefab) : nullptr;
    if (!prefab) {
        spdlog::debug("LevelListView: no template '{}'", buttonPrefab);
        return;
    }
    const ProfileAssistant* profiles = ProfileAssistant::main;
    const UserProfile* profile =
        profiles && profiles->local_profile ? profiles->local_profile.get() : nullptr;
    // Without a profile only levels numbered up to 1 are open.
    const int open = profile ? profile->current_level : 1;
    const int count = static_cast<int>(Level::all().size());
    // A column count of zero or less would break the divisions below.
    const int cols = std::max(1, columns);
    // Rounds up: 10 levels in 4 columns give (10 + 3) / 4 = 3 rows.
    const int rows = (count + cols - 1) / cols;
    int at = 0;
    for (const auto& [number, level] : Level::all()) {
        Engine::GameObject* button = prefab->Instantiate(world(), &transform());
        button->name = fmt::format("Level{}", number);
        const int col = at % cols;
        const int row = at / cols;
        // A short last row is centred like the full ones.
        const int inRow = std::min(cols, count - row * cols);
        ++at;
        // Offsets are taken from the grid's centre. With 10 levels, 4 columns and cells of 220,
        // index 9 has column 1, row 2 and inRow 2, so x = (1 - 0.5) * 220 = 110 and y = (1 - 2) *
        // 220 = -220.
        if (auto* rt = button->GetComponent<Engine::RectTransform>())
            rt->anchoredPosition = {
                (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * cellSize.x,
                (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * cellSize.y};
        if (auto* op = button->GetComponent<OperationButton>()) {
            op->operation = "LoadLevel";
            op->parameter = std::to_string(number);
        }
        const bool isOpen = number <= open;
        if (auto* b = button->GetComponent<Engine::Button>())
            b->interactable = isOpen;
        if (!isOpen)
            if (auto* image = button->GetComponent<Engine::Image>())
                image->color = lockedColor;
        // The order of the texts matters: the first takes the number, the second, if there is one,
        // the stars.
        const std::vector<Engine::Text*> texts = button->GetComponentsInChildren<Engine::Text>(true);
        if (!texts.empty())
            texts[0]->text = std::to_string(number);
        // The stars of a level passed before, from its best score.
        if (texts.size() > 1 && profile) {
            const std::int32_t best = profile->GetScore(number);
            // Tested from the highest threshold down, so the first match is the best rating. A
            // positive score below the first threshold shows three hollow stars; zero or less
            // shows no line at all.
            const int stars = best <= 0                        ? 0
                              : best >= level->thirdStarScore  ? 3
                              : best >= level->secondStarScore ? 2
                              : best >= level->firstStarScore  ? 1
                                                               : 0;
            std::string line;
            for (int s = 0; s < 3; ++s)
                line += s < stars ? "\u2605" : "\u2606";
            texts[1]->text = best > 0 ? line : "";
        }
    }
}

} // namespace Zelk
