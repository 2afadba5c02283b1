// Sanitizer builds only (linked into the game and every test program when ROLVEX_SANITIZE is on).
// Mesa's GL drivers keep a few allocations for the life of the process and are unloaded when the
// last window closes; the leak checker then sees frames of an unloaded library that no
// suppression can name. Keeping the system's GL driver libraries loaded lets their frames carry
// their names, so tests/support/lsan.supp ignores exactly what lives in them and nothing of ours.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

bool isGlDriver(const char* path) {
    if (!path) return false;
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    return std::strstr(path, "/dri/") || std::strncmp(name, "libGLX_mesa", 11) == 0 ||
           std::strncmp(name, "libLLVM", 7) == 0 || std::strncmp(name, "libgallium", 10) == 0;
}

} // namespace

extern "C" int dlclose(void* handle) {
    using Close = int (*)(void*);
    static const Close realClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && isGlDriver(map->l_name)) return 0;
    return realClose(handle);
}
