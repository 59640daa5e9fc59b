#pragma once
// The dialog shown at start when a companion component is missing: it offers
// the downloads and says how to install them. The program ends when it closes.

#include <QDialog>
#include <QString>

class QLabel;

namespace velto {

class LabelButton;
class Platform;

// What the dialog says and offers, decided from the locale and what is missing.
struct ControlInstallContent {
    QString title;
    QString step1;
    QString step2;
    QString step3;
    bool offerFlash = false;
    bool offerWinsock = false;
};

ControlInstallContent controlInstallContent(const QString& localeLanguageName, bool flashMissing,
                                            bool winsockMissing);
QString flashFixAddress(const QString& serviceAddress);
QString winsockFixAddress(const QString& serviceAddress);

class ControlInstallDialog : public QDialog {
    Q_OBJECT
public:
    ControlInstallDialog(Platform& platform, const QString& serviceAddress, bool flashMissing,
                         bool winsockMissing, QWidget* parent = nullptr);

    void done(int result) override;

Q_SIGNALS:
    // The dialog was closed; the user installs the components and starts the
    // tool again, so the program ends now.
    void programEndRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openDownload(LabelButton* label, const QString& address);

    Platform& m_platform;
    QString m_serviceAddress;
};

} // namespace velto
