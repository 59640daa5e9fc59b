#pragma once
// The minimap renderer: draws each status frame in full into a back buffer and
// hands the finished picture out in one piece. A frame that ends early (a
// required number missing) leaves the previous picture on screen.

#include "minimap/viewswitches.h"
#include "status/framereader.h"
#include "status/sessionstatus.h"
#include "status/statusprocessor.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace velto {

class Clock;
class MinimapTransform;
class SettingsStore;

// "###,###,###": thousands separated by ",", no decimals, a zero shows as
// nothing; a text that is no number is shown as it is.
QString formatNumberPattern(QStringView number);

// The caption of a box under its marker: the sun boxes and HITAC boxes by kind,
// any other by its name.
QString boxCaption(QStringView name);

// The texts the renderer sets on labels outside the picture.
struct MinimapLabels {
    QString fps;  // LabelFPS
    QString ram;  // LabelRAM
    QString ping; // LabelPING
    // LabelBooster_dmg, _shd, _HP, _CD, _HON, _XP, in this order.
    std::array<QString, 6> boosters;
    static const std::array<const char*, 6> boosterLabels;

    bool operator==(const MinimapLabels&) const = default;
};

// Session statistics some text lines show.
struct SessionFigures {
    QString runtime;        // "Runtime: "
    QString uridiumPerHour; // "Uridium: " line
    QString uridium;
    QString reviveCounter;  // "Deaths: "
    QString refreshCounter; // "Refresh counter:"

    bool operator==(const SessionFigures&) const = default;
};

// The QUESTSINFO value of a frame.
struct QuestCondition {
    QString description;
    QString goal; // done "/" needed
    QString map;
    bool complete = false;
};
struct QuestInfo {
    QString id;
    QString caption;
    QList<QuestCondition> conditions;
};
struct QuestsInfo {
    int total = 0;
    QList<QuestInfo> quests;
    // False when a required number was missing or a goal had no "/": quests
    // then hold what was read before that point.
    bool ok = true;
};
QuestsInfo parseQuestsInfo(QStringView text);

// One node of the quest progress tree, in the order they are added.
struct QuestNode {
    QString key;
    QString parentKey; // empty for a top-level node
    QString text;
    QRgb colour; // green for a text holding "*", else white
};
inline constexpr quint32 kQuestTreeBackground = 0x003F3F3F; // &H00BBGGRR
QList<QuestNode> questTreeNodes(const QuestsInfo& info);

// The quests window's progress tree.
class QuestTreeSink {
public:
    virtual ~QuestTreeSink() = default;
    // Remove every node, then add these.
    virtual void rebuildQuestTree(const QList<QuestNode>& nodes) = 0;
};

// The zones editor: whether it is shown, and the snapshot it asked for.
class ZonesSnapshotSink {
public:
    virtual ~ZonesSnapshotSink() = default;
    virtual bool editorShown() = 0;
    virtual void zonesSnapshot(const QImage& picture) = 0;
};

class MinimapRenderer final : public MinimapSink {
public:
    MinimapRenderer(SessionStatus& status, const ViewSwitches& switches, const Clock& clock);
    ~MinimapRenderer() override;

    // What the renderer reads; all may stay unset.
    QString dataFolder;                      // holds "Pictures/Maps/"
    const SettingsStore* settings = nullptr; // the suicide wave of the "EBL" line
    std::function<SessionFigures()> figures;
    std::function<int()> mainWindowHeight; // client area; minimap height + 55 if unset
    QuestTreeSink* questTree = nullptr;
    ZonesSnapshotSink* zonesEditor = nullptr;

    // What it hands out.
    std::function<void(const QImage&)> pictureReady; // a finished frame
    std::function<void(const MinimapLabels&)> labelsChanged;
    std::function<void(bool shown, QPoint topLeft)> petChanged;
    std::function<void()> statusSeenChanged; // once, when first set

    // Main window load: the stamps to now, the flags to their start values.
    void resetGraphics();
    // Main window load: NPC captions off is the switches' business; empties the
    // booster captions.
    void initMinimap();
    // The minimap's new size in pixels; the layer cache is rebuilt next frame.
    void resize(QSize size, qreal devicePixelRatio = 1.0);

    // Reads the frame itself.
    void renderMinimap(const QString& text);
    void renderMinimap(const QString& text, const FrameTags& tags) override;
    bool showPet(QStringView x, QStringView y) override;
    void hidePet() override;

    void requestQuestsInfo() { m_questsInfoRequested = true; }
    bool questsInfoRequested() const { return m_questsInfoRequested; }
    void requestZonesCopy() { m_zonesCopyPending = true; }
    bool zonesCopyPending() const { return m_zonesCopyPending; }

    // The last finished frame (what the minimap shows).
    const QImage& picture() const { return m_picture; }
    // Where the picture just handed out differs from the one before it (empty:
    // nowhere); nothing when that is not known (all of it may have).
    const std::optional<QRegion>& changedRegion() const { return m_change; }
    const MinimapLabels& labels() const { return m_labels; }
    bool statusSeen() const { return m_statusSeen; }
    bool layerValid() const { return m_layerValid; }
    // The status line of the last frame that got as far as drawing it.
    const QString& statusLine() const { return m_statusLine; }
    QSize size() const { return m_size; }
    // MOVE_HERO parameters for a pixel of the minimap, with the stored MAPW and MAPH.
    std::optional<QString> steeringParameters(QPointF pixel) const;

    // The next frame is drawn even if nothing changed (for measuring).
    void forgetLastFrame();

private:
    struct Surfaces;
    struct FrameKey;
    struct FrameDraw;

    FrameKey currentKey(const QString& text) const;
    bool unchanged(const FrameKey& key, const FrameTags& tags, quint32 now);
    bool drawFrame(const FrameTags& tags, FrameKey& key, quint32 now);
    bool loadBackground(const QString& map, const ViewSwitches& sw, bool layerDue);
    void readBoosterCaptions(const FrameTags& tags);
    bool refreshLayer(const FrameTags& tags, FrameKey& key, const MinimapTransform& t, quint32 now,
                      bool layerDue);
    void showPicture();
    bool rebuildLayer(const FrameTags& tags, const MinimapTransform& t);
    // The layers that change only with the map, drawn into the cached layer.
    bool drawStaticLayers(const FrameTags& tags, FrameKey& key, const MinimapTransform& t);
    // The layer was built from this frame's barriers and map, with its Background switch.
    bool layerBuiltFrom(const FrameTags& tags, const FrameKey& key) const;
    // Puts the layer back under the buffer's next frame.
    void restoreLayer(QImage& back, std::size_t buffer);
    std::optional<QRegion> changeSinceShown(std::size_t buffer) const;
    bool loadMapPicture(const QString& name);
    // The map picture file of a received map name; empty when the name is no
    // plain file name. Its time on disk, invalid when it is missing.
    QString mapPicturePath(const QString& received) const;
    QDateTime mapPictureTime(const QString& received) const;
    void publishLabels();

    SessionStatus& m_status;
    const ViewSwitches& m_switches;
    const Clock& m_clock;

    QSize m_size{1, 1};
    qreal m_dpr = 1.0;
    std::unique_ptr<Surfaces> m_surfaces;
    QImage m_picture;

    quint32 m_layerRebuildTime = 0;
    bool m_layerValid = false;
    QString m_layerMap;      // the map the layer was built for
    QString m_layerBarriers; // the barriers it shows
    QString m_layerMapW;     // the map size it was drawn at
    QString m_layerMapH;
    bool m_layerBackground = false; // whether it was built with the Background switch on
    QDateTime m_layerPictureTime;   // its picture's time on disk then
    bool m_layerComplete = false;   // built with its picture (or none is shown)
    std::optional<QRegion> m_change;
    bool m_questsInfoRequested = false;
    bool m_zonesCopyPending = false;
    bool m_statusSeen = false;

    QString m_statusLine;
    MinimapLabels m_labels;
    MinimapLabels m_publishedLabels;
    bool m_petShown = false;
    QPoint m_petAt;
    bool m_petKnown = false;

    std::unique_ptr<FrameKey> m_last; // inputs of the last frame drawn
    bool m_lastNormalisedMap = false; // the last frame got as far as MAP's rewrite
};

} // namespace velto
