/*
 * Outside the web build this does nothing, so callers need no platform check.
 */
#ifndef __EMSCRIPTEN__
#include "engine/platform/saved_files.h"

namespace engine {

void savedFilesChanged() {}

} // namespace engine
#endif
