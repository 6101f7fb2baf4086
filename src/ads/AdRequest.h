#pragma once

#include <map>
#include <string>
#include <vector>

namespace Zelk {

// What an advertisement request carries to the network: who is testing, what the player is, and the
// player's consent in the extras.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    int gender = 0; // 1 male, 2 female, 0 unknown
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
    bool tagForChildDirectedTreatment = false;
    std::map<std::string, std::string> extras;
};

} // namespace Zelk
