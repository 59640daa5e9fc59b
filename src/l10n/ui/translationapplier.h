#pragma once
// Puts a translation on a window: the captions and tool tips of its targets in
// the binding table, found by object name among its widgets, menus and menu items.

#include <QStringView>

class QWidget;

namespace velto {

class Translation;

// A target whose key has no value gets back the caption it was designed with.
// Then the window's other texts, by their designed English in the tool's own
// table.
void applyTranslationTo(QWidget* window, QStringView form, const Translation& translation);

// Every window of the tool, as it shows, takes the language in use (once for
// each language applied): dialogs and windows made after the choice included.
void applyLanguageToWindowsAsTheyShow();

} // namespace velto
