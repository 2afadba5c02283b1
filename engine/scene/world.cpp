/*
 * Owns the scenes and drives the life of what is in them: construction, activation, starts,
 * updates, delayed tasks and destruction. Creation inside a construction scope is merely recorded,
 * and the outermost endConstruction runs the hooks. Awoken components enter three lists that the
 * frame steps walk by index. Because hooks may create, stop or destroy things during a walk,
 * removal mostly leaves a null entry or a dead mark, and a later step does the cleaning up. Scene
 * loads and destructions are likewise queued, with immediate forms beside them.
 */
#include "engine/scene/world.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// Seconds of slack, so that rounding in the clock does not push a due task or destruction back a
// frame.
constexpr double kTimeEpsilon = 1e-6;
const char* const kKeptSceneName = "KeptAcrossLoads";
}

// Objects destroyed after a delay (collected coins, each gone 0.75 s later) queue without
// growing the queue mid-level.
constexpr std::size_t kDelayedDestroysReserved = 64;

// Starts with an empty scene, so objects without a parent have somewhere to go before the first
// load.
World::World(Engine& engine) : engine_(engine) {
    destroyQueue_.reserve(kDelayedDestroysReserved);
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    activeScene_ = scenes_.back().get();
}

World::~World() {
    unloadAll();
    scenes_.clear();
}

// Empties the scenes but keeps the Scene objects, so activeScene_ and keptScene_ still point at
// existing ones.
void World::unloadAll() {
    // Components may reach the world in onDestroy, so tear down while it is still whole.
    for (auto& scene : scenes_) unloadScene(*scene);
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
    tasks_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, SceneBuilder builder) {
    codeScenes_[name] = std::move(builder);
}

// Holds a plain pointer: the caller keeps ownership, and the source must outlive its use here.
void World::addSceneSource(SceneSource& source) { sources_.push_back(&source); }

// Scenes registered in code win over sources, and sources are asked in the order they were added.
// An empty builder means the name is unknown.
SceneBuilder World::findBuilder(const std::string& name) {
    if (auto it = codeScenes_.find(name); it != codeScenes_.end()) return it->second;
    for (auto* s : sources_)
        if (auto b = s->prepare(name)) return b;
    return {};
}

bool World::loadScene(const std::string& name) {
    // Prepared now so a typo shows at the call, and the file is read once.
    SceneBuilder builder;
    try {
        builder = findBuilder(name);
    } catch (const SceneError& e) {
        Log::write(std::string("Scene load failed: ") + e.what());
        return false;
    }
    if (!builder) {
        Log::write("Scene '" + name + "' is not known; load ignored");
        return false;
    }
    // Takes effect in runSceneLoad. A later successful request replaces this one, while a failed
    // one returns earlier and leaves it pending.
    pendingScene_ = name;
    pendingBuilder_ = std::move(builder);
    return true;
}

// Moves a root between scene lists without running any hook. The kept scene is made on first use.
void World::keepAcrossLoads(SceneObject& root) {
    if (root.parent_) throw std::logic_error("keepAcrossLoads: '" + root.name_ + "' is not a root object");
    if (!keptScene_) {
        scenes_.push_back(std::make_unique<Scene>(kKeptSceneName));
        keptScene_ = scenes_.back().get();
    }
    if (root.scene_ == keptScene_) return;
    auto& from = root.scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &root; });
    if (it == from.end()) return;
    keptScene_->roots_.push_back(std::move(*it));
    from.erase(it);
    auto setScene = [&](auto& self, SceneObject& o) -> void {
        o.scene_ = keptScene_;
        for (auto& c : o.children_) self(self, *c);
    };
    setScene(setScene, root);
}

// Tears down all the roots before freeing them, so an onDestroy hook can still reach objects under
// the other roots.
void World::unloadScene(Scene& scene) {
    for (auto& root : scene.roots_) tearDown(*root);
    scene.roots_.clear();
}

// Loads at once and reports failure by throwing, where loadScene logs and returns false.
void World::loadSceneNow(const std::string& name) {
    SceneBuilder builder = findBuilder(name);  // may throw SceneError, before anything changes
    if (!builder) throw SceneError("Scene '" + name + "' is not known");
    replaceScenes(name, builder);
}

void World::replaceScenes(const std::string& name, const SceneBuilder& builder) {
    // Build the new scene asleep first: if the builder fails, the loaded scenes stay as they were
    // and nothing of the new one ever ran.
    auto fresh = std::make_unique<Scene>(name);
    Scene* previousActive = activeScene_;
    // Made active before the builder runs, so that objects it creates without a parent land in the
    // new scene.
    activeScene_ = fresh.get();
    beginConstruction();
    try {
        builder(*this, *fresh);
    } catch (...) {
        for (auto& root : fresh->roots_) tearDown(*root);
        constructionRoots_.clear();
        // Lowers the depth directly instead of calling endConstruction, so that nothing is
        // settled. The half-built components were not awoken, so their teardown runs no onDestroy.
        --constructionDepth_;
        activeScene_ = previousActive;
        throw;
    }

    // Replace every loaded scene except the kept one.
    std::vector<std::unique_ptr<Scene>> kept;
    for (auto& s : scenes_) {
        if (s.get() == keptScene_) kept.push_back(std::move(s));
        else unloadScene(*s);
    }
    // Delayed destructions of the old scenes went with them.
    std::erase_if(destroyQueue_, [](const PendingDestroy& d) { return d.object == nullptr; });
    std::erase_if(constructionRoots_, [](SceneObject* o) { return o->destroyed_; });
    scenes_ = std::move(kept);
    // Placed first, so findObject looks in the new scene before the kept one.
    scenes_.insert(scenes_.begin(), std::move(fresh));
    // Roots made by createObject are listed already; the awoken_ and live_ flags keep a second
    // walk from repeating their hooks.
    for (auto& root : activeScene_->roots_) constructionRoots_.push_back(root.get());
    endConstruction();
}

void World::runSceneLoad() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    SceneBuilder builder = std::move(pendingBuilder_);
    // Cleared before the load runs, so a loadScene call from a hook during it stays pending for
    // the next run.
    pendingScene_.clear();
    pendingBuilder_ = {};
    try {
        replaceScenes(name, builder);
    } catch (const std::exception& e) {
        Log::write(std::string("Scene load failed: ") + e.what());
    }
}

// ---------------------------------------------------------------- objects

void World::place(std::unique_ptr<SceneObject> object, Transform* parent) {
    SceneObject& o = *object;
    if (parent) {
        SceneObject& p = parent->sceneObject();
        o.parent_ = &p;
        o.scene_ = p.scene_;
        p.children_.push_back(std::move(object));
    } else {
        o.scene_ = activeScene_;
        activeScene_->roots_.push_back(std::move(object));
    }
}

// Outside a construction the object is activated while still empty, so components added afterwards
// awake in addComponent. Inside one it waits in constructionRoots_.
SceneObject& World::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    place(std::move(owned), parent);
    if (!constructing()) o.refreshActivation(parent ? parent->sceneObject().activeInHierarchy() : true);
    else constructionRoots_.push_back(&o);
    return o;
}

// Awake sees the finished hierarchy because hooks wait for the outermost construction to end. A
// template instantiated inside another's build therefore settles together with the outer one, not
// on return from this call.
SceneObject& World::instantiate(const Template& tmpl, Transform* parent) {
    beginConstruction();
    SceneObject* root = nullptr;
    try {
        root = &createObject(tmpl.name, parent);
        if (tmpl.build) tmpl.build(*root);
    } catch (...) {
        if (root) {
            std::erase(constructionRoots_, root);
            tearDown(*root);
            auto& list = root->parent_ ? root->parent_->children_ : root->scene_->roots_;
            std::erase_if(list, [&](auto& p) { return p.get() == root; });
        }
        endConstruction();
        throw;
    }
    endConstruction();
    return *root;
}

void World::endConstruction() {
    // Scopes nest: going from depth 2 to 1 returns here, and going from 1 to 0 settles everything
    // recorded.
    if (--constructionDepth_ > 0) return;
    // Roots settle in the order they were made; refreshing one settles its whole subtree.
    std::vector<SceneObject*> roots = std::move(constructionRoots_);
    constructionRoots_.clear();
    for (SceneObject* o : roots) {
        if (o->destroyed_) continue;
        o->refreshActivation(o->parent_ ? o->parent_->activeInHierarchy_ : true);
    }
}

// The object lives on until runDestructions finds it due. A negative delay counts as zero, and
// repeated calls keep the earliest time: at time 10, delays of 5 and then 1 give 11.
void World::destroy(SceneObject& object, float delaySeconds) {
    if (object.destroyed_) return;
    double at = engine_.time().time() + std::max(0.0f, delaySeconds);
    for (auto& d : destroyQueue_)
        if (d.object == &object) { d.at = std::min(d.at, at); return; }
    destroyQueue_.push_back({&object, at});
}

void World::destroy(Component& component) {
    if (component.destroyed_) return;
    if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &component) ==
        componentDestroyQueue_.end())
        componentDestroyQueue_.push_back(&component);
}

// Disables an object's components, then handles its children completely, then destroys its own
// components. A parent's onDisable thus precedes its children's, while its onDestroy follows
// theirs.
void World::destroySubtreeComponents(SceneObject& object) {
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        if (c->live_) {
            c->live_ = false;
            stopTasksOf(*c);
            c->onDisable();
        }
    }
    for (auto& child : object.children_) destroySubtreeComponents(*child);
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        // Stopped again because an onDisable hook may have started a task since.
        stopTasksOf(*c);
        bool awoken = c->awoken_;
        // Marked before onDestroy, so lookups made by the hook no longer find it. A component that
        // was not awoken gets the mark but no hook.
        c->destroyed_ = true;
        if (awoken) {
            unregisterComponent(*c);
            c->onDestroy();
        }
    }
}

// Runs the hooks and marks the subtree but frees nothing; the caller must then remove the object
// from its owner's list.
void World::tearDown(SceneObject& object) {
    if (object.destroyed_) return;
    destroySubtreeComponents(object);
    auto markDestroyed = [&](auto& self, SceneObject& o) -> void {
        o.destroyed_ = true;
        o.activeInHierarchy_ = false;
        for (auto& d : destroyQueue_)
            if (d.object == &o) d.object = nullptr;
        for (auto& c : o.children_) self(self, *c);
    };
    markDestroyed(markDestroyed, object);
}

// Frees the object before returning, so references to it or its subtree are invalid afterwards.
void World::destroyImmediate(SceneObject& object) {
    if (object.destroyed_) return;
    tearDown(object);
    // Made during a construction still under way (a template built and thrown away while another
    // is built): it is no longer there to settle when that construction ends.
    if (constructing()) std::erase_if(constructionRoots_, [](SceneObject* o) { return o->destroyed_; });
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    std::erase_if(list, [&](auto& p) { return p.get() == &object; });
}

// Searches depth first, parents before children, with scenes in list order. An inactive object
// hides its whole subtree.
SceneObject* World::findObject(std::string_view name) const {
    auto search = [&](auto& self, SceneObject& o) -> SceneObject* {
        if (!o.activeInHierarchy_) return nullptr;
        if (o.name_ == name) return &o;
        for (auto& c : o.children_)
            if (auto* f = self(self, *c)) return f;
        return nullptr;
    };
    for (auto& scene : scenes_)
        for (auto& root : scene->roots_)
            if (auto* f = search(search, *root)) return f;
    return nullptr;
}

// ---------------------------------------------------------------- registry

void World::registerComponent(Component& c) {
    // The component remembers its slot in each list, so removing it needs no search.
    add(registry_, &Component::registryIndex_, c);
    add(updaters_, &Component::updateIndex_, c);
    add(lateUpdaters_, &Component::lateUpdateIndex_, c);
}

void World::add(ComponentList& list, ListIndex index, Component& c) {
    c.*index = list.items.size();
    list.items.push_back(&c);
}

void World::removeFrom(ComponentList& list, ListIndex index, Component& c) {
    const std::size_t i = c.*index;
    if (i < list.items.size() && list.items[i] == &c) {
        // Leaves a hole instead of shifting the entries, so a walk in progress neither skips nor
        // repeats a neighbour. The check above makes a second removal do nothing.
        list.items[i] = nullptr;
        ++list.holes;
    }
}

void World::compact(ComponentList& list, ListIndex index) {
    // Waits until at least a quarter of the entries are holes: with 100 entries, 24 holes stay and
    // 25 are squeezed out. Survivors keep their order but change slots, so this must not run
    // during a walk of the same list.
    if (list.holes == 0 || list.holes * 4 < list.items.size()) return;
    std::erase(list.items, nullptr);
    for (std::size_t i = 0; i < list.items.size(); ++i) list.items[i]->*index = i;
    list.holes = 0;
}

void World::unregisterComponent(Component& c) {
    removeFrom(registry_, &Component::registryIndex_, c);
    removeFrom(updaters_, &Component::updateIndex_, c);
    removeFrom(lateUpdaters_, &Component::lateUpdateIndex_, c);
    std::erase(startQueue_, &c);
}

// The two flags keep a component from being queued twice and from being queued again once started.
void World::queueStart(Component& c) {
    if (c.started_ || c.queuedForStart_) return;
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
}

// ---------------------------------------------------------------- frame

void World::runStarts() {
    if (startQueue_.empty()) return;
    // Components made by a start wait for the next frame.
    std::size_t count = startQueue_.size();
    for (std::size_t i = 0; i < count && i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // One that is switched off before its start stays queued, since the cleanup below drops
        // just started or destroyed ones, and it starts after it goes live again.
        if (!c || c->destroyed_ || !c->live_) continue;
        c->started_ = true;
        c->start();
    }
    std::erase_if(startQueue_, [](Component* c) {
        if (c->started_ || c->destroyed_) {
            c->queuedForStart_ = false;
            return true;
        }
        return false;
    });
}

void World::runUpdates() {
    // Components made during the walk wait for the next frame.
    const std::size_t count = updaters_.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updaters_.items[i];
        // A component becomes live before its start has run, so both flags are needed to keep
        // update from preceding start.
        if (!c || !c->live_ || !c->started_) continue;
        c->update();
        // update may have removed the component, so the slot is compared before c is read. One
        // whose updates_ is false afterwards leaves the list, so later walks do not visit it.
        if (updaters_.items[i] == c && !c->updates_) removeFrom(updaters_, &Component::updateIndex_, *c);
    }
    compact(updaters_, &Component::updateIndex_);
}

void World::runLateUpdates() {
    const std::size_t count = lateUpdaters_.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = lateUpdaters_.items[i];
        if (!c || !c->live_ || !c->started_) continue;
        c->lateUpdate();
        if (lateUpdaters_.items[i] == c && !c->lateUpdates_) removeFrom(lateUpdaters_, &Component::lateUpdateIndex_, *c);
    }
    compact(lateUpdaters_, &Component::lateUpdateIndex_);
}

// Reaches live components through the full registry, including those not started yet or no longer
// in the update lists.
void World::broadcastPause(bool paused) {
    std::size_t count = registry_.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = registry_.items[i];
        if (c && c->live_) c->onApplicationPause(paused);
    }
}

// Runs the routine up to its first suspension before returning. The result 0 means that no task
// was started; the Routine then still owns its coroutine and destroys it.
TaskId World::startTask(Component& owner, Routine routine) {
    if (!routine) return 0;
    if (owner.destroyed_ || !owner.sceneObject().activeInHierarchy()) {
        Log::write("Task not started: '" + owner.sceneObject().name() + "' is inactive");
        return 0;
    }
    // release hands the coroutine to the world, which must destroy it from here on.
    Task task{++nextTaskId_, &owner, routine.release(), 0.0, false};
    TaskId id = task.id;
    tasks_.push_back(task);
    resume(tasks_.back());
    return id;
}

void World::resume(Task& taskRef) {
    // The vector may grow while the routine runs; work on a copy of the handle.
    Routine::Handle h = taskRef.handle;
    TaskId id = taskRef.id;
    h.resume();
    // Looked up again by id, because tasks started by the routine may have moved the vector's
    // storage and left taskRef dangling.
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.id == id; });
    if (it == tasks_.end()) return;
    if (h.done()) {
        // Marked dead before the error is rethrown, so a failed task is not resumed again. The
        // coroutine frame itself is destroyed later, in runTasks.
        it->dead = true;
        tasksHaveDead_ = true;
        if (auto error = h.promise().error) {
            Log::write("A delayed task failed");
            std::rethrow_exception(error);
        }
        return;
    }
    float wait = h.promise().waitSeconds;
    // A wait of zero or less, or NextFrame, resumes on the next frame.
    it->resumeAt = wait > 0 ? engine_.time().time() + wait : -1.0;
}

// Marks the task without destroying its frame, so a routine can stop itself while it is running.
void World::stopTask(TaskId id) {
    for (auto& t : tasks_)
        if (t.id == id && !t.dead) { t.dead = true; tasksHaveDead_ = true; }
}

void World::stopTasksOf(const Component& owner) {
    for (auto& t : tasks_)
        if (t.owner == &owner && !t.dead) { t.dead = true; tasksHaveDead_ = true; }
}

std::size_t World::runningTaskCount() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.dead; }));
}

void World::runTasks() {
    double now = engine_.time().time();
    // Tasks added during the walk lie beyond this count; startTask has already run their first
    // part.
    std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
        Task& t = tasks_[i];
        if (t.dead) continue;
        // A task due at 10.5 resumes at 10.4999995, because the slack lifts that to 10.5000005.
        if (t.resumeAt < 0 || now + kTimeEpsilon >= t.resumeAt) {
            // A task that waits -1 was suspended last frame; one made this frame waits a frame.
            resume(t);
        }
    }
    if (tasksHaveDead_) {
        // Frames are destroyed after the walk, when none of the routines it resumed is still
        // running.
        std::erase_if(tasks_, [](Task& t) {
            if (!t.dead) return false;
            t.handle.destroy();
            return true;
        });
        tasksHaveDead_ = false;
    }
}

void World::runDestructions() {
    if (!componentDestroyQueue_.empty()) {
        // Taken out first, so components that hooks queue for destruction wait for the next run.
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : queue) {
            if (c->destroyed_) continue;
            SceneObject& o = c->sceneObject();
            if (c->live_) {
                c->live_ = false;
                stopTasksOf(*c);
                c->onDisable();
            }
            // onDisable may have started a task, and the object can still be active, so the tasks
            // are stopped once more.
            stopTasksOf(*c);
            c->destroyed_ = true;
            if (c->awoken_) {
                unregisterComponent(*c);
                c->onDestroy();
            }
            // Freed after the hooks, which still need the component in memory.
            std::erase_if(o.components_, [&](auto& p) { return p.get() == c; });
        }
    }
    if (!destroyQueue_.empty()) {
        double now = engine_.time().time();
        // The size is read afresh on each pass, so an object that a hook queues without delay is
        // destroyed in this same run.
        for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
            SceneObject* o = destroyQueue_[i].object;
            if (o && now + kTimeEpsilon >= destroyQueue_[i].at) {
                // Cleared before the call, because hooks may queue more objects and move the
                // queue's storage.
                destroyQueue_[i].object = nullptr;
                destroyImmediate(*o);
            }
        }
        std::erase_if(destroyQueue_, [](const PendingDestroy& d) { return d.object == nullptr; });
    }
    // Squeezed here, after the destructions have made their holes. The registry has no other
    // compaction, while the update lists are also compacted after their own walks.
    compact(registry_, &Component::registryIndex_);
    compact(updaters_, &Component::updateIndex_);
    compact(lateUpdaters_, &Component::lateUpdateIndex_);
}

} // namespace engine
