#pragma once
// The language chooser "frmLangL": a code typed or picked, applied with the
// picture beside it, which hides it. Escape ends it; it opens again at "EN".

#include <QDialog>

class QComboBox;

namespace velto {

class ImageButton;

class LanguageChooser : public QDialog {
    Q_OBJECT
public:
    explicit LanguageChooser(QWidget* owner);

    QComboBox* combo() const { return m_combo; }
    ImageButton* applyButton() const { return m_apply; }
    void reject() override;
    // The language in use, shown when the chooser opens fresh.
    void setCurrentCode(const QString& code) { m_current = code; }

Q_SIGNALS:
    // The user applied this code (as typed).
    void applied(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_fresh = true;
    QString m_current = QStringLiteral("EN");
    QComboBox* m_combo = nullptr;
    ImageButton* m_apply = nullptr;
};

} // namespace velto
