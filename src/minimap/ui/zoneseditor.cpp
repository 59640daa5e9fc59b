/*
 * Lets the user mark rectangles on a still picture of the minimap and keeps them as zone texts in
 * m_state. Mouse drags on the inner picture widget reach the window as raw pixels, m_state turns
 * them into zones, and each repaint reads the zone texts back and lays them over the snapshot. The
 * m_created flag decides when zones are loaded: the first use after start or after a close loads
 * them for the current map, and closing saves them and drops the flag.
 */
#include "zoneseditor.h"

#include "minimap/transforms.h"
#include "shell/ui/buttonlooks.h"
#include "text/color.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <cmath>

namespace velto {

using namespace Qt::StringLiterals;

// The picture box: the snapshot, the zones and the rectangle being dragged.
class ZonesPicture : public QWidget {
public:
    explicit ZonesPicture(ZonesEditor& editor) : QWidget(&editor), m_editor(editor)
    {
        setObjectName(u"EmmulationMM"_s);
        // paintEvent covers the whole widget with its own canvas, so Qt need not erase the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::CrossCursor);
    }

    void setSnapshot(const QImage& image)
    {
        m_snapshot = image;
        update();
    }
    // Also schedules the repaint that reset() and a finished drag rely on to show the changed
    // zones.
    void clearDrag()
    {
        m_drag = {};
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Drawn off screen at the device's pixel ratio, so the zones can be laid
        // over the picture with XOR as the editor always drew them.
        const qreal dpr = devicePixelRatioF();
        // At a pixel ratio of 2 a 500 by 300 widget gets a 1000 by 600 canvas. Setting the ratio
        // on it keeps all drawing below in widget coordinates, the same ones the mouse events use.
        QImage canvas(size() * dpr, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(dpr);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        if (!m_snapshot.isNull())
            p.drawImage(QRectF(rect()), m_snapshot);
        const MinimapTransform t(QSizeF(size()), m_editor.m_env.mapWidth(),
                                 m_editor.m_env.mapHeight());
        // XOR makes the order of shapes irrelevant, and where two fills of the same colour overlap
        // their common pixels cancel out.
        const auto shape = [&p](const QRectF& r, unsigned border, unsigned fill) {
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(r, QBrush(vbColor(fill), Qt::CrossPattern));
            p.setPen(QPen(vbColor(border), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        };
        // Without a usable map size the transforms give no result, so stored zones are left out
        // while the snapshot and the rectangle being dragged still appear.
        const auto zones = [&](const QString& list, unsigned border, unsigned fill) {
            for (const ZoneRect& z : readZoneItems(list)) {
                // On a picture 500 pixels wide and a map of 20800 units, pixel 101 is 4201.6 units
                // and is stored as 4201. That converts back to 100.99, which rounding returns to
                // 101.
                const auto x1 = t.x(double(z.x1)), y1 = t.y(double(z.y1));
                const auto x2 = t.x(double(z.x2)), y2 = t.y(double(z.y2));
                // Game units are floored from the dragged pixel, so the way back
                // lands a fraction short of it: round to the pixel it came from.
                if (x1 && y1 && x2 && y2)
                    shape(QRectF(QPointF(std::round(*x1), std::round(*y1)),
                                 QPointF(std::round(*x2), std::round(*y2))),
                          border, fill);
            }
        };
        zones(m_editor.m_state.texts().preferred, kPreferredBorder, kPreferredFill);
        zones(m_editor.m_state.texts().avoided, kAvoidedBorder, kAvoidedFill);
        if (!m_drag.isNull())
            shape(m_drag.normalized(), m_preferred ? kPreferredBorder : kAvoidedBorder,
                  m_preferred ? kPreferredFill : kAvoidedFill);
        // The off-screen painting has to be finished before the canvas is copied to the widget.
        p.end();
        QPainter(this).drawImage(0, 0, canvas);
    }

    // The map check comes before the button check, so a press of any button explains why dragging
    // is refused. Without MAPW a drag could not be converted to game units.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (m_editor.m_env.mapWidth().isEmpty()) {
            m_editor.refuseDrag();
            return;
        }
        if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)
            return;
        m_preferred = e->button() == Qt::LeftButton;
        m_dragging = true;
        m_anchor = e->position();
        m_drag = {};
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // A refused press or another button leaves m_dragging false, so the moves that follow it
        // draw nothing.
        if (!m_dragging)
            return;
        m_drag = QRectF(m_anchor, e->position());
        update();
    }
    // The rectangle goes out as dragged, with negative width or height when the drag ran left or
    // up; only painting normalises it. It must be handed over before clearDrag(), which empties
    // m_drag.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!m_dragging)
            return;
        m_dragging = false;
        m_drag = QRectF(m_anchor, e->position());
        m_editor.dragged(m_preferred, m_drag);
        clearDrag();
    }

private:
    // Colours are written as 0x00BBGGRR: 0x00008000 is green at 128 and 0x00000080 red at 128.
    // Each fill has half the strength of its border.
    static constexpr unsigned kPreferredBorder = 0x00008000;
    static constexpr unsigned kPreferredFill = 0x00004000;
    static constexpr unsigned kAvoidedBorder = 0x00000080;
    static constexpr unsigned kAvoidedFill = 0x00000040;

    ZonesEditor& m_editor;
    QImage m_snapshot;
    QRectF m_drag;
    QPointF m_anchor;
    bool m_preferred = true;
    bool m_dragging = false;
};

// mapWidth and mapHeight in env are called without a check and must be set; map and minimapSize
// may be left empty. The child widgets and the timer belong to their Qt parents, so nothing is
// deleted by hand.
ZonesEditor::ZonesEditor(ZonesEditorEnv env, QWidget* parent)
    : QWidget(parent, Qt::Window), m_env(std::move(env))
{
    setObjectName(u"frmZones"_s);
    setWindowTitle(u"Zones"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vbColor(0x001C1C1C));
    setPalette(pal);
    m_picture = new ZonesPicture(*this);
    m_message = new QLabel(m_picture);
    m_message->setObjectName(u"LabelA"_s);
    m_message->setFont(QFont(u"MS Sans Serif"_s, 15, QFont::Bold));
    QPalette red = m_message->palette();
    red.setColor(QPalette::WindowText, vbColor(0x000000C0));
    m_message->setPalette(red);
    m_message->setAlignment(Qt::AlignCenter);
    // The label covers the whole picture; without this it would take the mouse presses meant for
    // dragging.
    m_message->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_messageTimer = new QTimer(this);
    m_messageTimer->setSingleShot(true);
    m_messageTimer->setInterval(3000);
    connect(m_messageTimer, &QTimer::timeout, m_message, &QLabel::clear);
    m_reset = new ImageButton(u"delete"_s, QString(), this);
    m_reset->setObjectName(u"cmd_Reset"_s);
    m_reset->setToolTip(u"Remove every zone of this map"_s);
    m_reset->setBorder(0);
    m_reset->setFixedSize(24, 24);
    m_reset->setCursor(Qt::PointingHandCursor);
    connect(m_reset, &ImageButton::clicked, this, &ZonesEditor::reset);
    // Escape goes through close() and so through closeEvent(), which saves the zones just as the
    // window's close button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

ZonesEditor::~ZonesEditor() = default;

QWidget* ZonesEditor::picture() const
{
    return m_picture;
}

// Asking has a side effect: the first call after start or after a close loads the zones for the
// current map, even while the window stays hidden.
bool ZonesEditor::editorShown()
{
    ensureCreated();
    return isVisible();
}

void ZonesEditor::ensureCreated()
{
    if (m_created)
        return;
    m_created = true;
    m_state.create(m_env.map ? m_env.map() : QString(), m_env.dataFolder);
    fitToMinimap();
    // The main minimap may still be settling its size.
    QTimer::singleShot(100, this, &ZonesEditor::fitToMinimap);
    m_picture->update();
}

// An empty minimap size leaves the present geometry alone. Otherwise the picture takes exactly the
// minimap's size, so a snapshot fills it without a change of proportions.
void ZonesEditor::fitToMinimap()
{
    const QSize size = m_env.minimapSize ? m_env.minimapSize() : QSize(500, 300);
    if (size.isEmpty())
        return;
    m_picture->setGeometry(QRect(QPoint(0, 0), size));
    m_message->setGeometry(m_picture->rect());
    // The window as it always was: 17.5 and 17 twips per picture pixel, less
    // 220 twips of height, at 15 twips to the pixel.
    const QSize window(qRound(size.width() * 17.5 / 15), qRound((size.height() * 17 - 220) / 15.0));
    // A 500 by 300 picture gives a window of 583 by 325. For 100 by 100 the formula yields 117 by
    // 99, so the minimum of 132 by 100 applies and leaves room for the button beside the picture.
    resize(window.expandedTo(size + QSize(m_reset->width() + 8, 0)));
    m_reset->move(width() - m_reset->width() - 4, 4);
}

void ZonesEditor::open()
{
    // A hidden editor may have been made for an earlier map (the minimap asks for
    // it every frame); what opens is always the map on screen now.
    if (!isVisible())
        m_created = false;
    // With the editor already visible this does nothing, so zones dragged but not yet saved
    // survive a second open().
    ensureCreated();
    fitToMinimap();
    show();
    raise();
    activateWindow();
    m_picture->update();
}

void ZonesEditor::zonesSnapshot(const QImage& picture)
{
    m_picture->setSnapshot(picture);
}

void ZonesEditor::reset()
{
    m_state.reset();
    m_message->clear();
    m_picture->clearDrag();
}

// A "<" is taken as the sign that a text holds a zone. A text of mere blanks becomes empty, while
// one with a "<" is kept unchanged.
void ZonesEditor::dropTextsWithoutZone()
{
    ZoneTexts texts = m_state.texts();
    for (QString* text : {&texts.avoided, &texts.preferred}) {
        if (!text->contains(u'<'))
            text->clear();
    }
    m_state.setTexts(texts);
}

void ZonesEditor::refuseDrag()
{
    m_message->setText(u"Press play to load the map first"_s);
    // Starting a running timer begins its three seconds again, so repeated refusals keep the
    // message up.
    m_messageTimer->start();
}

void ZonesEditor::dragged(bool preferred, QRectF pixels)
{
    // The pixels are measured against the picture widget they came from, not the main minimap,
    // whose size may have changed since.
    m_state.addDrag(preferred, pixels, QSizeF(m_picture->size()), m_env.mapWidth(),
                    m_env.mapHeight());
    m_picture->update();
}

void ZonesEditor::closeEvent(QCloseEvent* event)
{
    // Saving comes before the flag is dropped, because the next editorShown() may load the zones
    // again. Closing hides the window but does not delete it, so the object stays usable.
    m_state.save(m_env.dataFolder);
    // As a window that is gone: the next use reads the zone file of the map then in play.
    m_created = false;
    QWidget::closeEvent(event);
}

} // namespace velto
