#pragma once

#include "engine/Application.h"

namespace Zelk::Sdl {

// Opens web addresses with the desktop's handler (xdg-open), started directly with the address as its one
// argument: no shell ever sees the address.
class DesktopUrlOpener : public Engine::UrlOpener {
public:
    bool Open(const std::string& url) override;
};

} // namespace Zelk::Sdl
