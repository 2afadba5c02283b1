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
    // Name, version and identifier come from the project's CMakeLists.txt, which also names
    // the package, the desktop entry and the store listing with them.
    static constexpr const char* kProductName = ROLVEX_PRODUCT_NAME;
    static constexpr const char* kVersion = ROLVEX_VERSION;
    static constexpr const char* kIdentifier = ROLVEX_APP_ID;

    std::string companyName() const { return kCompanyName; }
    std::string productName() const { return kProductName; }
    std::string identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }

    // Hands a well-formed link to the link opener (Locator<UrlOpener>: the desktop's in a
    // windowed run, none headless) and keeps it in openedUrls(). Returns false when the link is
    // malformed or could not be handed over.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // In the background: the window without focus, minimised or hidden. No frame is stepped.
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

private:
    friend class Engine;
    std::string identifier_ = kIdentifier;
    bool paused_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool hidden_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
};

} // namespace engine
