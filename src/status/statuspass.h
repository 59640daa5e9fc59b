#pragma once
// The status pass: every interval the latest text of the client link is looked
// at once more, and a status frame goes to the game-state reader and the
// minimap. Command frames are handed to the dispatcher as they arrive, each
// once and in their order, not here: a status frame right behind one would hide
// it from the pass.

#include <QString>
#include <functional>

namespace velto {

class EngineLinks;

class StatusPass {
public:
    explicit StatusPass(EngineLinks& links);

    std::function<bool()> minimised;                 // the main window is minimised
    std::function<void(const QString&)> statusFrame; // read and draw a status frame

    // processStatusFrame(lastClientText)
    void run();
    void processStatusFrame(const QString& text);

private:
    EngineLinks& m_links;
};

} // namespace velto
