#pragma once

#include "engine/scene/component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

// An on-screen log of the latest messages, where the level designer placed one. It survives
// scene loads, so one console shows the log of the whole run. While enabled it listens to the
// platform log; when several are, the first enabled shows each line.
class GuiDebugConsole : public engine::Component {
public:
    static constexpr int SHOW_MAX_MESSAGES = 25;

    int fontSize = 60;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void log(std::string_view message);

    const std::string& getLogText() const { return logText; }
    // Every message logged to any console since the program started.
    static const std::vector<std::string>& getMessages() { return messages; }

    // The sorting layer the console draws on, above every screen.
    static constexpr const char* SORTING_LAYER = "DebugConsole";

private:
    void showLogText();

    static inline std::vector<std::string> messages;
    std::string logText;
    engine::Text* label = nullptr;  // draws logText over the whole screen
};
