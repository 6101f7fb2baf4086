#include "platform/sdl/DesktopUrlOpener.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Zelk::Sdl {

bool DesktopUrlOpener::Open(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ); error != 0) {
        spdlog::warn("cannot start xdg-open: error {}", error);
        return false;
    }
    // The handler returns at once; waiting on the side keeps it from lingering as a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace Zelk::Sdl
