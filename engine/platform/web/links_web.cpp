#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/app/url_opener.h"
#include "engine/log/log.h"

namespace engine {

bool SdlUrlOpener::open(const std::string& url) {
    // A page may open web links only: a javascript: or data: link would run in the game's page.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::write("Refused to open a link that is not a web address");
        return false;
    }
    // A new tab, which cannot reach back into the game's page (and so gives no handle back).
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    return true;
}

} // namespace engine
#endif
