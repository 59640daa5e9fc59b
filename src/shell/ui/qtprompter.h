#pragma once
// Message boxes, input boxes and the error dialog, shown for real.

#include "platform/prompter.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

namespace velto {

class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* owner = nullptr) : m_owner(owner) {}

    // The window the boxes are shown over; none centres them on the screen.
    void setOwner(QWidget* owner) { m_owner = owner; }
    QWidget* owner() const { return m_owner; }

    MsgAnswer message(const QString& text, MsgIcon icon, const QString& title,
                      MsgButtons buttons = MsgButtons::Ok) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial = {}) override;
    void errorDialog(const QString& title, const QString& description) override;
    // Each error dialog, as it comes up.
    std::function<void(const QString& title, const QString& description)> errorShown;

private:
    QWidget* parentWindow() const;
    QPointer<QWidget> m_owner;
    QSet<QString> m_openErrors; // the dialogs and telling boxes that wait for the user
};

} // namespace velto
