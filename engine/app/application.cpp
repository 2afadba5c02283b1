#include "engine/app/application.h"

#include "engine/log/log.h"
#include "engine/platform/links.h"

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
    if (!launchUrls_) return true;
    return links_.open(url);
}

} // namespace engine
