#include "statuspass.h"

#include "link/enginelinks.h"
#include "link/frames.h"

namespace velto {

StatusPass::StatusPass(EngineLinks& links) : m_links(links) {}

void StatusPass::run()
{
    processStatusFrame(m_links.lastClientText());
}

void StatusPass::processStatusFrame(const QString& text)
{
    if (isCommandFrame(text))
        return; // acted on when it arrived
    if (minimised && minimised())
        return;
    if (statusFrame)
        statusFrame(text);
}

} // namespace velto
