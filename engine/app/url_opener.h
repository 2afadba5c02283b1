#pragma once

#include <string>
#include <vector>

#include "engine/core/locator.h"

namespace engine {

// The platform's link opener, a device found through Locator<UrlOpener>: the desktop's opener
// in a windowed run (SdlUrlOpener), nothing otherwise, so headless runs and tests never launch
// anything. Application::openURL checks a link before it gets here.
class UrlOpener {
public:
    class Null;

    virtual ~UrlOpener() = default;
    // Returns false when the link could not be handed over.
    virtual bool open(const std::string& url) = 0;
};

class UrlOpener::Null final : public UrlOpener {
public:
    bool open(const std::string&) override { return true; }
};

// Hands links to SDL_OpenURL, which starts the desktop's opener (xdg-open) with the link as one
// argument: no shell ever reads it.
class SdlUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

// Keeps the links it is given, for tests.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

} // namespace engine
