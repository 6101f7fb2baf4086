/*
 * Turns a POSIX locale name into one of the engine's language values. The text before the first
 * separator is the language code; Chinese is settled first from the region, and other codes are
 * looked up in a fixed table. It keeps no state, and input that matches nothing ends as Unknown
 * rather than an error.
 */
#include "engine/SystemLanguage.h"

#include <utility>

namespace Engine::SystemLanguages {

SystemLanguage FromLocale(std::string_view locale) {
    // ISO 639-1 codes of the listed languages; Chinese takes its script from the region.
    static constexpr std::pair<std::string_view, SystemLanguage> codes[] = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
        {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
        {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
        {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    // With no separator, find_first_of gives npos and substr takes the whole name, so "de" and
    // "de_DE.UTF-8" both give "de".
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "zh") {
        // For "zh_TW.UTF-8" the two characters from offset 3 are "TW". The length test is needed
        // because substr throws when its start lies past the end, as it would for a bare "zh".
        const std::string_view region = locale.size() > 3 ? locale.substr(3, 2) : std::string_view{};
        if (region == "TW" || region == "HK" || region == "MO")
            return SystemLanguage::ChineseTraditional;
        // A bare "zh" names no script and stays Chinese; "zh_CN" becomes ChineseSimplified.
        return region.empty() ? SystemLanguage::Chinese : SystemLanguage::ChineseSimplified;
    }
    // The match is exact and case-sensitive: "nb", "nn" and "no" all give Norwegian, while "DE"
    // matches nothing.
    for (const auto& [c, language] : codes)
        if (c == code)
            return language;
    return SystemLanguage::Unknown;
}

} // namespace Engine::SystemLanguages
