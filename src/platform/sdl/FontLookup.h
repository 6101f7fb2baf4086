#pragma once

#include <filesystem>
#include <string_view>

typedef struct _FcConfig FcConfig;

namespace Zelk::Sdl {

// The system's fonts through fontconfig, wherever the system keeps them. Loads fontconfig's configuration
// and font list of its own, which it frees again (the shared default one is never freed).
class FontLookup {
public:
    FontLookup();
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

    // The file of the font of a family: "DejaVu Sans" or, as content names faces, "DejaVuSansMono"
    // (families compare without case and spaces). Bold asks for the family's bold face, which it may not
    // have (then its regular one). Empty when the system has no font of that family (fontconfig's nearest
    // other family does not count) or the build has no fontconfig.
    std::filesystem::path Find(std::string_view family, bool bold) const;

private:
    [[maybe_unused]] FcConfig* config_ = nullptr; // unused in a build without fontconfig (the browser's)
};

} // namespace Zelk::Sdl
