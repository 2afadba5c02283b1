// The web page opens links itself (engine/platform/web/links_web.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/app/url_opener.h"

#include <SDL.h>

#include "engine/log/log.h"

namespace engine {

bool SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::write(std::string("Cannot open a link: ") + SDL_GetError());
    return false;
}

} // namespace engine
#endif
