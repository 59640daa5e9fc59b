#include "statuspass.h"

#include "link/dispatcher.h"
#include "link/enginelinks.h"
#include "link/frames.h"

namespace velto {

StatusPass::StatusPass(EngineLinks& links, CommandDispatcher& dispatcher)
    : m_links(links), m_dispatcher(dispatcher)
{
}

void StatusPass::run()
{
    processStatusFrame(m_links.lastClientText(), m_links.arrivalCount());
}

void StatusPass::processStatusFrame(const QString& text, quint64 arrival)
{
    if (isCommandFrame(text)) {
        // The same text is handed over at every pass until the next arrival;
        // a command acts once.
        if (arrival != m_dispatchedArrival) {
            m_dispatchedArrival = arrival;
            m_dispatcher.dispatchCommandFrame(text);
        }
        return;
    }
    if (minimised && minimised())
        return;
    if (statusFrame)
        statusFrame(text);
}

} // namespace velto
