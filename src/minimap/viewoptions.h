#pragma once
// The minimap's view menu: which switch each item flips, the nine switches kept in
// the program settings file, the redraw-rate prompt, and the map picture listing.

#include "viewswitches.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace velto {

struct ViewMenuItem {
    const char* menu;    // object name of the menu item
    const char* caption; // its text
    const char* key;     // settings key, or nullptr for a run-only switch
    bool game;           // in "Game" (else in "GUI")
};

// The items of "Game" and "GUI", in menu order.
const QList<ViewMenuItem>& viewMenuItems();
// The thirteen keys in the order they are written.
const QStringList& viewSwitchKeys();

class ViewOptions {
public:
    ViewSwitches switches;

    // Reads the section "ZarnikMapRender" of the program settings file; without it
    // the defaults apply.
    void load(const QString& settingsFile);
    // Writes the thirteen keys into the section; the rest of the file is kept.
    bool save(const QString& settingsFile) const;

    bool checked(const QString& menu) const;
    // A click on a view menu item; false when the name is not one of them.
    bool toggle(const QString& menu);

    // "Minimap FPS": the interval for an answer from 1 to 150, else nothing.
    static std::optional<int> intervalForFps(const QString& answer);
    QString lastFpsAnswer;

private:
    QString* remembered(const QString& key);
    const QString* remembered(const QString& key) const;
};

// The map pictures a web-server listing offers: its link and the file name.
struct MapPictureLink {
    QString link;
    QString fileName;
};
// At most this many are taken from a listing; leftOut (if given) gets how many
// more it offered.
inline constexpr qsizetype kMaxMapListingEntries = 200;
QList<MapPictureLink> parseMapListing(const QString& page, qsizetype* leftOut = nullptr);

// What a listing of the service at serviceBase leads to: each picture that is not
// in folder yet, with its address; and a line for the log when the listing
// offered more than is taken.
struct MapPictureFetch {
    QList<QPair<QString, QString>> downloads; // address, file
    QString note;
};
MapPictureFetch mapPicturesToFetch(const QString& page, const QString& serviceBase,
                                   const QString& folder);

} // namespace velto
