/*
 * Gives the component registry a name for each store component and a function that fills its
 * fields from a FieldReader. Where values are tested, the reads come first, since the tests look
 * at what was just read. Problems are reported only while the reader is checking; otherwise the
 * same functions fill the fields and report nothing of their own. The two kinds of offer share
 * ReadOffer() and, through it, CheckGoods().
 */
#include "store/StoreComponents.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "store/ItemCounter.h"
#include "store/ItemMask.h"
#include "store/LocalPurchasing.h"
#include "store/SpinWheel.h"
#include "store/StoreMessages.h"
#include "store/ZelkStoreAssistant.h"
#include "store/ZelkStorePurchaser.h"

#include <mutex>

namespace Zelk {

namespace {

// Identifiers the stored inventory can hold; a count of goods below zero would take items away.
void CheckGoods(Engine::FieldReader& f, const std::string& goodId, std::int32_t goodCount) {
    // Nothing is clamped or replaced here: outside a check, a count of -1 stays in the component
    // as read.
    if (!f.checking())
        return;
    // Only the form of the identifier is tested; one that the catalogue does not list passes too.
    if (!IsItemIdentifier(goodId))
        f.Problem("goodId",
                  "expected an item identifier (not empty, without ';' or ':'), got \"" + goodId + "\"");
    if (goodCount < 0)
        f.Problem("goodCount", "expected 0 or more, got " + std::to_string(goodCount));
}

// The fields both kinds of offer have.
void ReadOffer(Engine::FieldReader& f, StoreOffer& c) {
    f.Read("price", c.price);
    f.Read("purchaseButton", c.purchaseButton);
    f.Read("goodId", c.goodId);
    f.Read("goodCount", c.goodCount);
    // Must follow the two reads above: before them it would judge the defaults instead of the
    // data.
    CheckGoods(f, c.goodId, c.goodCount);
}

} // namespace

void RegisterStoreComponents() {
    static std::once_flag once;
    // A second caller waits here until the first has added everything. An exception thrown inside
    // leaves the flag unset, so the next call would run the whole list again.
    std::call_once(once, [] {
        auto& registry = Engine::ComponentRegistry::Instance();
        // Has no fields to read: the component takes its items and products from the content's
        // StoreConfig in Awake().
        registry.Add<ZelkStoreAssistant>("ZelkStoreAssistant",
                                         [](ZelkStoreAssistant&, Engine::FieldReader&) {});
        registry.Add<ZelkStorePurchaser>(
            "ZelkStorePurchaser", [](ZelkStorePurchaser& c, Engine::FieldReader& f) {
                f.Read("seedsCount", c.seedsCount);
                // ZelkStoreAssistant::Grant() subtracts the price, so one below zero would add
                // seeds: 10 seeds and a price of -50 would leave 60. A price of 0 is allowed.
                if (f.checking() && c.seedsCount < 0)
                    f.Problem("seedsCount",
                              "a price in seeds cannot be below 0, got " + std::to_string(c.seedsCount));
                ReadOffer(f, c);
            });
        registry.Add<ZelkStorePurchaserIAP>("ZelkStorePurchaserIAP",
                                            [](ZelkStorePurchaserIAP& c, Engine::FieldReader& f) {
                                                ReadOffer(f, c);
                                                f.Read("sku", c.sku);
                                            });
        registry.Add<StoreMessages>("StoreMessages", [](StoreMessages& c, Engine::FieldReader& f) {
            f.Read("line", c.line);
            f.Read("lineText", c.lineText);
            f.Read("card", c.card);
            f.Read("cardText", c.cardText);
            f.Read("closeButton", c.closeButton);
            f.Read("seconds", c.seconds);
        });
        registry.Add<ItemCounter>("ItemCounter", [](ItemCounter& c, Engine::FieldReader& f) {
            f.Read("label", c.label);
            f.Read("itemID", c.itemID);
        });
        registry.Add<ItemMask>("ItemMask", [](ItemMask& c, Engine::FieldReader& f) {
            using C = ItemMask::Comparison;
            f.Read("itemID", c.itemID);
            // The texts are what the data holds: an enumerator can be renamed without touching the
            // data, but a changed text no longer matches data already written.
            f.ReadEnum("mustBe", c.mustBe,
                       {{"Less", C::Less},
                        {"Greater", C::Greater},
                        {"Equal", C::Equal},
                        {"EqualLess", C::EqualLess},
                        {"EqualGreater", C::EqualGreater}});
            f.Read("value", c.value);
        });
        registry.Add<SpinWheel>("SpinWheel", [](SpinWheel& c, Engine::FieldReader& f) {
            f.Read("spinButton", c.spinButton);
            f.Read("stopButton", c.stopButton);
            f.Read("freeCounter", c.freeCounter);
            f.Read("spinCounter", c.spinCounter);
            f.Read("seedCounter", c.seedCounter);
            f.Read("locker", c.locker);
            f.Read("rewardIcon", c.rewardIcon);
            f.Read("wheel", c.wheel);
            f.Read("cursor", c.cursor);
            f.Read("speed", c.speed);
            f.Read("spinCost", c.spinCost);
            f.ReadClip("cursorClipName", c.cursorClipName);
            // The same limit as for seedsCount: 0 makes a spin free, and anything lower is
            // reported.
            if (f.checking() && c.spinCost < 0)
                f.Problem("spinCost",
                          "a price in seeds cannot be below 0, got " + std::to_string(c.spinCost));
        });
        registry.Add<LocalPurchasePage>("LocalPurchasePage",
                                        [](LocalPurchasePage& c, Engine::FieldReader& f) {
                                            f.Read("productLabel", c.productLabel);
                                            f.Read("priceLabel", c.priceLabel);
                                            f.Read("confirmButton", c.confirmButton);
                                            f.Read("cancelButton", c.cancelButton);
                                            f.Read("failButton", c.failButton);
                                        });
    });
}

} // namespace Zelk
