#pragma once

#include "engine/Application.h"

#include <string>

namespace Zelk::Web {

// What the game asks of its page (web/zelk-page.js): its size, its language, the player's store record
// in IndexedDB, and opening addresses.

// The page's layout size in CSS pixels.
int PageWidth();
int PageHeight();
// The browser's language as a locale name ("de_DE").
std::string PageLanguage();

// The text of the store record the page read from IndexedDB before the game started; empty when there
// was none.
std::string PageStoredText();
// Hands the page the whole store to put into IndexedDB; false when the page has no database.
bool PageWriteStore(const std::string& text);
// Keeps a store record that could not be read under a name of its own, beside the live one.
void PageKeepAside(const std::string& text, const std::string& why);

// Tells the page that the first frame is on the canvas (it takes down its loading text).
void PageFirstFrame();

// Opens web addresses in a new tab of the browser, with no access back to the game's page.
class PageUrlOpener : public Engine::UrlOpener {
public:
    bool Open(const std::string& url) override;
};

} // namespace Zelk::Web
