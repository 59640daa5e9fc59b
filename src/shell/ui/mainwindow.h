#pragma once
// The main window "mainForm": the button strip, the two tab labels, the minimap
// and its pop-up menus. It only shows state and reports what the user does.

#include <QWidget>
#include <functional>

#include <QLabel>
class QMenu;
class QAction;
#include <QFrame>

namespace velto {

class ImageButton;
class LabelButton;
class PictureBox;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // A line beside the buttons about what this desktop keeps from the tool;
    // empty hides it.
    void showDesktopNote(const QString& text);
    // Why the bot stopped and its countdown; empty hides it. The cancel button
    // shows while a restart waits.
    void showRestartNote(const QString& text, bool cancellable);

    ImageButton* playButton() const { return m_play; }
    ImageButton* topMostButton() const { return m_topMost; }
    PictureBox* minimap() const { return m_minimap; }
    QWidget* slidePanel() const { return m_slide; }
    QLabel* petMarker() const { return m_pet; }
    QMenu* mainMenu() const { return m_mainMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    // "Map View" sub-menus, filled by the view options.
    QMenu* gameMenu() const { return m_gameMenu; }
    QMenu* guiMenu() const { return m_guiMenu; }
    QAction* minimapFpsAction() const { return m_fpsAction; }
    QLabel* slideLabel(const QString& objectName) const;

    // Play or pause picture; the button is disabled while the click is handled.
    void showPlayImage(bool paused);
    bool alwaysOnTop() const;
    void setAlwaysOnTop(bool on);
    void toggleSlidePanel();

    // Asked on every close request; false keeps the window open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

Q_SIGNALS:
    // The window moved or changed size (the browser window follows it).
    void geometryChanged(); // moved
    // A new size: some window managers set the maximised state only after it.
    void resized();
    void maximisedChanged();
    void playClicked();
    void languagesClicked();
    void settingsSectionClicked();
    void statisticsClicked();
    void updateGameInfoClicked();
    void discordAppRequested();
    void discordBrowserRequested();
    void logWindowRequested();
    void toolLogRequested();
    // Left-button press or drag over the minimap, in minimap pixels.
    void steerRequested(QPoint pos);
    void minimapResized(QSize size);
    // Shown again after being minimised.
    void restored();
    void minimised();
    void closing();
    void cancelRestartClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawPetShape();
    void buildMenus();
    void buildSlidePanel();
    void resetTabColours();
    void layoutControls();

    QLabel* m_border = nullptr;
    ImageButton* m_play = nullptr;
    ImageButton* m_langs = nullptr;
    ImageButton* m_discord = nullptr;
    ImageButton* m_topMost = nullptr;
    ImageButton* m_updateGameInfo = nullptr;
    ImageButton* m_gameInfo = nullptr;
    ImageButton* m_settingsImage = nullptr;
    LabelButton* m_mapView = nullptr;
    LabelButton* m_settingsSection = nullptr;
    LabelButton* m_statistics = nullptr;
    QLabel* m_desktopNote = nullptr;
    QLabel* m_restartNote = nullptr;
    class QPushButton* m_cancelRestart = nullptr;
    PictureBox* m_minimap = nullptr;
    QFrame* m_slide = nullptr;
    QLabel* m_pet = nullptr;
    QMenu* m_mainMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QMenu* m_gameMenu = nullptr;
    QMenu* m_guiMenu = nullptr;
    QAction* m_fpsAction = nullptr;
    std::function<bool()> m_closeGuard;
};

} // namespace velto
