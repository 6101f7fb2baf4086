#pragma once

namespace Zelk {

// Holds a flag raised for as long as it lives. A routine keeps one as a named local for a flag it must
// lower on every way out: a routine that is stopped half-way has its frame destroyed, and the guard with
// it, so no path has to remember the release.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(&flag) { *flag_ = true; }
    ~FlagGuard() { Release(); }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

    // Lowers the flag now; the guard then does nothing more.
    void Release() {
        if (flag_)
            *flag_ = false;
        flag_ = nullptr;
    }

private:
    bool* flag_;
};

} // namespace Zelk
