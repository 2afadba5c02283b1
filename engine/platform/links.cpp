#ifndef __EMSCRIPTEN__
#include "engine/platform/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/log/log.h"

extern char** environ;

namespace engine {

bool LinkOpener::open(const std::string& url) {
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
#endif
