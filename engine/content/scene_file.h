#pragma once

// Scene files: JSON with a format number and a tree of objects.
//
//   {"format": 1, "objects": [
//     {"name": "Path", "components": [{"type": "PathScript", "bezierPath": {...}}]},
//     {"template": "RotatingBar", "position": [0, 0, 30],
//      "fields": {"RotatingBarEnemyScript": {"reverse": true}}},
//     {"name": "Camera", "position": [0, 7, -5], "rotation": [65, 0, 0], "layer": 5, "active": true,
//      "components": [{"type": "MainCameraScript", "mainCameraTransform": "."}],
//      "children": [...]}
//   ]}
//
// An object is a template instance (named after the template unless it has a name) or a named
// object with a list of components; either may have children. Object references are paths of
// names: "/Root/Child" from the scene's roots, "Child/Grandchild" or "../Sibling" from the
// object that writes them, "." for that object itself, null for none.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

class ComponentRegistry;
class TemplateRegistry;

// The format this game writes and reads.
inline constexpr int kSceneFormat = 1;

// What a scene file may hold; a file beyond these is refused as it is read, so a typo cannot
// exhaust the machine. Generous next to the biggest level (45 KB, 400 objects).
inline constexpr std::size_t kMaxSceneFileBytes = 8u << 20;
inline constexpr std::size_t kMaxSceneObjects = 20000;
inline constexpr std::size_t kMaxObjectNameLength = 200;
// Positions (and the points of paths) stay within this distance of the origin on every axis.
inline constexpr float kMaxSceneCoordinate = 100000.0f;
inline constexpr float kMaxSceneScale = 1000.0f;

// A scene file, read and checked: building it cannot fail on anything the file alone shows.
class SceneFile {
public:
    // Reads and checks `text`; `fileName` names the file in errors. Throws SceneError naming the
    // file, the object (its path of names) and the field. The registries must outlive the result.
    static std::shared_ptr<const SceneFile> parse(std::string_view text, std::string fileName,
                                                  const ComponentRegistry& components,
                                                  const TemplateRegistry& templates);
    // Reads the file at `path` and parses it; an unreadable file is a SceneError too.
    static std::shared_ptr<const SceneFile> load(const std::filesystem::path& path,
                                                 const ComponentRegistry& components,
                                                 const TemplateRegistry& templates);

    SceneFile(const SceneFile&) = delete;
    SceneFile& operator=(const SceneFile&) = delete;
    ~SceneFile();

    // Makes the file's objects in `world` (whose active scene is `scene`), as a scene builder
    // during a scene load. What only the built objects can show (a path into a template's
    // objects that is not there, an override of a component the template lacks, a component
    // whose values together break its declaration) throws SceneError; the objects made so far
    // are then left inactive, so none of them runs.
    void build(World& world, Scene& scene) const;

    const std::string& fileName() const { return fileName_; }
    // Objects written in the file, children included.
    std::size_t objectCount() const;

    struct Object;

private:
    SceneFile();
    std::string fileName_;
    std::vector<Object> objects_;  // parents before their children
    const ComponentRegistry* components_ = nullptr;
    const TemplateRegistry* templates_ = nullptr;
};

// Finds "<Name>.json" in a content folder. Scene names are plain file names (letters, digits,
// '_', '-', '.', spaces; no leading '.'); any other name is not found.
class FileSceneSource : public SceneSource {
public:
    FileSceneSource(std::filesystem::path folder, const ComponentRegistry& components,
                    const TemplateRegistry& templates);

    SceneBuilder prepare(const std::string& name) override;

    const std::filesystem::path& folder() const { return folder_; }
    // The file a scene name maps to, or an empty path for names that are not plain file names.
    std::filesystem::path fileFor(const std::string& name) const;
    // Names of the scene files in the folder, sorted.
    std::vector<std::string> sceneNames() const;

private:
    std::filesystem::path folder_;
    const ComponentRegistry& components_;
    const TemplateRegistry& templates_;
};

} // namespace engine
