#pragma once

#include <string>
#include <vector>

namespace Zelk {

// An object that looks phrases up by keys of its own making. The game never asks; the content check
// does, to find keys that no phrase file has.
class INeedLocalization {
public:
    virtual ~INeedLocalization() = default;
    virtual std::vector<std::string> RequriedLocalizationKeys() const = 0;
};

} // namespace Zelk
