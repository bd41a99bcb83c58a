// A small window manager for the tests' X servers that iconifies windows, as desktop window managers do and
// evilwm does not: WM_CHANGE_STATE to IconicState unmaps the window (WM_STATE Iconic,
// _NET_WM_STATE_HIDDEN), _NET_ACTIVE_WINDOW from a pager (the user picking the window) maps it back, raised
// and focused. _NET_WM_STATE_FULLSCREEN covers the screen and is kept while the window is iconified;
// windows are not framed. Runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <map>
#include <vector>

namespace
{
Display* g_pDisplay = nullptr;
Window g_root = 0;
int g_nWidth = 0, g_nHeight = 0;

// main fills this by position, so the order here must match its list of XInternAtom calls.
struct Atoms
{
    Atom m_state, m_changeState, m_netState, m_fullScreen, m_hidden, m_active, m_supported, m_check, m_name,
        m_utf8;
} g_atoms;

// Kept from a window's first map request until it is destroyed or withdrawn, so it outlives being
// iconified.
struct Managed
{
    bool m_bIconic = false;
    bool m_bFullScreen = false;
    // The place before full screen.
    int m_nX = 0, m_nY = 0, m_nWidth = 1, m_nHeight = 1;
};
std::map<Window, Managed> g_windows;

// A client can destroy its window while requests about it are under way. Xlib's default handler
// would end the program on such an error; returning lets it go on.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Xlib takes properties of format 32 as an array of long, even where long has 64 bits. The second
// item is the icon window, here none.
void SetWmState(Window window, long state)
{
    const long data[2] = {state, 0};
    XChangeProperty(g_pDisplay, window, g_atoms.m_state, g_atoms.m_state, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data), 2);
}

// Builds the whole list from the two flags and replaces the property, so callers must update the
// flags first. With neither flag set the property is left present but empty.
void SetNetState(Window window, const Managed& managed)
{
    std::vector<long> atoms;
    if (managed.m_bFullScreen)
        atoms.push_back(static_cast<long>(g_atoms.m_fullScreen));
    if (managed.m_bIconic)
        atoms.push_back(static_cast<long>(g_atoms.m_hidden));
    XChangeProperty(g_pDisplay, window, g_atoms.m_netState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// Whether the client asked for full screen before it was mapped.
bool AsksFullScreen(Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // Reads at most 32 atoms and leaves the property in place. A missing property gives format 0
    // and counts as not asked.
    if (XGetWindowProperty(g_pDisplay, window, g_atoms.m_netState, 0, 32, False, XA_ATOM, &type, &format,
                           &items, &left, &data) == Success &&
        data != nullptr && format == 32)
    {
        const long* atoms = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < items; ++i)
            found = found || static_cast<Atom>(atoms[i]) == g_atoms.m_fullScreen;
    }
    // Xlib allocates the result, and it is freed also when the format did not fit.
    if (data != nullptr)
        XFree(data);
    return found;
}

// Moves the window on a change only. A window of 200x100 at (10, 20) goes to (0, 0) in screen
// size; a second "on" does not save that as its old place, so "off" still brings back 200x100 at
// (10, 20).
void SetFullScreen(Window window, Managed& managed, bool on)
{
    if (on && !managed.m_bFullScreen)
    {
        XWindowAttributes attributes = {};
        if (XGetWindowAttributes(g_pDisplay, window, &attributes))
        {
            managed.m_nX = attributes.x;
            managed.m_nY = attributes.y;
            managed.m_nWidth = attributes.width;
            managed.m_nHeight = attributes.height;
        }
        XMoveResizeWindow(g_pDisplay, window, 0, 0, static_cast<unsigned>(g_nWidth),
                          static_cast<unsigned>(g_nHeight));
    }
    else if (!on && managed.m_bFullScreen)
        XMoveResizeWindow(g_pDisplay, window, managed.m_nX, managed.m_nY,
                          static_cast<unsigned>(managed.m_nWidth), static_cast<unsigned>(managed.m_nHeight));
    managed.m_bFullScreen = on;
    SetNetState(window, managed);
}

// The flag is cleared first because SetNetState derives the hidden atom from it. Mapping comes
// before the focus, which X refuses to a window that is not viewable. Full screen is left as it
// was.
void Show(Window window, Managed& managed)
{
    managed.m_bIconic = false;
    XMapRaised(g_pDisplay, window);
    SetWmState(window, NormalState);
    SetNetState(window, managed);
    XSetInputFocus(g_pDisplay, window, RevertToPointerRoot, CurrentTime);
}

void OnMapRequest(const XMapRequestEvent& event)
{
    // Looked up before operator[] below, which adds the entry.
    const bool known = g_windows.count(event.window) != 0;
    Managed& managed = g_windows[event.window];
    if (!known)
    {
        // Without this mask OnPropertyNotify would not hear of the client's changes.
        XSelectInput(g_pDisplay, event.window, PropertyChangeMask);
        // Has to be read before Show, which overwrites the property from the flags.
        if (AsksFullScreen(event.window))
            SetFullScreen(event.window, managed, true);
    }
    Show(event.window, managed);
}

// With the redirect on the root window the server leaves such a request undone, so it has to be
// carried out or answered here.
void OnConfigureRequest(const XConfigureRequestEvent& event)
{
    auto found = g_windows.find(event.window);
    if (found != g_windows.end() && found->second.m_bFullScreen)
    {
        // A full-screen window keeps the screen; the client is told where it is.
        XConfigureEvent notify = {};
        notify.type = ConfigureNotify;
        notify.event = event.window;
        notify.window = event.window;
        notify.width = g_nWidth;
        notify.height = g_nHeight;
        XSendEvent(g_pDisplay, event.window, False, StructureNotifyMask, reinterpret_cast<XEvent*>(&notify));
        return;
    }
    XWindowChanges changes = {};
    changes.x = event.x;
    changes.y = event.y;
    changes.width = event.width;
    changes.height = event.height;
    changes.border_width = event.border_width;
    changes.sibling = event.above;
    changes.stack_mode = event.detail;
    // The mask names the fields the client set; the others are ignored, so all can be copied
    // above.
    XConfigureWindow(g_pDisplay, event.window, static_cast<unsigned>(event.value_mask), &changes);
}

// Handles managed windows only, and format 32 only since the data is read as longs. An activation
// counts with source 2, a pager; requests from applications, source 1, are ignored.
void OnClientMessage(const XClientMessageEvent& event)
{
    auto found = g_windows.find(event.window);
    if (found == g_windows.end() || event.format != 32)
        return;
    Managed& managed = found->second;
    if (event.message_type == g_atoms.m_changeState && event.data.l[0] == IconicState && !managed.m_bIconic)
    {
        // Tells the UnmapNotify case in main that the manager did this itself, so the entry with
        // the saved place is kept.
        managed.m_bIconic = true;
        XUnmapWindow(g_pDisplay, event.window);
        SetWmState(event.window, IconicState);
        SetNetState(event.window, managed);
    }
    else if (event.message_type == g_atoms.m_active && event.data.l[0] == 2)
        Show(event.window, managed);
    else if (event.message_type == g_atoms.m_netState &&
             (static_cast<Atom>(event.data.l[1]) == g_atoms.m_fullScreen ||
              static_cast<Atom>(event.data.l[2]) == g_atoms.m_fullScreen))
    {
        // The actions are 0 remove, 1 add and 2 toggle. A toggle on a full-screen window fails
        // both tests and so turns it off.
        const long action = event.data.l[0];
        SetFullScreen(event.window, managed, action == 1 || (action == 2 && !managed.m_bFullScreen));
    }
}

// A client rewriting _NET_WM_STATE itself (SDL does while its window is unmapped) gets the manager's back.
void OnPropertyNotify(const XPropertyEvent& event)
{
    // The manager's own writes come back here too. They agree with the flag, so nothing is written
    // again and no loop arises. Only the full-screen atom is compared.
    auto found = g_windows.find(event.window);
    if (found != g_windows.end() && event.atom == g_atoms.m_netState && event.state == PropertyNewValue &&
        AsksFullScreen(event.window) != found->second.m_bFullScreen)
        SetNetState(event.window, found->second);
}

void Advertise()
{
    // This window is never mapped. It and the root both name it in _NET_SUPPORTING_WM_CHECK, by
    // which clients tell a running manager from a stale property.
    const Window check = XCreateSimpleWindow(g_pDisplay, g_root, -1, -1, 1, 1, 0, 0, 0);
    const char name[] = "iconifying_wm";
    XChangeProperty(g_pDisplay, check, g_atoms.m_name, g_atoms.m_utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name), sizeof name - 1);
    for (Window window : {check, g_root})
        XChangeProperty(g_pDisplay, window, g_atoms.m_check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
    const long supported[] = {static_cast<long>(g_atoms.m_netState), static_cast<long>(g_atoms.m_fullScreen),
                              static_cast<long>(g_atoms.m_hidden), static_cast<long>(g_atoms.m_active)};
    XChangeProperty(g_pDisplay, g_root, g_atoms.m_supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(supported), 4);
}
} // namespace

int main()
{
    g_pDisplay = XOpenDisplay(nullptr);
    if (g_pDisplay == nullptr)
    {
        std::fprintf(stderr, "iconifying_wm: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(g_pDisplay);
    g_root = RootWindow(g_pDisplay, screen);
    g_nWidth = DisplayWidth(g_pDisplay, screen);
    g_nHeight = DisplayHeight(g_pDisplay, screen);
    // False makes the server create names it does not know yet.
    g_atoms = {XInternAtom(g_pDisplay, "WM_STATE", False),
               XInternAtom(g_pDisplay, "WM_CHANGE_STATE", False),
               XInternAtom(g_pDisplay, "_NET_WM_STATE", False),
               XInternAtom(g_pDisplay, "_NET_WM_STATE_FULLSCREEN", False),
               XInternAtom(g_pDisplay, "_NET_WM_STATE_HIDDEN", False),
               XInternAtom(g_pDisplay, "_NET_ACTIVE_WINDOW", False),
               XInternAtom(g_pDisplay, "_NET_SUPPORTED", False),
               XInternAtom(g_pDisplay, "_NET_SUPPORTING_WM_CHECK", False),
               XInternAtom(g_pDisplay, "_NET_WM_NAME", False),
               XInternAtom(g_pDisplay, "UTF8_STRING", False)};
    // Redirect turns the clients' map and configure calls into requests to this program; Notify
    // brings the unmap and destroy events.
    XSelectInput(g_pDisplay, g_root, SubstructureRedirectMask | SubstructureNotifyMask);
    // Only one client may hold the redirect. The sync brings the error of a second manager while
    // the default handler still ends the program; IgnoreErrors would swallow it.
    XSync(g_pDisplay, False);
    XSetErrorHandler(IgnoreErrors);
    Advertise();
    XSync(g_pDisplay, False);
    for (;;)
    {
        XEvent event = {};
        XNextEvent(g_pDisplay, &event);
        switch (event.type)
        {
        case MapRequest:
            OnMapRequest(event.xmaprequest);
            break;
        case ConfigureRequest:
            OnConfigureRequest(event.xconfigurerequest);
            break;
        case ClientMessage:
            OnClientMessage(event.xclient);
            break;
        case PropertyNotify:
            OnPropertyNotify(event.xproperty);
            break;
        case DestroyNotify:
            // Does nothing for windows that were not managed.
            g_windows.erase(event.xdestroywindow.window);
            break;
        // The count is tested before operator[] so that no entry is added. After the erase, a new
        // map request is treated as the first and reads the full-screen wish again.
        case UnmapNotify:
            // Unmapped by the client itself: withdrawn.
            if (event.xunmap.event == g_root && g_windows.count(event.xunmap.window) != 0 &&
                !g_windows[event.xunmap.window].m_bIconic && !event.xunmap.send_event)
                g_windows.erase(event.xunmap.window);
            break;
        default:
            break;
        }
        // Sends the handler's requests at once, even when more events are already queued.
        XFlush(g_pDisplay);
    }
}
