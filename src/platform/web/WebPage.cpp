/*
 * Wraps the page's JavaScript functions as plain C++ calls. Numbers and flags come back directly,
 * while a text takes two steps: one call leaves it in the page object's lastString, a second
 * copies it into the module's heap, where it becomes a std::string and the block is freed. Both
 * steps share that one slot, so a text has to be fetched before the next one is put there.
 */
#include "platform/web/WebPage.h"

#include <cstdlib>
#include <emscripten.h>

// The page's side of each call is in web/zelk-page.js, on the module as `zelkPage`.

// clang-format off
EM_JS(char*, zelk_page_string, (), {
    // A JS string as a C string of the module's heap, freed by the caller.
    var text = Module.zelkPage.lastString;
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});
EM_JS(int, zelk_page_width, (), { return Module.zelkPage.width(); });
EM_JS(int, zelk_page_height, (), { return Module.zelkPage.height(); });
EM_JS(void, zelk_page_language, (), { Module.zelkPage.lastString = Module.zelkPage.language(); });
EM_JS(void, zelk_page_stored_text, (), { Module.zelkPage.lastString = Module.zelkPage.storedText(); });
// UTF8ToString makes a JavaScript copy, so the caller's buffer need only last for the call.
EM_JS(int, zelk_page_write_store, (const char* text), {
    return Module.zelkPage.writeStore(UTF8ToString(text)) ? 1 : 0;
});
EM_JS(void, zelk_page_keep_aside, (const char* text, const char* why), {
    Module.zelkPage.keepAside(UTF8ToString(text), UTF8ToString(why));
});
EM_JS(void, zelk_page_first_frame, (), { Module.zelkPage.firstFrame(); });
EM_JS(int, zelk_page_open, (const char* url), { return Module.zelkPage.open(UTF8ToString(url)) ? 1 : 0; });
// clang-format on

namespace Zelk::Web {

namespace {

// Takes over the block from zelk_page_string: copies it, then frees it, in that order. Null gives
// an empty string.
std::string Taken(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

} // namespace

int PageWidth() {
    return zelk_page_width();
}

int PageHeight() {
    return zelk_page_height();
}

std::string PageLanguage() {
    zelk_page_language();
    return Taken(zelk_page_string());
}

std::string PageStoredText() {
    zelk_page_stored_text();
    return Taken(zelk_page_string());
}

bool PageWriteStore(const std::string& text) {
    return zelk_page_write_store(text.c_str()) != 0;
}

void PageKeepAside(const std::string& text, const std::string& why) {
    zelk_page_keep_aside(text.c_str(), why.c_str());
}

void PageFirstFrame() {
    zelk_page_first_frame();
}

bool PageUrlOpener::Open(const std::string& url) {
    return zelk_page_open(url.c_str()) != 0;
}

} // namespace Zelk::Web
