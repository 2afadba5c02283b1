#include "engine/app/application.h"

#include "engine/app/url_opener.h"
#include "engine/log/log.h"

namespace engine {

namespace {
bool acceptableUrl(const std::string& url) {
    // A link, not an option for the opener and not something with control characters.
    if (url.empty() || url[0] == '-') return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    auto colon = url.find(':');
    return colon != std::string::npos && colon > 0;
}
} // namespace

bool Application::openURL(const std::string& url) {
    if (!acceptableUrl(url)) {
        Log::write("Refused to open a malformed link");
        return false;
    }
    openedUrls_.push_back(url);
    if (!Locator<UrlOpener>::provided()) {
        Log::write("Link not opened (no window): " + url);
        return true;
    }
    Log::write("Opening link: " + url);
    return Locator<UrlOpener>::get().open(url);
}

} // namespace engine
