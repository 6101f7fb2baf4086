#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Hands a web address to the system's browser. The desktop's opener starts the system's URL handler
// with the address as its one argument; phones have their own.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the system could not be asked.
    virtual bool Open(const std::string& url) = 0;
};

// The application's services towards the system, per world. Without an opener (headless worlds, tests)
// the addresses are only recorded.
struct AppServices {
    UrlOpener* urlOpener = nullptr;      // not owned
    std::vector<std::string> openedUrls; // every address handed on, in order
    bool quitRequested = false;          // the game asked to end; the program's loop ends the run
};

class Application {
public:
    // Only plain http and https addresses without spaces or control characters: anything else (a file,
    // a program's own scheme, an option for the handler) could make the system do more than show a page.
    static bool IsWebAddress(std::string_view url);
    // Opens the address in the system browser of the current world's platform. A refused address, or one
    // the system could not take, gives false and a log line.
    static bool OpenURL(const std::string& url);
    // Asks the program running the current world to end after this frame.
    static void Quit();
};

} // namespace Engine
