/* Counts the screen updates of an X window (X Damage) for the seconds given and prints the time
 * of each, in ms from the count's start, one to a line. With --stop, the process PID is stopped
 * (SIGSTOP) at each START ms for LENGTH ms, a stall as the game sees one; each stop is printed as
 * "stop START END". scripts/framecount builds it with the host's compiler and reads its lines.
 * Usage: damagecount WINDOW SECONDS [--stop PID START:LENGTH...]   (WINDOW 0: the root window)
 * The extension's calls are declared here: the machine has its library, not its headers. */
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>

typedef XID Damage;
Bool XDamageQueryExtension(Display *display, int *event_base, int *error_base);
Damage XDamageCreate(Display *display, Drawable drawable, int level);
void XDamageSubtract(Display *display, Damage damage, XID repair, XID parts);
enum { DAMAGE_REPORT_NON_EMPTY = 3, DAMAGE_NOTIFY = 0, MAX_STOPS = 16 };

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int usage(void)
{
    fprintf(stderr, "usage: damagecount WINDOW SECONDS [--stop PID START:LENGTH...]\n");
    return 2;
}

int main(int argc, char **argv)
{
    if (argc < 3) return usage();
    Window window = strtoul(argv[1], NULL, 0);
    double length = atof(argv[2]) * 1e3;
    pid_t pid = 0;
    int stops = 0;
    double stop_at[MAX_STOPS], stop_for[MAX_STOPS];
    if (argc > 3) {
        if (strcmp(argv[3], "--stop") != 0 || argc < 5 || argc - 5 > MAX_STOPS) return usage();
        pid = (pid_t)atol(argv[4]);
        for (int i = 5; i < argc; ++i, ++stops)
            if (sscanf(argv[i], "%lf:%lf", &stop_at[stops], &stop_for[stops]) != 2) return usage();
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) { fprintf(stderr, "damagecount: no display\n"); return 1; }
    int event_base, error_base;
    if (!XDamageQueryExtension(display, &event_base, &error_base)) {
        fprintf(stderr, "damagecount: the display has no Damage extension\n");
        return 1;
    }
    if (!window) window = DefaultRootWindow(display);
    /* Reported once each time the damage becomes non-empty: taken away at once, each event is an
     * update (those that come before the last one is taken away merge into one, as on the screen). */
    Damage damage = XDamageCreate(display, window, DAMAGE_REPORT_NON_EMPTY);
    XSync(display, False);
    struct pollfd fd = { ConnectionNumber(display), POLLIN, 0 };
    double start = now_ms(), stopped_at = 0;
    int next_stop = 0, stopped = 0;
    for (;;) {
        double t = now_ms() - start;
        if (t >= length) break;
        if (!stopped && next_stop < stops && t >= stop_at[next_stop]) {
            kill(pid, SIGSTOP);
            stopped = 1;
            stopped_at = t;
        }
        if (stopped && t >= stopped_at + stop_for[next_stop]) {
            kill(pid, SIGCONT);
            stopped = 0;
            ++next_stop;
            printf("stop %.1f %.1f\n", stopped_at, t);
        }
        if (!XPending(display)) {
            /* Wakes for the next event, the next step of a stop or the end, whichever is first. */
            double until = length;
            if (stopped) until = stopped_at + stop_for[next_stop];
            else if (next_stop < stops && stop_at[next_stop] < until) until = stop_at[next_stop];
            poll(&fd, 1, (int)(until - t) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != event_base + DAMAGE_NOTIFY) continue;
        XDamageSubtract(display, damage, None, None);
        XFlush(display);
        printf("%.1f\n", now_ms() - start);
    }
    if (stopped) kill(pid, SIGCONT);
    XCloseDisplay(display);
    return 0;
}
