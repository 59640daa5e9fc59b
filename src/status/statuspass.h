#pragma once
// The status pass: every interval the latest text of the client link is looked
// at once more. Command frames go to the dispatcher, once per arrival; status
// frames to the game-state reader and the minimap.

#include <QString>
#include <functional>

namespace velto {

class CommandDispatcher;
class EngineLinks;

class StatusPass {
public:
    StatusPass(EngineLinks& links, CommandDispatcher& dispatcher);

    std::function<bool()> minimised;                     // the main window is minimised
    std::function<void(const QString&)> statusFrame;     // read and draw a status frame

    // processStatusFrame(lastClientText)
    void run();
    void processStatusFrame(const QString& text, quint64 arrival);

private:
    EngineLinks& m_links;
    CommandDispatcher& m_dispatcher;
    quint64 m_dispatchedArrival = 0;
};

} // namespace velto
