#pragma once
// What a status frame does once it is known to be one and the main window is not
// minimised: keep the nineteen SessionStatus values, place the pet marker and
// hand the frame to the minimap.

#include "framereader.h"
#include "sessionstatus.h"

#include <QString>

namespace velto {

// The map name as the tool keeps it once a frame is drawn.
QString normaliseMapName(const QString& name);
// A gate map: its normalised name holds the name of a galaxy gate or a special map.
bool isGateMap(QStringView normalisedName);

// The minimap side of the pass; the renderer implements it.
class MinimapSink {
public:
    virtual ~MinimapSink() = default;
    // Moves the pet marker to the pet's game point and shows it; false when the
    // point cannot be converted, which ends the frame.
    virtual bool showPet(QStringView x, QStringView y) = 0;
    virtual void hidePet() = 0;
    // Draws the frame; tags are views into text.
    virtual void renderMinimap(const QString& text, const FrameTags& tags) = 0;
};

class StatusProcessor {
public:
    explicit StatusProcessor(SessionStatus& status, MinimapSink* minimap = nullptr);

    // For a status frame while the main window is not minimised.
    void processStatusFrame(const QString& text);

private:
    SessionStatus& m_status;
    MinimapSink* m_minimap = nullptr;
    // The same text comes again at every pass until a new one arrives; it is
    // read once.
    QString m_text;
    FrameTags m_tags;
};

} // namespace velto
