#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <unordered_map>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/main_loop_queue.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace engine {

class Engine;

// An engine facility that takes part in the frame: trigger contacts, effect simulation.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Step 1 of the frame, right after the touches of the frame are known: input routing, and
    // facilities whose threads hand work to the main loop (they hand it over here).
    virtual void events() {}
    // The game stopped (in the background, or paused by the player) or goes on again; a facility
    // that runs on its own clock (sound, a video) holds still meanwhile.
    virtual void paused(bool /*isPaused*/) {}
    // Step 5 of the frame, after the delayed tasks.
    virtual void contacts() {}
    // After contacts and before destructions: particles, trails and other simulation.
    virtual void simulate(float /*deltaTime*/) {}
};

// One running game: the world and the facilities its components reach. The frame order:
//   1. events: input, window, pause and resume (fed by the loop before step), the systems' event
//      step, then work that other threads handed to the main loop, in the order it arrived;
//   2. first-frame calls of new components; 3. every-frame calls; 4. delayed tasks that are due;
//   5. trigger contacts; 6. destructions that are due; 7. a requested scene load swaps scenes;
//   8. drawing (by the loop, skipped headless).
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    World& world() { return *world_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Application& application() { return application_; }
    PreferenceStore& preferences() { return *preferences_; }
    // Any thread may post here; the work runs on the main loop in step 1 of the next frame.
    MainLoopQueue& mainLoop() { return mainLoop_; }
    void setPreferences(std::unique_ptr<PreferenceStore> store);

    // The facility of type T, made on first use: T(Engine&, args...). Later calls return it and
    // ignore their arguments. It lives as long as the engine.
    template <class T, class... Args> T& system(Args&&... args) {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
        systems_.push_back(std::make_unique<T>(*this, std::forward<Args>(args)...));
        systemIndex_.emplace(std::type_index(typeid(T)), systems_.size() - 1);
        return static_cast<T&>(*systems_.back());
    }
    template <class T> T* findSystem() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }

    // Runs one frame of `deltaTime` seconds of game time (steps 1 to 7, after the loop fed input).
    void step(float deltaTime);
    // What the window went through; the loops and scripts report it here alike. Losing focus,
    // minimising or hiding puts the game in the background (setPaused) until all are undone.
    void windowEvent(WindowEvent event);
    // In the background and back: no frame is stepped meanwhile, every system and component
    // hears of it, and the preferences are saved.
    void setPaused(bool paused);
    // The player's own pause: frames go on (the pause's screen answers presses) but no game time
    // passes, so nothing in the world moves, waits or counts down, and sound holds as in the
    // background.
    void setGameTimeStopped(bool stopped);
    bool gameTimeStopped() const { return gameTimeStopped_; }
    // Saves what must survive; the loops call it when they end.
    void shutdown();

private:
    void tellSystemsPaused();

    std::unique_ptr<World> world_;
    bool gameTimeStopped_ = false;
    bool systemsPaused_ = false;  // what the systems last heard
    Time time_;
    Random random_;
    Input input_;
    Application application_;
    std::unique_ptr<PreferenceStore> preferences_;
    MainLoopQueue mainLoop_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, std::size_t> systemIndex_;
};

} // namespace engine
