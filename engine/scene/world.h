#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/printable.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace engine {

class Engine;

// A scene that exists but could not be built: names the file, the object and the field. Names
// quoted from the file are cleaned of control bytes.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(printable(message)) {}
};

using SceneBuilder = std::function<void(World&, Scene&)>;

// Knows how to build scenes by name (scene files, or scenes written in code).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // A builder for the named scene, or an empty function when this source does not have it.
    // Throws SceneError when the scene exists but is invalid; must not touch the world.
    virtual SceneBuilder prepare(const std::string& name) = 0;
};

// The loaded scenes, their objects and components, and the delayed tasks of those components.
class World {
public:
    explicit World(Engine& engine);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& engine() const { return engine_; }
    // Destroys every object of every scene, kept ones included; the engine calls it at shutdown
    // while the world is still reachable from the components' callbacks.
    void unloadAll();

    // ---- scenes
    // The scene that receives new root objects.
    Scene& activeScene() const { return *activeScene_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    void registerScene(const std::string& name, SceneBuilder builder);
    void addSceneSource(SceneSource& source);
    // Asynchronous single-mode load: at the end of the frame every loaded scene is replaced by
    // the named one. Objects kept across loads survive. Returns false if no source has the name.
    bool loadScene(const std::string& name);
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    // Loads the named scene now (start-up and tests); throws SceneError if it cannot be built.
    void loadSceneNow(const std::string& name);
    // Moves a root object (and its subtree) out of the scenes that a load replaces.
    void keepAcrossLoads(SceneObject& root);

    // ---- objects
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    SceneObject& instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Destroys at the end of this frame, or after `delaySeconds` of game time.
    void destroy(SceneObject& object, float delaySeconds = 0.0f);
    void destroy(Component& component);
    // Destroys at once; never call it from inside the object's own callbacks.
    void destroyImmediate(SceneObject& object);

    // An active object by name in any loaded scene.
    SceneObject* findObject(std::string_view name) const;
    template <class T> T* findComponent(bool includeInactive = false) const {
        for (auto& scene : scenes_)
            for (auto& root : scene->roots_)
                if (auto* t = root->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void findComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& scene : scenes_)
            for (auto& root : scene->roots_) root->getComponentsInChildren<T>(out, includeInactive);
    }

    // ---- tasks
    TaskId startTask(Component& owner, Routine routine);
    void stopTask(TaskId id);
    void stopTasksOf(const Component& owner);
    std::size_t runningTaskCount() const;

    // ---- the frame, called by Engine in this order
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runTasks();
    void runDestructions();
    void runSceneLoad();
    void broadcastPause(bool paused);

    // Counts every component the world updates; for tests and benchmarks.
    std::size_t componentCount() const { return registry_.items.size() - registry_.holes; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct Task {
        TaskId id;
        Component* owner;
        Routine::Handle handle;
        double resumeAt;
        bool dead;
    };
    struct PendingDestroy {
        SceneObject* object;
        double at;
    };

    void beginConstruction() { ++constructionDepth_; }
    void endConstruction();
    bool constructing() const { return constructionDepth_ > 0; }
    void place(std::unique_ptr<SceneObject> object, Transform* parent);
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void queueStart(Component& c);
    void tearDown(SceneObject& object);
    void destroySubtreeComponents(SceneObject& object);
    void resume(Task& task);
    void unloadScene(Scene& scene);
    SceneBuilder findBuilder(const std::string& name);
    void replaceScenes(const std::string& name, const SceneBuilder& builder);

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;
    std::map<std::string, SceneBuilder> codeScenes_;
    std::vector<SceneSource*> sources_;
    std::string pendingScene_;
    SceneBuilder pendingBuilder_;  // prepared when the load was asked for

    // Components in creation order, each knowing its place by `index`. One that leaves is a
    // hole (null) until enough have left to be worth closing them up: closing renumbers every
    // member, too much for each coin collected.
    struct ComponentList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    using ListIndex = std::size_t Component::*;
    static void add(ComponentList& list, ListIndex index, Component& c);
    static void removeFrom(ComponentList& list, ListIndex index, Component& c);
    static void compact(ComponentList& list, ListIndex index);

    ComponentList registry_;      // awoken, not destroyed
    // Those that still have per-frame work for one hook: a component whose hook is the base
    // version leaves after its first call, so props cost nothing a frame.
    ComponentList updaters_;
    ComponentList lateUpdaters_;
    std::vector<Component*> startQueue_;
    std::vector<Task> tasks_;
    TaskId nextTaskId_ = 0;
    bool tasksHaveDead_ = false;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int constructionDepth_ = 0;
    std::vector<SceneObject*> constructionRoots_;
    bool updating_ = false;
};

} // namespace engine
