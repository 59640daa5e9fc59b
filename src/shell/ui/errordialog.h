#pragma once
// The tool's own error dialog: a picture, a title, a description and "Ok".

#include <QDialog>

class QLabel;

namespace velto {

class LabelButton;

class ErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ErrorDialog(QWidget* owner = nullptr);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    QString title() const;
    QString description() const;

    // Shows the dialog modally over its owner; returns when the user closes it.
    static void showModal(QWidget* owner, const QString& title, const QString& description);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_image;
    QLabel* m_title;
    QLabel* m_description;
    LabelButton* m_close;
};

} // namespace velto
