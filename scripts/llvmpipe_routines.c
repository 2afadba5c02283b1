// Loaded into a GL program with LD_PRELOAD by scripts/routines: notes every piece of machine
// code llvmpipe builds (one LLVM module each: a fragment routine per program and draw state, a
// vertex routine per vertex program and layout, a triangle-setup routine per set of fragment
// inputs) and every frame the program presents, with the main thread's CPU time, so a start-up
// can be read frame by frame. Writes to the file named by ROUTINES_LOG.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out(void) {
    static FILE* f;
    if (!f) {
        const char* path = getenv("ROUTINES_LOG");
        f = fopen(path ? path : "/dev/stderr", "a");
        if (f) setvbuf(f, NULL, _IOLBF, 0);
    }
    return f;
}

static double threadCpuMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

void* LLVMModuleCreateWithNameInContext(const char* name, void* context) {
    static void* (*real)(const char*, void*);
    if (!real) real = (void* (*)(const char*, void*))dlsym(RTLD_NEXT, "LLVMModuleCreateWithNameInContext");
    if (out()) fprintf(out(), "module %.1f %s\n", threadCpuMs(), name);
    return real(name, context);
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (out()) fprintf(out(), "frame %.1f\n", threadCpuMs());
    real(window);
}
