// Top-level windows of the X server, found by title, for tests that
// handle another program's window as a window manager would.
#include "X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

#include <string>
#include <vector>

namespace {

// Finds a top-level X window by its title.
Window FindWindowNamed(Display* display, Window parent, const char* title) {
    // Searches depth first and returns the first window whose WM_NAME equals the title, or 0; a
    // reparenting manager such as openbox puts each client inside its frame, so the search has to
    // go below root's direct children.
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
        // A child's subtree is searched only when the child itself did not match, and the loop
        // ends at the first match.
        if (!found) {
            found = FindWindowNamed(display, children[i], title);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// The first values of a property of the kind: longs of a CARDINAL, ATOM or
// WINDOW property, characters of a text; empty when it is unset.
template <typename Value>
std::vector<Value> Property(Display* display, Window window, const char* name, Atom kind,
                            long most = 16) {
    // Xlib returns format-32 items as C longs, so Value is long for CARDINAL, ATOM and WINDOW;
    // most counts 32-bit units, so a text longer than 4 × most bytes is cut short.
    std::vector<Value> values;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // An unset property gives no data, and one of another type than kind gives no items, so either
    // way the result is empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, kind,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        const Value* first = reinterpret_cast<const Value*>(data);
        values.assign(first, first + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

}  // namespace

std::string X11WindowName(unsigned long window) {
    // The connection is opened for this one call and closed before returning, as in the helpers
    // below, so nothing is kept between calls; with no display the name is empty.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return std::string();
    }
    // _NET_WM_NAME is read as UTF-8, up to 1024 units or 4096 bytes; WM_NAME is asked only when
    // that gives nothing.
    const std::vector<char> wide = Property<char>(display, window, "_NET_WM_NAME",
                                                  XInternAtom(display, "UTF8_STRING", False), 1024);
    std::string name(wide.begin(), wide.end());
    char* plain = nullptr;
    if (name.empty() && XFetchName(display, window, &plain) && plain) {
        name = plain;
    }
    if (plain) {
        XFree(plain);
    }
    XCloseDisplay(display);
    return name;
}

bool X11CloseWindow(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    Window window = FindWindowNamed(display, DefaultRootWindow(display), title);
    if (window) {
        // The close request as a window manager sends it: a WM_PROTOCOLS message whose first item
        // is WM_DELETE_WINDOW and whose second is the time.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the event goes to the client that created the window, not to
        // clients that select events on it.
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
        // IsViewable needs the window and every ancestor mapped, so a client whose frame is not
        // yet mapped counts as not shown.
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
    // XSync makes sure the server holds the selection before the first look, which goes over a
    // connection of its own.
    XSync(display, False);
    bool shown = X11WindowShown(title);
    while (!shown) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        // With nothing queued, it waits on the connection's socket for at most the time left, then
        // goes round again so that the time-out is checked.
        if (!XPending(display)) {
            pollfd wait{ConnectionNumber(display), POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left.count()));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Only a map among root's children brings a new look by title; every other event is taken
        // off the queue and dropped.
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
    // Only the presence of the root's _NET_SUPPORTING_WM_CHECK is asked, not whether the window it
    // names still exists.
    const bool running =
        !Property<long>(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
             .empty();
    XCloseDisplay(display);
    return running;
}

bool X11ToolTipShown() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    Window root, up, *children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count)) {
        // Only root's direct children are looked at, and the type list must hold exactly the
        // tooltip atom: a window that also lists another type does not count.
        const long tip =
            static_cast<long>(XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLTIP", False));
        for (unsigned i = 0; i < count && !shown; ++i) {
            XWindowAttributes attributes;
            shown = XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable &&
                    Property<long>(display, children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM) ==
                        std::vector<long>{tip};
        }
    }
    if (children) {
        XFree(children);
    }
    XCloseDisplay(display);
    return shown;
}

std::vector<unsigned long> X11StackingOrder() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return {};
    }
    const std::vector<long> order = Property<long>(display, DefaultRootWindow(display),
                                                   "_NET_CLIENT_LIST_STACKING", XA_WINDOW, 1024);
    XCloseDisplay(display);
    return std::vector<unsigned long>(order.begin(), order.end());
}

bool X11FrameOrigin(const char* title, int& x, int& y) {
    int width, height;
    return X11FrameRect(title, x, y, width, height);
}

bool X11FrameRect(const char* title, int& x, int& y, int& width, int& height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    Window window = FindWindowNamed(display, DefaultRootWindow(display), title);
    Window child;
    XWindowAttributes attributes;
    // Translating the window's (0, 0) to the root gives the client area's origin on the screen;
    // the attributes give its size without the border.
    bool found =
        window &&
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) &&
        XGetWindowAttributes(display, window, &attributes);
    if (found) {
        width = attributes.width;
        height = attributes.height;
        // Left, right, top, bottom: the decorations around the client area.
        const std::vector<long> extents =
            Property<long>(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        // Without all four extents, as when no manager runs, the frame is the client area. With
        // left 1, right 1, top 25 and bottom 4, a 300 × 200 client at (100, 130) has its frame at
        // (99, 105), 302 × 229 in size.
        if (extents.size() == 4) {
            x -= static_cast<int>(extents[0]);
            y -= static_cast<int>(extents[2]);
            width += static_cast<int>(extents[0] + extents[1]);
            height += static_cast<int>(extents[2] + extents[3]);
        }
    }
    XCloseDisplay(display);
    return found;
}

namespace {

// The bits of a mask as an 8-bit channel.
unsigned long Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) {
        return 0;
    }
    // Shifts down to the mask's lowest set bit and scales the field to 0–255: a red mask 0xF800
    // has shift 11 and most 31, so a field of 16 gives 16 × 255 / 31 = 131 and a full field gives
    // 255.
    int shift = 0;
    while (!((mask >> shift) & 1)) {
        ++shift;
    }
    const unsigned long most = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / most;
}

// The window may go between the look and the read: that error is no
// failure of the test.
int IgnoreError(Display*, XErrorEvent*) {
    // Returning zero drops the error, where the default handler would end the program.
    return 0;
}

}  // namespace

std::vector<unsigned long> X11WindowPixels(const char* title, int x, int y, int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return {};
    }
    std::vector<unsigned long> pixels;
    Window window = FindWindowNamed(display, DefaultRootWindow(display), title);
    XWindowAttributes attributes;
    // Asked only inside a mapped window: anything else is an X error.
    if (window && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable && x >= 0 && y >= 0 && width > 0 && height > 0 &&
        x + width <= attributes.width && y + height <= attributes.height) {
        // The first XSync hands any earlier errors to the previous handler; the second makes the
        // server answer XGetImage while IgnoreError is set, so only its error is dropped.
        XSync(display, False);
        const auto previous = XSetErrorHandler(IgnoreError);
        XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
        XSync(display, False);
        XSetErrorHandler(previous);
        // A dropped error leaves image null and the result empty; otherwise the result holds width
        // × height colours, row after row.
        if (image) {
            for (int row = 0; row < height; ++row) {
                for (int column = 0; column < width; ++column) {
                    const unsigned long pixel = XGetPixel(image, column, row);
                    pixels.push_back(Channel(pixel, image->red_mask) << 16 |
                                     Channel(pixel, image->green_mask) << 8 |
                                     Channel(pixel, image->blue_mask));
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return pixels;
}
