#include "engine/engine.h"

#include "engine/audio/audio.h"
#include "engine/log/log.h"

namespace engine {

Engine::Engine() : preferences_(std::make_unique<MemoryPreferenceStore>()) { world_ = std::make_unique<World>(*this); }

Engine::~Engine() {
    world_->unloadAll();
    world_.reset();
    // Newest first: a system may hold on to the ones it was made with.
    systemIndex_.clear();
    while (!systems_.empty()) systems_.pop_back();
}

void Engine::setPreferences(std::unique_ptr<PreferenceStore> store) {
    if (store) preferences_ = std::move(store);
}

void Engine::step(float frameTime) {
    const float deltaTime = gameTimeStopped_ ? 0.0f : frameTime;
    time_.advance(deltaTime, frameTime);
    input_.beginFrame();
    // By index: a system may come into being during another's step (the first particle system
    // made by a button press), which would move the list under a range loop.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->events();
    mainLoop_.runPending(time_.time());
    World& w = *world_;
    w.runStarts();
    w.runUpdates();
    w.runLateUpdates();
    w.runTasks();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->contacts();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->simulate(deltaTime);
    w.runDestructions();
    w.runSceneLoad();
    // Everything changed in this frame becomes durable together.
    preferences_->commit();
}

void Engine::windowEvent(WindowEvent event) {
    Application& app = application_;
    switch (event) {
    case WindowEvent::FocusLost: app.focused_ = false; break;
    case WindowEvent::FocusGained: app.focused_ = true; break;
    case WindowEvent::Minimized: app.minimized_ = true; break;
    case WindowEvent::Restored: app.minimized_ = false; break;
    case WindowEvent::Hidden: app.hidden_ = true; break;
    case WindowEvent::Shown: app.hidden_ = false; break;
    }
    setPaused(!app.focused_ || app.minimized_ || app.hidden_);
}

void Engine::tellSystemsPaused() {
    const bool now = application_.paused_ || gameTimeStopped_;
    if (now == systemsPaused_) return;
    systemsPaused_ = now;
    Locator<Audio>::get().setPaused(now);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->paused(now);
}

void Engine::setGameTimeStopped(bool stopped) {
    if (gameTimeStopped_ == stopped) return;
    gameTimeStopped_ = stopped;
    Log::write(std::string(stopped ? "Game time stopped" : "Game time runs again") + " at " +
               std::to_string(time_.time()) + " s");
    tellSystemsPaused();
}

void Engine::setPaused(bool paused) {
    if (application_.paused_ == paused) return;
    application_.paused_ = paused;
    Log::write(std::string(paused ? "Paused" : "Resumed") + " at " + std::to_string(time_.time()) + " s of game time");
    if (paused) input_.cancelAll();
    tellSystemsPaused();
    world_->broadcastPause(paused);
    preferences_->commit();
    // A paused game may never come back; leave nothing of it hanging on the store's log.
    if (paused) preferences_->checkpoint();
}

void Engine::shutdown() {
    preferences_->commit();
    preferences_->checkpoint();
}

} // namespace engine
