// Counts the frames a program puts on an X screen, from outside it: starts the program, watches
// for the first window it maps, and counts the damage reports on that window (every presented
// frame redraws it). The first frame is the first damage after which the window holds more than
// one colour: the server paints a mapped window's background too, and a blank is not a frame.
// Prints one line:
//   first_frame_s=S first_frame_cpu_s=U frames=N seconds=T fps=F cpu_ms=C
// first_frame_s is from the program's start to its first drawing in its window, and
// first_frame_cpu_s the CPU time (all threads) it had spent by then, which a loaded machine
// stretches less than the wall-clock time; fps counts the
// frames after the first one over the time from the first frame to the last; cpu_ms is the
// program's CPU time (all its threads, user and system) over the same frames, per frame.
// Usage: frame_counter SECONDS COMMAND [ARGS...]   (the program is stopped after SECONDS of
// frames, or earlier if it ends by itself)
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// User plus system time of a process and all its threads, in seconds; -1 once it is gone.
static double cpuSeconds(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    char buf[1024];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    // Fields after the command name, which may hold spaces: state is field 3, utime 14, stime 15.
    char* p = strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long utime = 0, stime = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return -1;
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// Whether the window shows a picture rather than one flat colour, judged on its middle column
// and middle row (small reads, so a frame that lands meanwhile is stamped late by little).
static int showsPicture(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return 0;
    XImage* column = XGetImage(d, w, a.width / 2, 0, 1, (unsigned)a.height, AllPlanes, ZPixmap);
    XImage* row = XGetImage(d, w, 0, a.height / 2, (unsigned)a.width, 1, AllPlanes, ZPixmap);
    int picture = 0;
    if (column && row) {
        unsigned long flat = XGetPixel(column, 0, 0);
        for (int y = 0; y < a.height && !picture; ++y) picture = XGetPixel(column, 0, y) != flat;
        for (int x = 0; x < a.width && !picture; ++x) picture = XGetPixel(row, x, 0) != flat;
    }
    if (column) XDestroyImage(column);
    if (row) XDestroyImage(row);
    return picture;
}

static int ignoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;  // a window may vanish between its map and our watch
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: frame_counter SECONDS COMMAND [ARGS...]\n");
        return 2;
    }
    double watch = atof(argv[1]);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "frame_counter: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        fprintf(stderr, "frame_counter: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    double start = now();
    pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(d));
        dup2(2, 1);  // our one line is the only thing on stdout
        execvp(argv[2], argv + 2);
        fprintf(stderr, "frame_counter: cannot run %s\n", argv[2]);
        _exit(127);
    }
    if (child < 0) return 2;

    Window watched = 0;
    Damage damage = 0;
    long frames = 0;
    double first = -1, last = -1;
    double cpuFirst = -1, cpuLast = -1;
    int status = 0, ended = 0;
    while (!ended) {
        double t = now();
        if (first >= 0 && t - first >= watch) break;
        if (first < 0 && t - start > 30.0) break;  // it never drew
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == MapNotify && !watched && ev.xmap.event == root) {
                watched = ev.xmap.window;
                damage = XDamageCreate(d, watched, XDamageReportNonEmpty);
            } else if (ev.type == damageEvent + XDamageNotify) {
                XDamageNotifyEvent* de = (XDamageNotifyEvent*)&ev;
                if (de->drawable != watched) continue;
                XDamageSubtract(d, damage, None, None);
                double at = now();
                if (first < 0 && !showsPicture(d, watched)) continue;
                if (first < 0) {
                    first = at;
                    cpuFirst = cpuSeconds(child);
                }
                last = at;
                cpuLast = cpuSeconds(child);
                ++frames;
            }
        }
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 2);
        pid_t w = waitpid(child, &status, WNOHANG);
        if (w == child) ended = 1;
    }
    if (!ended) {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
    }
    if (first < 0) {
        fprintf(stderr, "frame_counter: %s drew nothing\n", argv[2]);
        printf("first_frame_s=nan first_frame_cpu_s=nan frames=0 seconds=0 fps=0 cpu_ms=0\n");
        return 1;
    }
    double span = last - first;
    double cpuMs = frames > 1 && cpuFirst >= 0 && cpuLast >= 0 ? (cpuLast - cpuFirst) * 1000.0 / (double)(frames - 1) : 0.0;
    printf("first_frame_s=%.4f first_frame_cpu_s=%.3f frames=%ld seconds=%.3f fps=%.1f cpu_ms=%.2f\n", first - start,
           cpuFirst, frames, span, span > 0 ? (double)(frames - 1) / span : 0.0, cpuMs);
    return 0;
}
