#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the desktop (or a script standing in for it) reports about the game's window.
enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored, Hidden, Shown };

// Who the application is and what it may ask of the platform.
class Application {
public:
    static constexpr const char* kCompanyName = "Mardun Apps";
    static constexpr const char* kProductName = "Rolvex";
    static constexpr const char* kIdentifier = "com.mardunapps.rolvex";

    std::string companyName() const { return kCompanyName; }
    std::string productName() const { return kProductName; }
    std::string identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }

    // Opens a link with the desktop's handler, never through a shell. Headless runs and tests
    // only record it. Returns false when the link could not be handed over.
    bool openURL(const std::string& url);
    void setLaunchUrls(bool launch) { launchUrls_ = launch; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // In the background: the window without focus, minimised or hidden. No frame is stepped.
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

private:
    friend class Engine;
    std::string identifier_ = kIdentifier;
    bool launchUrls_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool hidden_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    std::vector<int> openers_;  // child processes not yet reaped
};

} // namespace engine
