#pragma once
// The caption of whatever carries one: an action, a menu, a group box, a button
// or a label. Other objects have none.

#include <QString>

class QObject;

namespace velto {

QString captionOf(const QObject* o);
// Sets the caption as plain text: captions come from files and frames, and
// none may show a picture or a link.
void setCaption(QObject* o, const QString& text);
// A tool tip that shows text as its characters; Qt would take text that looks
// like markup for markup.
QString plainToolTip(const QString& text);

} // namespace velto
