#pragma once

namespace engine {

// Tells the platform that files the game keeps (the settings store) changed. The web page keeps
// them in the browser's storage, which takes them only when told; the desktop has nothing to do.
void savedFilesChanged();

} // namespace engine
