// libFuzzer target for page files (data/ui/*.json): reading and checking any text never crashes, and a
// text that loads without a problem also lays its panels out and shows each of its pages.
//
//   scripts/fuzz builds and runs it over data/ui.
#include "engine/ContentProblems.h"
#include "engine/FieldReader.h"
#include "engine/World.h"
#include "game/GameStart.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"
#include "ui/UiContent.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

struct FuzzNames : Engine::ContentNames {
    bool HasSprite(std::string_view name) const override { return name == "PanelPopup" || name == "Star"; }
    bool HasClip(std::string_view name) const override { return name == "PopupShow"; }
    bool HasPrefab(std::string_view name) const override { return name == "LevelButton"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Zelk::GameStart::RegisterAll();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Zelk::UiContent ui;
    Engine::ContentProblems problems;
    ui.ParseFile("fuzz/ui.json", text, problems);
    FuzzNames names;
    ui.Check(names, problems);
    if (problems.empty() && ui.panels.size() <= 32) {
        Engine::World world;
        auto* service = world.CreateObject("UI")->AddComponent<Zelk::UIAssistant>();
        service->pages = ui.pages;
        for (const auto& panel : ui.panels)
            panel->Instantiate(world, &service->transform());
        service->CollectPanels();
        for (const Zelk::Page& page : ui.pages) {
            service->ShowPage(page, false);
            world.Step();
        }
    }
    return 0;
}
