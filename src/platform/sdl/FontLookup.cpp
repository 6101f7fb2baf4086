/*
 * Asks fontconfig for the best match to a family and accepts it only if the family names agree.
 * The configuration is loaded once by the constructor and used by every Find. A build without
 * fontconfig gets the same class with a Find that finds nothing, so callers need no second path.
 */
#include "platform/sdl/FontLookup.h"

#include <cctype>
#include <string>

#ifdef ZELK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace Zelk::Sdl {

#ifdef ZELK_HAVE_FONTCONFIG

namespace {

// "DejaVu Sans Mono" and "DejaVuSansMono" both become "dejavusansmono". The unsigned cast matters
// because tolower is undefined for negative characters.
std::string Folded(std::string_view name) {
    std::string folded;
    for (const char c : name)
        if (c != ' ')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace

FontLookup::FontLookup() : config_(FcInitLoadConfigAndFonts()) {}

FontLookup::~FontLookup() {
    if (config_)
        FcConfigDestroy(config_);
}

std::filesystem::path FontLookup::Find(std::string_view family, bool bold) const {
    if (!config_ || family.empty())
        return {};
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return {};
    // fontconfig always offers something; only a face of the family asked for is the one content names.
    std::filesystem::path file;
    bool same = false;
    FcChar8* value = nullptr;
    // A font can list several family names, for instance in other languages; one equal name is
    // enough.
    for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        same = Folded(reinterpret_cast<const char*>(value)) == Folded(family);
    if (same && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = reinterpret_cast<const char*>(value);
    // The strings read above belong to the match, so the path is copied before this frees them.
    FcPatternDestroy(match);
    return file;
}

#else

FontLookup::FontLookup() = default;
FontLookup::~FontLookup() = default;

std::filesystem::path FontLookup::Find(std::string_view, bool) const {
    return {};
}

#endif

} // namespace Zelk::Sdl
