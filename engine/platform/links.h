#pragma once

#include <string>
#include <vector>

namespace engine {

// Opens links outside the game: the desktop's opener (xdg-open) or, on the web, a new tab.
class LinkOpener {
public:
    // False, with a log line, when the link cannot be opened.
    bool open(const std::string& url);

private:
    std::vector<int> openers_;  // child processes not yet reaped
};

} // namespace engine
