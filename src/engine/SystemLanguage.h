/*
 * Defines the language values and converts them to and from text. The enum's numbers double as
 * positions in the name array, so ToString indexes it directly and Parse searches it and casts the
 * position found back to a value. Enum and array must therefore change together, in the same
 * order. FromLocale is the separate way in for locale names, which use short codes instead of
 * these English names.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Engine {

// The languages a device may report, by their English names. The numbers are the platform's own and are
// fixed (English is 10); Unknown is what a device reports for anything else.
enum class SystemLanguage : int {
    // Only this first value is written out; the rest count up from it. Inserting or removing an
    // entry in the middle would shift every later number and its match in the name array.
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English, // 10
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    // The two script-specific values come after Vietnamese (39), as 40 and 41, apart from the
    // plain Chinese at 6, so the list is not alphabetical to its end.
    ChineseSimplified,
    ChineseTraditional,
    // Unknown is 42, which makes the 43 entries of the name array. A value added to the enum needs
    // the array's size raised and its name put at the same position.
    Unknown,
};

namespace SystemLanguages {
// In value order, so a value indexes its own name.
inline constexpr std::array<std::string_view, 43> names{"Afrikaans",
                                                        "Arabic",
                                                        "Basque",
                                                        "Belarusian",
                                                        "Bulgarian",
                                                        "Catalan",
                                                        "Chinese",
                                                        "Czech",
                                                        "Danish",
                                                        "Dutch",
                                                        "English",
                                                        "Estonian",
                                                        "Faroese",
                                                        "Finnish",
                                                        "French",
                                                        "German",
                                                        "Greek",
                                                        "Hebrew",
                                                        "Hungarian",
                                                        "Icelandic",
                                                        "Indonesian",
                                                        "Italian",
                                                        "Japanese",
                                                        "Korean",
                                                        "Latvian",
                                                        "Lithuanian",
                                                        "Norwegian",
                                                        "Polish",
                                                        "Portuguese",
                                                        "Romanian",
                                                        "Russian",
                                                        "SerboCroatian",
                                                        "Slovak",
                                                        "Slovenian",
                                                        "Spanish",
                                                        "Swedish",
                                                        "Thai",
                                                        "Turkish",
                                                        "Ukrainian",
                                                        "Vietnamese",
                                                        "ChineseSimplified",
                                                        "ChineseTraditional",
                                                        "Unknown"};

// Gives the name at the value's own position, so English (10) yields names[10]. The view refers to
// a string literal and stays valid for the whole run.
inline std::string_view ToString(SystemLanguage language) {
    const auto v = static_cast<int>(language);
    // An enum can hold a number outside the list after a cast from int, such as -1 or 99; both
    // ends are checked before indexing, and such values read as "Unknown".
    return v >= 0 && v < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(v)] : "Unknown";
}

// Exact, case-sensitive English names, as the stored setting and the phrase files spell them.
inline std::optional<SystemLanguage> Parse(std::string_view name) {
    // The position of the match is the value itself: "Czech" is found at 7 and becomes
    // SystemLanguage::Czech.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<SystemLanguage>(i);
    // No match, as for "english" or an empty name, is told apart from the name "Unknown", which is
    // in the array and parses to SystemLanguage::Unknown.
    return std::nullopt;
}

// The language of a POSIX locale name such as "de_DE.UTF-8" or "pt_BR"; Unknown for "C", "POSIX", empty
// and languages outside the list.
SystemLanguage FromLocale(std::string_view locale);
} // namespace SystemLanguages

} // namespace Engine
