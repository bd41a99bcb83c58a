/*
 * Runs a private Xvfb server and plays the user on it through an Xlib connection. StartDisplay
 * starts the server first, takes the display name it reports and connects the client to that name;
 * the client's methods use the connection unchecked, so Connected() has to be true before they are
 * called. Xlib buffers requests, so the methods that act end in XSync, which returns once the
 * server has processed them. CountFrames and FramesCounted share the damage handle, the event base
 * and the counter kept in the client.
 */
#include "tests/support/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace
{
// A window that goes while it is looked at is no failure of the test.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Reads byte by byte, and the time limit applies to each byte, not to the whole line. On a
// timeout, a closed pipe or a read error it returns what has arrived so far, which may be empty.
std::string ReadLine(int fd, int milliseconds)
{
    std::string line;
    pollfd entry = {fd, POLLIN, 0};
    while (poll(&entry, 1, milliseconds) > 0)
    {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}
} // namespace

CXvfbServer::CXvfbServer(const std::string& screenSize)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
    // With -displayfd Xvfb chooses a free display number and writes it to the inherited pipe end
    // once it is ready; -noreset keeps the server from resetting when its last client disconnects.
    const bool started = m_server.Start({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                                         screenSize + "x24", "-nolisten", "tcp", "-noreset"},
                                        "/", {}, {}, "/dev/null");
    // The parent's copy of the write end has to go before the read: with it open, a server that
    // died early would give no end of file, and ReadLine would wait its full 20 seconds.
    close(pipeEnds[1]);
    const std::string number = started ? ReadLine(pipeEnds[0], 20000) : std::string();
    close(pipeEnds[0]);
    if (!number.empty())
        m_szName = ":" + number;
}

CXvfbServer::~CXvfbServer()
{
    m_server.Signal(SIGTERM);
    m_server.Wait(10000);
}

CX11Client::CX11Client(const std::string& display)
{
    // Xlib's default handler ends the process on a protocol error. The replacement belongs to the
    // whole process, not to this connection, and stays set after the client is gone.
    XSetErrorHandler(IgnoreErrors);
    m_pDisplay = XOpenDisplay(display.c_str());
}

CX11Client::~CX11Client()
{
    if (m_pDisplay != nullptr)
        XCloseDisplay(m_pDisplay);
}

// Looks at two levels of the window tree: the root's children and, for a child that does not
// match, that child's own children. A child that matches is not searched further, so with process
// 0 a visible frame is listed and the window inside it is not.
std::vector<XWindowId> CX11Client::Windows(pid_t process)
{
    std::vector<XWindowId> found;
    const Atom pidAtom = XInternAtom(m_pDisplay, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &children, &count))
        return found;
    const auto ofProcess = [&](Window window)
    {
        XWindowAttributes attributes = {};
        if (!XGetWindowAttributes(m_pDisplay, window, &attributes) || attributes.map_state != IsViewable)
            return false;
        if (process == 0)
            return true;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        // Xlib hands back format 32 items as an array of long, 8 bytes each on 64-bit Linux, so
        // the value is read as unsigned long and not as a 32-bit integer. A window without the
        // property yields no items and does not match.
        const bool match = XGetWindowProperty(m_pDisplay, window, pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                              &format, &items, &left, &data) == Success &&
                           data != nullptr && format == 32 && items == 1 &&
                           static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == process;
        if (data != nullptr)
            XFree(data);
        return match;
    };
    for (unsigned int i = 0; i < count; ++i)
    {
        if (ofProcess(children[i]))
        {
            found.push_back(children[i]);
            continue;
        }
        // A window manager's frame holds the window.
        Window frameRoot = 0, frameParent = 0;
        Window* inner = nullptr;
        unsigned int innerCount = 0;
        if (XQueryTree(m_pDisplay, children[i], &frameRoot, &frameParent, &inner, &innerCount))
            for (unsigned int j = 0; j < innerCount; ++j)
                if (ofProcess(inner[j]))
                    found.push_back(inner[j]);
        if (inner != nullptr)
            XFree(inner);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

XWindowId CX11Client::WaitForWindow(pid_t process, XWindowId other, int milliseconds)
{
    XWindowId result = 0;
    WaitFor(milliseconds,
            [&]
            {
                // There is no break: XQueryTree lists the bottom window first, so among several
                // top-level candidates the one highest in the stacking order is kept.
                for (XWindowId window : Windows(process))
                    if (window != other)
                        result = window;
                return result != 0;
            });
    return result;
}

bool CX11Client::Size(Window window, int* width, int* height)
{
    XWindowAttributes attributes = {};
    if (!XGetWindowAttributes(m_pDisplay, window, &attributes))
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

long CX11Client::Pixel(Window window, int x, int y)
{
    XImage* image = XGetImage(m_pDisplay, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const unsigned long red = image->red_mask, green = image->green_mask, blue = image->blue_mask;
    XDestroyImage(image);
    // Each channel scaled to 8 bits from its mask.
    const auto channel = [pixel](unsigned long mask)
    {
        if (mask == 0)
            return 0ul;
        // The field is moved down to bit 0 and stretched to 0..255: with the mask 0xF800 a field
        // value of 16 out of 31 gives 16 * 255 / 31 = 131, and 31 gives 255. An 8-bit field keeps
        // its value.
        unsigned long value = pixel & mask;
        while ((mask & 1) == 0)
            mask >>= 1, value >>= 1;
        return value * 255 / mask;
    };
    return static_cast<long>(channel(red) << 16 | channel(green) << 8 | channel(blue));
}

bool CX11Client::WaitForWindowManager(int milliseconds)
{
    const Atom check = XInternAtom(m_pDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    return WaitFor(milliseconds,
                   [&]
                   {
                       Atom type = 0;
                       int format = 0;
                       unsigned long items = 0, left = 0;
                       unsigned char* data = nullptr;
                       // A window manager that follows the EWMH convention sets this property on
                       // the root window. Only its presence is tested, not whether the window it
                       // names still exists.
                       const bool found =
                           XGetWindowProperty(m_pDisplay, DefaultRootWindow(m_pDisplay), check, 0, 1, False,
                                              XA_WINDOW, &type, &format, &items, &left, &data) == Success &&
                           items == 1;
                       if (data != nullptr)
                           XFree(data);
                       return found;
                   });
}

bool CX11Client::Position(Window window, int* x, int* y)
{
    Window child = 0;
    return XTranslateCoordinates(m_pDisplay, window, DefaultRootWindow(m_pDisplay), 0, 0, x, y, &child) != 0;
}

bool CX11Client::Screen(int* width, int* height, std::vector<std::string>* rows)
{
    const Window root = DefaultRootWindow(m_pDisplay);
    if (!Size(root, width, height))
        return false;
    XImage* image = XGetImage(m_pDisplay, root, 0, 0, static_cast<unsigned>(*width),
                              static_cast<unsigned>(*height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    // A 24-bit screen: 8 bits a channel at the masks' places.
    const auto shift = [](unsigned long mask)
    {
        int bits = 0;
        while (mask != 0 && (mask & 1) == 0)
            mask >>= 1, ++bits;
        return bits;
    };
    const int red = shift(image->red_mask), green = shift(image->green_mask), blue = shift(image->blue_mask);
    rows->assign(static_cast<size_t>(*height), std::string(static_cast<size_t>(*width) * 3, '\0'));
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            char* out = &(*rows)[static_cast<size_t>(y)][static_cast<size_t>(x) * 3];
            out[0] = static_cast<char>((pixel >> red) & 0xFF);
            out[1] = static_cast<char>((pixel >> green) & 0xFF);
            out[2] = static_cast<char>((pixel >> blue) & 0xFF);
        }
    XDestroyImage(image);
    return true;
}

void CX11Client::Click(int x, int y)
{
    XTestFakeMotionEvent(m_pDisplay, -1, x, y, CurrentTime);
    XSync(m_pDisplay, False);
    XTestFakeButtonEvent(m_pDisplay, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_pDisplay, 1, False, CurrentTime);
    XSync(m_pDisplay, False);
}

void CX11Client::RequestClose(Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. It is only a request: the program decides what to do, so the window may still be
    // there on return.
    XSendEvent(m_pDisplay, window, False, NoEventMask, &event);
    XSync(m_pDisplay, False);
}

void CX11Client::Type(Window window, const std::vector<std::string>& keys)
{
    XSetInputFocus(m_pDisplay, window, RevertToPointerRoot, CurrentTime);
    XSync(m_pDisplay, False);
    // Every key stays down until the last is pressed, which makes a chord: {"Alt_L", "F4"} sends
    // Alt down, F4 down, F4 up, Alt up.
    for (const std::string& key : keys)
        XTestFakeKeyEvent(m_pDisplay, XKeysymToKeycode(m_pDisplay, XStringToKeysym(key.c_str())), True,
                          CurrentTime);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        XTestFakeKeyEvent(m_pDisplay, XKeysymToKeycode(m_pDisplay, XStringToKeysym(key->c_str())), False,
                          CurrentTime);
    XSync(m_pDisplay, False);
}

XWindowId CX11Client::Cover()
{
    const int screen = DefaultScreen(m_pDisplay);
    const Window cover =
        XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, DisplayWidth(m_pDisplay, screen),
                            DisplayHeight(m_pDisplay, screen), 0, 0, WhitePixel(m_pDisplay, screen));
    XMapRaised(m_pDisplay, cover);
    XSync(m_pDisplay, False);
    // A window manager may handle the mapping later, so the window is waited for: the server
    // refuses the focus to a window that is not yet viewable, and IgnoreErrors would hide that.
    WaitFor(5000,
            [&]
            {
                XWindowAttributes attributes = {};
                return XGetWindowAttributes(m_pDisplay, cover, &attributes) &&
                       attributes.map_state == IsViewable;
            });
    XSetInputFocus(m_pDisplay, cover, RevertToPointerRoot, CurrentTime);
    XSync(m_pDisplay, False);
    return cover;
}

XWindowId CX11Client::Overlay(int x, int y, int width, int height)
{
    const int screen = DefaultScreen(m_pDisplay);
    XSetWindowAttributes attributes = {};
    // With override_redirect the mapping bypasses the window manager, which therefore adds no
    // frame and does not place the window itself.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(m_pDisplay, screen);
    const Window overlay =
        XCreateWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(m_pDisplay, overlay);
    XSync(m_pDisplay, False);
    WaitFor(5000,
            [&]
            {
                XWindowAttributes shown = {};
                return XGetWindowAttributes(m_pDisplay, overlay, &shown) && shown.map_state == IsViewable;
            });
    return overlay;
}

void CX11Client::Remove(XWindowId window)
{
    XDestroyWindow(m_pDisplay, window);
    XSync(m_pDisplay, False);
}

void CX11Client::SetFocus(XWindowId window)
{
    XSetInputFocus(m_pDisplay, window, RevertToPointerRoot, CurrentTime);
    XSync(m_pDisplay, False);
}

bool CX11Client::CountFrames(XWindowId window)
{
    int error = 0;
    if (!XDamageQueryExtension(m_pDisplay, &m_nDamageEvent, &error))
        return false;
    if (m_nDamage != 0)
        XDamageDestroy(m_pDisplay, m_nDamage);
    // Raw rectangles report each drawing operation. The other levels report only growth of the
    // accumulated damage, which is never subtracted here, so a second frame over the same area
    // would go unreported.
    m_nDamage = XDamageCreate(m_pDisplay, window, XDamageReportRawRectangles);
    XSync(m_pDisplay, False);
    m_nFrames = 0;
    return m_nDamage != 0;
}

int CX11Client::FramesCounted()
{
    // The sync brings in the events for what has been drawn so far, so that XPending sees them.
    // The loop then empties the connection's whole queue and drops events of other kinds.
    XSync(m_pDisplay, False);
    while (XPending(m_pDisplay) > 0)
    {
        XEvent event = {};
        XNextEvent(m_pDisplay, &event);
        if (event.type != m_nDamageEvent + XDamageNotify)
            continue;
        const XDamageNotifyEvent& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        // The area has to cover the whole window: for a window of 800x600, an area at 0,0 of
        // 800x600 counts as a frame, while one at 0,300 of 800x300 does not.
        if (damage.area.x <= 0 && damage.area.y <= 0 && damage.area.width >= damage.geometry.width &&
            damage.area.height >= damage.geometry.height)
            ++m_nFrames;
    }
    return m_nFrames;
}

bool CX11Client::Viewable(XWindowId window)
{
    XWindowAttributes attributes = {};
    return XGetWindowAttributes(m_pDisplay, window, &attributes) && attributes.map_state == IsViewable;
}

bool CX11Client::Iconic(XWindowId window)
{
    const Atom state = XInternAtom(m_pDisplay, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // WM_STATE is both the name and the type of the property. It holds the state and then the icon
    // window; only the state is used. A window without the property counts as not iconic.
    const bool iconic = XGetWindowProperty(m_pDisplay, window, state, 0, 2, False, state, &type, &format,
                                           &items, &left, &data) == Success &&
                        data != nullptr && format == 32 && items >= 1 &&
                        *reinterpret_cast<const long*>(data) == IconicState;
    if (data != nullptr)
        XFree(data);
    return iconic;
}

void CX11Client::Activate(XWindowId window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_pDisplay, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // Source 2: a pager, on the user's behalf.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // A message sent to the root window with these masks reaches the window manager, because it is
    // the client that selected substructure redirection there. Without one, nobody acts on the
    // request.
    XSendEvent(m_pDisplay, DefaultRootWindow(m_pDisplay), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_pDisplay, False);
}

bool CX11Client::OnTop(XWindowId window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &children, &count))
        return false;
    // Bottom first: the last mapped child is on top.
    Window top = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes = {};
        // Unmapped windows keep a place in the stacking order, so they are passed over; otherwise
        // a hidden one at the end of the list would be taken for the top.
        if (XGetWindowAttributes(m_pDisplay, children[i], &attributes) && attributes.map_state == IsViewable)
            top = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return top != 0 && top == window;
}

XWindowId CX11Client::Focus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_pDisplay, &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
}

::testing::AssertionResult StartDisplay(std::unique_ptr<CXvfbServer>* server,
                                        std::unique_ptr<CX11Client>* client, const std::string& screenSize)
{
    *server = std::make_unique<CXvfbServer>(screenSize);
    // The name is checked before connecting because XOpenDisplay falls back to the DISPLAY
    // variable for an empty name, which could be the user's own screen.
    if ((*server)->Name().empty())
        return ::testing::AssertionFailure() << "Xvfb did not start";
    *client = std::make_unique<CX11Client>((*server)->Name());
    if (!(*client)->Connected())
        return ::testing::AssertionFailure() << "no connection to " << (*server)->Name();
    return ::testing::AssertionSuccess();
}
