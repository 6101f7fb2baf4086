#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <string>

namespace Zelk {

// Shows its direct children while the player's count of one item compares to `value` as `mustBe` says,
// and hides them otherwise.
class ItemMask : public Engine::Component {
public:
    enum class Comparison { Less = 0, Greater = 1, Equal = 2, EqualLess = 3, EqualGreater = 4 };

    std::string itemID;
    Comparison mustBe = Comparison::Less;
    std::int32_t value = 1;

    static bool Holds(Comparison mustBe, std::int32_t count, std::int32_t value);
    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int refreshToken_ = 0;
};

} // namespace Zelk
