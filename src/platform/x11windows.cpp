#include "x11windows.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace velto {

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create a missing atom; titled keeps the result in statics, so a
    // NONE for a name not yet in use would stick.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

QString property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
{
    // At most 256 units of 4 bytes, 1024 bytes, are read. A property that is absent, or has
    // another type than asked for, gives an empty string.
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 256), nullptr);
    QString out;
    if (r && r->type != XCB_ATOM_NONE) {
        const auto* data = static_cast<const char*>(xcb_get_property_value(r));
        const int len = xcb_get_property_value_length(r);
        out = QString::fromUtf8(data, len);
    }
    free(r);
    return out;
}

bool titled(xcb_connection_t* c, xcb_window_t w, const QString& title)
{
    static xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    static xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    return property(c, w, netName, utf8) == title ||
           property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title;
}

// Children of root, and their children: a window manager puts each program's
// window inside a frame of its own.
xcb_window_t search(xcb_connection_t* c, xcb_window_t parent, const QString& title, int depth)
{
    // With depth 3, as lookUp passes, three levels below the root are tried. All children of one
    // parent are compared before any of them is entered.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (!tree)
        return XCB_WINDOW_NONE;
    xcb_window_t found = XCB_WINDOW_NONE;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    for (int i = 0; i < n && found == XCB_WINDOW_NONE; ++i) {
        if (titled(c, kids[i], title))
            found = kids[i];
    }
    for (int i = 0; i < n && found == XCB_WINDOW_NONE && depth > 1; ++i)
        found = search(c, kids[i], title, depth - 1);
    // kids points into tree, so it can be freed only after both loops.
    free(tree);
    return found;
}

xcb_window_t rootOf(xcb_connection_t* c);

// The window directly below the root that holds w: the frame a window manager
// put around it, or w itself.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_window_t root = rootOf(c);
    // Eight steps bound the climb; a query that fails midway, for example because the window is
    // gone, yields the last window reached.
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return w;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return w;
        w = parent;
    }
    return w;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The window's gravity from its size hints: NorthWest where it names none.
uint32_t gravityOf(xcb_connection_t* c, xcb_window_t w)
{
    constexpr uint32_t kGravityGiven = 1u << 9; // PWinGravity
    uint32_t gravity = XCB_GRAVITY_NORTH_WEST;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr);
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 18 * 4) {
        const auto* hints = static_cast<const uint32_t*>(xcb_get_property_value(r));
        if (hints[0] & kGravityGiven)
            gravity = hints[17];
    }
    free(r);
    return gravity;
}

std::optional<QPoint> onScreen(xcb_connection_t* c, xcb_window_t w)
{
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, w, rootOf(c), 0, 0), nullptr);
    if (!t)
        return std::nullopt;
    const QPoint p(t->dst_x, t->dst_y);
    free(t);
    return p;
}

// Four cardinals a window manager or a program sets on a window: left, right,
// top, bottom.
std::optional<QMargins> margins(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop)
{
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, prop, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> m;
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
        m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    free(r);
    return m;
}

// What the user sees of a window on the screen: the window with the borders
// the window manager says it drew around it, less the shadows a program that
// draws its own frame paints inside its window. Without those figures, the
// window manager's frame window (or the window itself, unmanaged).
std::optional<QRect> visibleFrame(xcb_connection_t* c, xcb_window_t client)
{
    static const xcb_atom_t drawnAtom = atom(c, "_NET_FRAME_EXTENTS");
    static const xcb_atom_t shadowAtom = atom(c, "_GTK_FRAME_EXTENTS");
    const std::optional<QMargins> drawn = margins(c, client, drawnAtom);
    const xcb_window_t w = drawn ? client : topLevelOf(c, client);
    if (w == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return std::nullopt;
    const QSize size(g->width, g->height);
    free(g);
    const std::optional<QPoint> topLeft = onScreen(c, w);
    if (!topLeft)
        return std::nullopt;
    QRect r(*topLeft, size);
    if (drawn)
        r = r.marginsAdded(*drawn);
    if (const std::optional<QMargins> shadow = margins(c, client, shadowAtom))
        r = r.marginsRemoved(*shadow);
    return r;
}

} // namespace

// The structure events of one foreign window and its frame, read from the
// application's own X connection as they pass through the event loop.
class X11Windows::Watch : public QAbstractNativeEventFilter {
public:
    Watch(xcb_connection_t* c, xcb_window_t client, xcb_window_t frame,
          std::function<void()> changed)
        : m_c(c), m_client(client), m_frame(frame), m_changed(std::move(changed))
    {
        select(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        qApp->installNativeEventFilter(this);
    }
    ~Watch() override
    {
        *m_token = false;
        if (qApp)
            qApp->removeNativeEventFilter(this);
        if (m_alive)
            select(XCB_EVENT_MASK_NO_EVENT);
    }
    bool alive() const { return m_alive; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !m_alive)
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t w = XCB_WINDOW_NONE;
        bool gone = false;
        switch (e->response_type & ~0x80) {
        case XCB_CONFIGURE_NOTIFY:
            w = reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window;
            break;
        case XCB_MAP_NOTIFY:
            w = reinterpret_cast<const xcb_map_notify_event_t*>(e)->window;
            break;
        case XCB_REPARENT_NOTIFY:
            w = reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->window;
            if (w == m_client)
                m_reframe = true; // a window manager put a frame around it
            break;
        case XCB_DESTROY_NOTIFY:
            w = reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window;
            gone = true;
            break;
        default:
            return false;
        }
        if (w != m_client && w != m_frame)
            return false;
        if (gone && w == m_client)
            m_alive = false;
        // Acted on after the event, outside the filter: the callback talks to the
        // X server itself.
        if (!m_posted) {
            m_posted = true;
            QTimer::singleShot(
                0, qApp, [guard = QPointer<QCoreApplication>(qApp), this, alive = m_token] {
                    if (!guard || !*alive)
                        return;
                    m_posted = false;
                    if (m_reframe && m_alive) {
                        m_reframe = false;
                        const xcb_window_t frame = topLevelOf(m_c, m_client);
                        m_frame = frame == m_client ? xcb_window_t(XCB_WINDOW_NONE) : frame;
                        select(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                    }
                    if (m_changed)
                        m_changed();
                });
        }
        return false;
    }

private:
    void select(uint32_t mask)
    {
        for (xcb_window_t w : {m_client, m_frame}) {
            if (w != XCB_WINDOW_NONE)
                xcb_change_window_attributes(m_c, w, XCB_CW_EVENT_MASK, &mask);
        }
        // xcb only queues requests; without the flush the selection could wait unsent.
        xcb_flush(m_c);
    }

    xcb_connection_t* m_c;
    xcb_window_t m_client;
    xcb_window_t m_frame;
    std::function<void()> m_changed;
    bool m_alive = true;
    bool m_posted = false;
    bool m_reframe = false;
    std::shared_ptr<bool> m_token = std::make_shared<bool>(true);

public:
    void disarm() { *m_token = false; }
};

X11Windows::X11Windows() = default;

X11Windows::~X11Windows()
{
    unwatch();
}

bool X11Windows::watch(const QString& title, std::function<void()> changed)
{
    unwatch();
    xcb_connection_t* c = connection();
    const xcb_window_t client = lookUp(title);
    if (!c || client == XCB_WINDOW_NONE)
        return false;
    xcb_window_t frame = topLevelOf(c, client);
    // A window directly below the root has no frame; NONE keeps select from naming it twice.
    if (frame == client)
        frame = XCB_WINDOW_NONE;
    m_watch = std::make_unique<Watch>(c, client, frame, std::move(changed));
    return true;
}

void X11Windows::unwatch()
{
    if (m_watch)
        m_watch->disarm();
    m_watch.reset();
}

bool X11Windows::watching() const
{
    return m_watch && m_watch->alive();
}

quint32 X11Windows::lookUp(const QString& title)
{
    xcb_connection_t* c = connection();
    // A window without a title reads as an empty string, so an empty title would match the first
    // such window.
    if (!c || title.isEmpty())
        return 0;
    auto cached = m_cache.constFind(title);
    // Ids can be reused and titles can change, so a cached id counts only while its window still
    // bears the title.
    if (cached != m_cache.cend() && titled(c, *cached, title))
        return *cached;
    m_cache.remove(title);
    // Looking through every window is not cheap; a title that is not there yet is
    // looked for again only after a short pause, however often it is asked for.
    auto missed = m_misses.constFind(title);
    if (missed != m_misses.cend() && !missed->hasExpired(30))
        return 0;
    const xcb_window_t w = search(c, rootOf(c), title, 3);
    if (w == XCB_WINDOW_NONE) {
        QElapsedTimer t;
        t.start();
        m_misses.insert(title, t);
    } else {
        m_misses.remove(title);
    }
    if (w != XCB_WINDOW_NONE)
        m_cache.insert(title, w);
    return w;
}

std::optional<QRect> X11Windows::frameOf(quintptr window)
{
    xcb_connection_t* c = connection();
    if (!c || window == 0)
        return std::nullopt;
    return visibleFrame(c, xcb_window_t(window));
}

std::optional<QRect> X11Windows::find(const QString& title)
{
    xcb_connection_t* c = connection();
    const xcb_window_t found = lookUp(title);
    if (!c || found == XCB_WINDOW_NONE)
        return std::nullopt;
    return visibleFrame(c, found);
}

bool X11Windows::move(const QString& title, const QPoint& topLeft)
{
    xcb_connection_t* c = connection();
    const std::optional<QRect> now = find(title);
    if (!c || !now)
        return false;
    if (now->topLeft() == topLeft)
        return true;
    const xcb_window_t w = m_cache.value(title);
    // A window manager reads the place asked for by the window's gravity: with
    // static gravity it is the window's own corner, inside the frame; otherwise
    // (ICCCM, NorthWest) the frame window's, which may hold borders nobody sees.
    const std::optional<QPoint> reference =
        onScreen(c, gravityOf(c, w) == XCB_GRAVITY_STATIC ? w : topLevelOf(c, w));
    if (!reference)
        return false;
    QPoint asked = topLeft + (*reference - now->topLeft());
    // Not every window manager reads it so: what it did with the last request
    // for the same place corrects the next, within a few pixels.
    if (m_placing.window != w) {
        m_placing = Placing{w, {}, {}, {}};
    } else if (m_placing.target == topLeft && now->topLeft() != m_placing.before) {
        const QPoint off = topLeft - now->topLeft();
        if (std::abs(off.x()) <= kMostCorrection && std::abs(off.y()) <= kMostCorrection) {
            const QPoint sum = m_placing.correction + off;
            m_placing.correction = QPoint(std::clamp(sum.x(), -kMostCorrection, kMostCorrection),
                                          std::clamp(sum.y(), -kMostCorrection, kMostCorrection));
        }
    }
    asked += m_placing.correction;
    m_placing.target = topLeft;
    m_placing.before = now->topLeft();
    const uint32_t values[] = {uint32_t(int32_t(asked.x())), uint32_t(int32_t(asked.y()))};
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
    return true;
}

bool X11Windows::setMinimised(const QString& title, bool minimised)
{
    xcb_connection_t* c = connection();
    if (!c || !find(title))
        return false;
    const xcb_window_t w = m_cache.value(title);
    if (!minimised) {
        // A minimised window that is mapped again is shown again (ICCCM).
        xcb_map_window(c, w);
        xcb_flush(c);
        return true;
    }
    // ICCCM: WM_CHANGE_STATE with IconicState, to the root window.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 15, "WM_CHANGE_STATE"), nullptr);
    if (!screen || !atom)
        return false;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom->atom;
    event.data.data32[0] = 3; // IconicState
    std::free(atom);
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    return true;
}

void setWindowOwner(quintptr window, quintptr owner)
{
    xcb_connection_t* c = connection();
    if (!c || window == 0 || owner == 0)
        return;
    const auto ownerId = xcb_window_t(owner);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
}

QString windowManagerName()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return {};
    const auto property = [c](xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 256), nullptr);
        QByteArray value;
        if (r && r->format == (type == XCB_ATOM_WINDOW ? 32 : 8))
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(r)),
                               xcb_get_property_value_length(r)); // in bytes
        free(r);
        return value;
    };
    const QByteArray check =
        property(screen->root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != 4)
        return {};
    xcb_window_t wm = 0;
    std::memcpy(&wm, check.constData(), 4);
    return QString::fromUtf8(property(wm, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING")));
}

} // namespace velto
