#pragma once
// The module dialogs: palladium seller, retriever manager, Behemoth and Cubikon
// killers, guardian, Mimesis map, group categories, performance, Hitac, and the
// quests, assembly and labyrinth windows. Each stays for the run once opened;
// closing hides it.

#include "minimap/renderer.h"
#include "settingswindow.h"

class QTreeWidget;
class QVBoxLayout;

namespace velto {

class ImageButton;

// A dialog whose fields are laid out from its table, less the named ones the
// dialog places itself.
class FormDialog : public SettingsWindow {
    Q_OBJECT
public:
    FormDialog(SettingsWindows& windows, const QString& form, const QStringList& placedByHand = {});
    // For a dialog that is its table and nothing more.
    void bindAndSize() { finish({280, 0}); }

protected:
    QVBoxLayout* body() const { return m_body; }
    // An image button with a border while pressed.
    ImageButton* pressButton(const QString& name, const QString& picture, const QString& tip);
    // Finishes building: binds the form and sets the size.
    void finish(QSize minimum = {});
    // Puts a row placed by hand on the line after the table's control it belongs
    // to, or at the foot when that control is not on a line.
    void placeAfter(const QString& control, QWidget* row);

private:
    QVBoxLayout* m_body = nullptr;
    QWidget* m_lines = nullptr;
};

class PalladiumWindow : public FormDialog {
    Q_OBJECT
public:
    explicit PalladiumWindow(SettingsWindows& windows);
};

class DispatchWindow : public FormDialog {
    Q_OBJECT
public:
    explicit DispatchWindow(SettingsWindows& windows);

protected:
    void closing() override;
};

class BehemothWindow : public FormDialog {
    Q_OBJECT
public:
    explicit BehemothWindow(SettingsWindows& windows);
};

class CubikonWindow : public FormDialog {
    Q_OBJECT
public:
    explicit CubikonWindow(SettingsWindows& windows);

protected:
    void closing() override;

private:
    void showMovement();
    ImageButton* m_images[2] = {nullptr, nullptr};
};

class GuardianWindow : public FormDialog {
    Q_OBJECT
public:
    explicit GuardianWindow(SettingsWindows& windows);
    void modifyFormation(const QString& formation) override;
};

class GroupCategoryWindow : public FormDialog {
    Q_OBJECT
public:
    explicit GroupCategoryWindow(SettingsWindows& windows);
};

class QuestsWindow : public SettingsWindow, public QuestTreeSink {
    Q_OBJECT
public:
    explicit QuestsWindow(SettingsWindows& windows);

    QTreeWidget* tree() const { return m_tree; }
    void rebuildQuestTree(const QList<QuestNode>& nodes) override;
    void addQuest();

protected:
    void closing() override;

private:
    QTreeWidget* m_tree = nullptr;
};

class AssemblyWindow : public FormDialog {
    Q_OBJECT
public:
    explicit AssemblyWindow(SettingsWindows& windows);

protected:
    void closing() override;
};

class LabyrinthWindow : public FormDialog {
    Q_OBJECT
public:
    explicit LabyrinthWindow(SettingsWindows& windows);
};

} // namespace velto
