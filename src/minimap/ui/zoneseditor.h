#pragma once
// The zones editor "frmZones": a still snapshot of the minimap on which the left
// button drags preferred (green) and the right button avoided (red) rectangles.
// Closing writes the zone file of the editor's map; the next use reads it anew.

#include "minimap/renderer.h"
#include "minimap/zones.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace velto {

class ImageButton;

// What the editor reads from the rest of the tool.
struct ZonesEditorEnv {
    QString dataFolder;
    std::function<QString()> map;      // MAP as the minimap normalises it
    std::function<QString()> mapWidth; // MAPW
    std::function<QString()> mapHeight;
    std::function<QSize()> minimapSize; // the main minimap's picture, pixels
};

class ZonesPicture;

class ZonesEditor : public QWidget, public ZonesSnapshotSink {
    Q_OBJECT
public:
    explicit ZonesEditor(ZonesEditorEnv env, QWidget* parent = nullptr);
    ~ZonesEditor() override;

    // The renderer asks every frame; asking creates the editor when it is not there.
    bool editorShown() override;
    void zonesSnapshot(const QImage& picture) override;

    // Shows the editor sized from the main minimap; the caller then asks the
    // minimap for a snapshot.
    void open();
    void reset();
    // A profile save empties a zone text that holds no zone.
    void dropTextsWithoutZone();
    const ZonesEditorState& state() const { return m_state; }
    QWidget* picture() const;
    QLabel* message() const { return m_message; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ZonesPicture;
    void ensureCreated();
    void fitToMinimap();
    void dragged(bool preferred, QRectF pixels);
    void refuseDrag();

    ZonesEditorEnv m_env;
    ZonesEditorState m_state;
    bool m_created = false;
    ZonesPicture* m_picture = nullptr;
    QLabel* m_message = nullptr;
    QTimer* m_messageTimer = nullptr;
    ImageButton* m_reset = nullptr;
};

} // namespace velto
