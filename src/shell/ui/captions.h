#pragma once
// The caption of whatever carries one: an action, a menu, a group box, a button
// or a label. Other objects have none.

#include <QString>

class QObject;
class QWidget;

namespace velto {

QString captionOf(const QObject* o);
// Sets the caption as plain text: captions come from files and frames, and
// none may show a picture or a link.
void setCaption(QObject* o, const QString& text);
// A tool tip that shows text as its characters; Qt would take text that looks
// like markup for markup.
QString plainToolTip(const QString& text);

// Makes each caption label the buddy of the control it stands before in its
// layout: on its left in a row or a grid, or above a list. Labels that have a
// buddy keep it.
void tieCaptions(QWidget* root);
// Names each control by its caption for screen readers (again after a
// language change); a name given otherwise is kept.
void nameControlsByCaptions(QWidget* root);

} // namespace velto
