/*
 * Turns a status frame's text into stored session values and minimap calls. The text is split into
 * tag views once, the views are copied into the shared SessionStatus, and the minimap is called
 * only when both pet coordinates parse as numbers. Map names are normalised and tested for gates
 * by separate functions.
 */
#include "statusprocessor.h"

#include "text/text.h"

namespace velto {

QString normaliseMapName(const QString& name)
{
    QString n = name;
    if (textContains(n, u"GoP"))
        n = QStringLiteral("GoP");
    if (n == u"ETERNAL BL")
        n = QStringLiteral("EBL");
    if (n == u"DEVOLARIUM ATTACK")
        n = QStringLiteral("Dev Attack");
    return n;
}

bool isGateMap(QStringView normalisedName)
{
    static const char16_t* const kGates[] = {u"ALPHA",      u"BETA",   u"GAMMA", u"DELTA",
                                             u"EPSILON",    u"ZETA",   u"KAPPA", u"LAMBDA",
                                             u"KRONOS",     u"LoW",    u"HADES", u"QZ",
                                             u"ETERNAL BL", u"KUIPER", u"GoP",   u"TRIAL OF TERROR",
                                             u"ESCORT",     u"ASTRAL"};
    for (const char16_t* gate : kGates) {
        if (textContains(normalisedName, QStringView(gate)))
            return true;
    }
    return false;
}

StatusProcessor::StatusProcessor(SessionStatus& status, MinimapSink* minimap)
    : m_status(status), m_minimap(minimap)
{}

void StatusProcessor::processStatusFrame(const QString& text)
{
    // m_text shares the buffer of the last text and keeps it alive, so equal pointer and size mean
    // the same text without comparing characters.
    const bool same = text.constData() == m_text.constData() && text.size() == m_text.size();
    if (!same) {
        m_text = text;
        m_tags = readFrame(m_text);
    }
    // Runs for a repeated text too, so a field changed elsewhere since gets the frame's value
    // back.
    for (std::size_t i = 0; i < SessionStatus::fields.size(); ++i) {
        QString& field = m_status.*SessionStatus::fields[i];
        const QStringView value = m_tags.values[i];
        // Most values stay the same from frame to frame; keep their text.
        if (field != value)
            field = value.toString();
    }
    const QStringView petX = m_tags[FrameTag::PET_X];
    const QStringView petY = m_tags[FrameTag::PET_Y];
    if (m_text.isEmpty())
        return;
    // Both are required numbers: a frame without them is not drawn.
    const std::optional<double> x = parseNumber(petX);
    if (!x)
        return;
    const std::optional<double> y = parseNumber(petY);
    if (!y || !m_minimap)
        return;
    // A zero or negative coordinate hides the marker, but the frame is still drawn: 0 and 350 hide
    // it, 120 and 350 show it.
    if (*x > 0 && *y > 0) {
        if (!m_minimap->showPet(petX, petY))
            return;
    } else {
        m_minimap->hidePet();
    }
    m_minimap->renderMinimap(m_text, m_tags);
}

} // namespace velto
