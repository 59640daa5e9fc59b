#pragma once
// Puts a translation on a window: the captions and tool tips of its targets in
// the binding table, found by object name among its widgets, menus and menu items.

#include <QStringView>

class QWidget;

namespace velto {

class Translation;

// A target whose key has no value gets back the caption it was designed with.
void applyTranslationTo(QWidget* window, QStringView form, const Translation& translation);

} // namespace velto
