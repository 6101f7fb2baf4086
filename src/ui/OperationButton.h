#pragma once

#include "engine/Component.h"

#include <string>

namespace Zelk {

// Wires the button on its object to one of the rules' operations by name (see UiOperations): a click
// runs `operation` with `parameter`.
class OperationButton : public Engine::Component {
public:
    std::string operation;
    std::string parameter;

protected:
    void Start() override;
};

} // namespace Zelk
