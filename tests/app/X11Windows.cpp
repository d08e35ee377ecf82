// Top-level windows of the X server, found by title, for tests that
// handle another program's window as a window manager would.
#include "X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

#include <string>
#include <vector>

namespace {

// Finds a top-level X window by its title.
Window FindWindowNamed(Display* display, Window parent, const char* title) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::string(name) == title) {
                found = children[i];
            }
            XFree(name);
        }
        if (!found) {
            found = FindWindowNamed(display, children[i], title);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// The first values of a CARDINAL or WINDOW property; empty when it is unset.
std::vector<long> LongProperty(Display* display, Window window, const char* name, Atom kind,
                               long most = 16) {
    std::vector<long> values;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, kind,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

}  // namespace

bool X11CloseWindow(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    Window window = FindWindowNamed(display, DefaultRootWindow(display), title);
    if (window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

bool X11WindowShown(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    Window window = FindWindowNamed(display, DefaultRootWindow(display), title);
    bool mapped = false;
    if (window) {
        XWindowAttributes attributes;
        mapped = XGetWindowAttributes(display, window, &attributes) &&
                 attributes.map_state == IsViewable;
    }
    XCloseDisplay(display);
    return mapped;
}

bool X11WaitForWindow(const char* title, int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Selected before the first look, so that no map falls between the two.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    bool shown = X11WindowShown(title);
    while (!shown) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        if (!XPending(display)) {
            pollfd wait{ConnectionNumber(display), POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left.count()));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            shown = X11WindowShown(title);
        }
    }
    XCloseDisplay(display);
    return shown;
}

bool X11WindowHasState(const char* title, const char* state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    bool found = false;
    Window window = FindWindowNamed(display, DefaultRootWindow(display), title);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (window &&
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data) {
        const Atom wanted = XInternAtom(display, state, False);
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = atoms[i] == wanted;
        }
    }
    if (data) {
        XFree(data);
    }
    XCloseDisplay(display);
    return found;
}

bool X11WindowManagerRunning() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    const bool running =
        !LongProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
             .empty();
    XCloseDisplay(display);
    return running;
}

std::vector<unsigned long> X11StackingOrder() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return {};
    }
    const std::vector<long> order = LongProperty(display, DefaultRootWindow(display),
                                                 "_NET_CLIENT_LIST_STACKING", XA_WINDOW, 1024);
    XCloseDisplay(display);
    return std::vector<unsigned long>(order.begin(), order.end());
}

bool X11FrameOrigin(const char* title, int& x, int& y) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    Window window = FindWindowNamed(display, DefaultRootWindow(display), title);
    Window child;
    bool found = window && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0,
                                                 &x, &y, &child);
    if (found) {
        // Left, right, top, bottom: the decorations around the client area.
        const std::vector<long> extents =
            LongProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (extents.size() == 4) {
            x -= static_cast<int>(extents[0]);
            y -= static_cast<int>(extents[2]);
        }
    }
    XCloseDisplay(display);
    return found;
}
