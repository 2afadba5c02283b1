#include "framework/helpers/gui_debug_console.h"

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "framework/helpers/helper.h"

#include "engine/log/log.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

// One listener of the log for every console, so the shared message list gets each line once.
// Consoles live on the main thread: lines logged on other threads reach the platform log only.
class ConsoleSink final : public engine::LogSink {
public:
    ConsoleSink() { engine::Log::addSink(*this); }
    ~ConsoleSink() override { engine::Log::removeSink(*this); }

    void add(GuiDebugConsole& console) {
        std::lock_guard lock(mutex_);
        if (consoles_.empty()) owner_ = std::this_thread::get_id();
        consoles_.push_back(&console);
    }
    void remove(GuiDebugConsole& console) {
        std::lock_guard lock(mutex_);
        std::erase(consoles_, &console);
    }
    void write(std::string_view, std::string_view message) override {
        std::lock_guard lock(mutex_);
        if (!consoles_.empty() && std::this_thread::get_id() == owner_) consoles_.front()->log(message);
    }

private:
    std::mutex mutex_;
    std::thread::id owner_;
    std::vector<GuiDebugConsole*> consoles_;  // enabled ones, in the order they were enabled
};

ConsoleSink& consoleSink() {
    static ConsoleSink sink;
    return sink;
}

} // namespace

void GuiDebugConsole::awake() {
    engine::SceneObject& object = sceneObject();
    // The text is drawn by a screen-filling canvas of its own, on top of everything.
    engine().system<engine::UiSystem>().sortingLayers().add(SORTING_LAYER);
    engine::SceneObject& canvasObject = world().createObject("DebugConsoleCanvas", &object.transform());
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.sortingLayerName = SORTING_LAYER;
    canvas.sortingOrder = 1000;
    canvasObject.addComponent<engine::RectTransform>().stretch();
    engine::SceneObject& textObject = world().createObject("DebugConsoleText", &canvasObject.transform());
    textObject.addComponent<engine::RectTransform>().stretch();
    label = &textObject.addComponent<engine::Text>();
    label->color = engine::Vec4(0, 0, 0, 1);
    label->alignment = engine::TextAlignment::UpperLeft;
    label->bold = false;
    label->raycastTarget = false;  // the log must never swallow a press
    label->fontSize = static_cast<float>(fontSize);
    showLogText();

    // Only a whole hierarchy can be kept across loads.
    if (object.parent()) {
        Helper::Log("GuiDebugConsole on '" + object.name() +
                    "' is not on a root object and will not survive scene loads");
        return;
    }
    world().keepAcrossLoads(object);
}

void GuiDebugConsole::onEnable() { consoleSink().add(*this); }

void GuiDebugConsole::onDisable() { consoleSink().remove(*this); }

void GuiDebugConsole::log(std::string_view message) {
    messages.emplace_back(message);
    logText.clear();
    const size_t first = messages.size() > static_cast<size_t>(SHOW_MAX_MESSAGES)
                             ? messages.size() - static_cast<size_t>(SHOW_MAX_MESSAGES)
                             : 0;
    for (size_t i = first; i < messages.size(); ++i) {
        logText += "\n\r";
        logText += messages[i];
    }
    showLogText();
}

void GuiDebugConsole::showLogText() {
    if (!label) return;
    // Carriage returns mean nothing to the text layout; the line feeds break the lines.
    std::string shown;
    shown.reserve(logText.size());
    for (char c : logText)
        if (c != '\r') shown += c;
    label->text = std::move(shown);
}
