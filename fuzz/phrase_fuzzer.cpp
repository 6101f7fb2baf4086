// libFuzzer target for the phrase file reader: any bytes must give phrases or problem lines naming the file
// and a line, never a crash; a document that is not well-formed gives no phrases at all.
//
//   ./phrase_fuzzer scratch-folder data/languages
#include "ui/PhraseDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Zelk::PhraseDocument document = Zelk::PhraseDocument::Parse(text, "fuzz.xml");
    for (const std::string& line : document.problems) {
        constexpr std::string_view prefix = "fuzz.xml:";
        if (line.rfind(prefix, 0) != 0)
            std::abort();
        const std::size_t digits = line.find_first_not_of("0123456789", prefix.size());
        if (digits == prefix.size() || digits == std::string::npos)
            std::abort(); // every problem names its line
        const bool broken = line.compare(digits, 19, ": not a well-formed") == 0;
        if (broken && (!document.phrases.empty() || document.problems.size() != 1))
            std::abort();
    }
    return 0;
}
