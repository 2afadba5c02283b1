#include "engine/app/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/log/log.h"

extern char** environ;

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
    // xdg-open gets the link as a single argument; no shell ever parses it.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::write("Cannot start xdg-open to open a link");
        return false;
    }
    // Reap earlier openers without blocking the frame; xdg-open returns quickly.
    std::erase_if(openers_, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    openers_.push_back(pid);
    return true;
}

} // namespace engine
