#pragma once
// "frmProfileHistory": the kept versions of the selected profile, newest first,
// and the profiles deleted since; the settings a version differs in from the
// profile's file now; Restore.

#include <QWidget>

class QLabel;
class QListWidget;

namespace velto {

class ProfileBox;

class ProfileHistoryWindow : public QWidget {
    Q_OBJECT
public:
    ProfileHistoryWindow(ProfileBox& box, QWidget* parent);

    // Reads the history again for the profile selected now.
    void refresh();

private:
    void showDifferences();
    void restore();

    ProfileBox& m_box;
    QLabel* m_profile = nullptr;
    QListWidget* m_versions = nullptr;
    QListWidget* m_differences = nullptr;
};

} // namespace velto
