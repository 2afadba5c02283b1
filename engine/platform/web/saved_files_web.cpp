#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/saved_files.h"

namespace engine {

// The page mounts the save folder on IndexedDB and defines rolvexSync (web/shell.js): one sync
// at a time, and one more after it when files changed meanwhile.
void savedFilesChanged() {
    EM_ASM({ if (Module.rolvexSync) Module.rolvexSync(); });
}

} // namespace engine
#endif
