/*
 * Keeps the map filled with pieces around the visible band. A starting piece enters itself in the
 * level map's list under its number, then tests its two connectors, which may destroy it or bring
 * in neighbours, and only then fills its slots with level buttons. When a piece has no map
 * reference of its own, LevelMap::main is used.
 */
#include "progression/MapLocation.h"

#include "ads/AdsManager.h"
#include "board/ContentAssistant.h"
#include "board/FieldBackground.h"
#include "core/Level.h"
#include "engine/World.h"
#include "progression/LevelButton.h"
#include "progression/LevelMap.h"
#include "ui/UIAssistant.h"

#include <spdlog/spdlog.h>

namespace Zelk {

void MapLocation::ApplyBackground() {
    ApplyBackground(background);
}

void MapLocation::ApplyBackground(const std::string& picture) {
    // Set before the event, so listeners that reload the background find the new name.
    FieldBackground::background = picture;
    UIAssistant::onScreenResize.Invoke();
}

int MapLocation::GetLevelCount() const {
    const Engine::Transform* buttons = transform().Find("Buttons");
    return buttons ? buttons->childCount() : 0;
}

void MapLocation::Start() {
    LevelMap* levelMap = map ? map.get() : LevelMap::main;
    if (levelMap)
        levelMap->locationsList[number] = this;
    OnPositionChanged();
    // The connector test may just have destroyed this piece, so no buttons are made for it then.
    if (IsDestroyed())
        return;
    CreateButtons();
    // Every new piece is a chance to show the advertisement that has loaded meanwhile.
    if (AdsManager::instance)
        AdsManager::instance->ShowInterstitial();
}

void MapLocation::CreateButtons() {
    Engine::Transform* buttons = transform().Find("Buttons");
    if (!buttons) {
        spdlog::error("I can't find Buttons folder");
        return;
    }
    const LevelMap* levelMap = map ? map.get() : LevelMap::main;
    if (!levelMap || !ContentAssistant::main)
        return;
    const int first = number >= 0 && number < static_cast<int>(levelMap->locationLevelNumber.size())
                          ? levelMap->locationLevelNumber[static_cast<std::size_t>(number)]
                          : 0;
    const int count = GetLevelCount();
    for (int j = 0; j < count; ++j) {
        // The stored number counts the levels before this piece: 20 gives its first slot level 21.
        // The first level that does not exist ends the loop, leaving the later slots empty.
        const int level = first + 1 + j;
        if (j >= buttons->childCount() || !Level::all().contains(level))
            break;
        LevelButton* button = ContentAssistant::main->GetItem<LevelButton>("LevelButton");
        if (!button)
            break;
        button->gameObject().name = "Level" + std::to_string(level);
        button->transform().SetParent(buttons->GetChild(j), false);
        button->transform().localPosition = Engine::Vector3::zero();
        button->level = level;
        button->Initialize();
    }
}

void MapLocation::OnPositionChanged() {
    LevelMap* levelMap = map ? map.get() : LevelMap::main;
    if (!levelMap || IsDestroyed())
        return;
    const int a = previousLocationConnector ? levelMap->IsVisible(previousLocationConnector->transform()) : 0;
    const int b = nextLocationConnector ? levelMap->IsVisible(nextLocationConnector->transform()) : 0;
    // Equal non-zero results mean both connectors lie off the same side, so the piece goes;
    // differing ones keep it. A missing connector counts as 0, like a visible one.
    if (a == b && a != 0) {
        const auto found = levelMap->locationsList.find(number);
        // Erased only while the entry is still this piece, so another one registered under the
        // same number stays listed.
        if (found != levelMap->locationsList.end() && found->second == this)
            levelMap->locationsList.erase(found);
        Engine::Destroy(&gameObject());
        return;
    }
    if (b == 0 && !nextLocation)
        nextLocation = levelMap->ShowNextLocation(*this);
    if (a == 0 && !previousLocation)
        previousLocation = levelMap->ShowPreviuosLocation(*this);
}

} // namespace Zelk
