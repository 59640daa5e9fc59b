#pragma once
// The message texts that exist before any translation is applied.

#include <QString>

namespace velto {

struct MessageTexts {
    QString clientUpdateText =
        QStringLiteral("The publisher updated their game client , wait for a new update");
    QString clientUpdateTitle;
    // Never translated.
    QString corruptedFiles = QStringLiteral(
        "Bot files are corrupted\r\n * Add Zarnik folder to your antivirus exclusion list\r\n"
        " * Turn off your antivirus and then Download the bot");
};

} // namespace velto
