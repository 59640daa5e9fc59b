#pragma once
// The caption of whatever carries one: an action, a menu, a group box, a button
// or a label. Other objects have none.

#include <QString>

class QObject;

namespace velto {

QString captionOf(const QObject* o);
void setCaption(QObject* o, const QString& text);

} // namespace velto
