/* Counts the updates of an X display's screen (X Damage on the root window) for a given time and
 * prints their rate, the longest gap between two and the most updates in any one second.
 * Usage: damagecount SECONDS  (on $DISPLAY; prints one line, see the printf below)
 * Built by scripts/presentbench with the host's compiler. The extension's calls are declared here:
 * the machine has its library, not its development headers. */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef XID Damage;
Bool XDamageQueryExtension(Display *display, int *event_base, int *error_base);
Damage XDamageCreate(Display *display, Drawable drawable, int level);
void XDamageSubtract(Display *display, Damage damage, XID repair, XID parts);
enum { DAMAGE_REPORT_NON_EMPTY = 3, DAMAGE_NOTIFY = 0 };

static double now_seconds(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    double seconds = argc > 1 ? atof(argv[1]) : 15;
    Display *display = XOpenDisplay(NULL);
    if (!display) { fprintf(stderr, "damagecount: no display\n"); return 1; }
    int event_base, error_base;
    if (!XDamageQueryExtension(display, &event_base, &error_base)) {
        fprintf(stderr, "damagecount: the display has no Damage extension\n");
        return 1;
    }
    /* Reported once each time the damage becomes non-empty: taken away at once, each event is
     * an update (those that come while the previous one is not yet taken away are one). */
    Damage damage = XDamageCreate(display, DefaultRootWindow(display), DAMAGE_REPORT_NON_EMPTY);
    XSync(display, False);
    double start = now_seconds(), end = start + seconds, last = start, longest = 0;
    long updates = 0;
    /* Updates per whole second since the start: the most of any second. */
    long second = 0, in_second = 0, most_in_second = 0;
    struct pollfd fd = { ConnectionNumber(display), POLLIN, 0 };
    for (;;) {
        double t = now_seconds();
        if (t >= end) break;
        if (!XPending(display)) {
            poll(&fd, 1, (int)((end - t) * 1000) + 1);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != event_base + DAMAGE_NOTIFY) continue;
        XDamageSubtract(display, damage, None, None);
        t = now_seconds();
        if (t - last > longest) longest = t - last;
        last = t;
        ++updates;
        long s = (long)(t - start);
        if (s != second) { second = s; in_second = 0; }
        if (++in_second > most_in_second) most_in_second = in_second;
    }
    if (end - last > longest) longest = end - last;
    printf("%ld updates in %.0f s: %.1f a second, longest gap %.2f s, most in one second %ld\n",
           updates, seconds, updates / seconds, longest, most_in_second);
    XCloseDisplay(display);
    return 0;
}
