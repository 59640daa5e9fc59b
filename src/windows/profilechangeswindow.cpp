/*
 * Lists how the settings differ from the selected profile and reverts one entry or all of them.
 * refresh() is the single place that reads the changes, and it runs on show, after a revert and,
 * while the window is visible, after a store change. List row i always stands for m_changes[i],
 * which is how revertSelected() finds its entry.
 */
#include "profilechangeswindow.h"

#include "profile/profilebox.h"
#include "settings/settingsstore.h"
#include "settingswindows.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

ProfileChangesWindow::ProfileChangesWindow(SettingsWindows& windows)
    : SettingsWindow(windows, u"frmProfileChanges"_s)
{
    setWindowTitle(u"Changes"_s);
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"ListProfileChanges"_s);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_revert = new QPushButton(u"Revert"_s, this);
    m_revert->setObjectName(u"cmd_revertChange"_s);
    m_revertAll = new QPushButton(u"Revert all"_s, this);
    m_revertAll->setObjectName(u"cmd_revertAll"_s);
    buttons->addStretch();
    buttons->addWidget(m_revert);
    buttons->addWidget(m_revertAll);
    layout->addLayout(buttons);
    connect(m_revert, &QPushButton::clicked, this, &ProfileChangesWindow::revertSelected);
    connect(m_revertAll, &QPushButton::clicked, this, &ProfileChangesWindow::revertAll);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_revert->setEnabled(m_list->currentRow() >= 0 && !m_changes.isEmpty()); });

    // Many changes at once (a load) make one refresh, after they are all made.
    m_follow = new QTimer(this);
    // Starting a pending timer again only restarts it, so a burst of signals ends in one timeout
    // once control is back in the event loop. The list is therefore not rebuilt inside the store's
    // signal.
    m_follow->setSingleShot(true);
    m_follow->setInterval(0);
    connect(m_follow, &QTimer::timeout, this, &ProfileChangesWindow::refresh);
    // Changes made while the window is hidden are skipped, since showEvent() reads everything
    // anew. The one field kProfileChangedField starts no refresh either.
    connect(&store(), &SettingsStore::changed, this, [this](const QString& field) {
        if (isVisible() && field != QStringView(kProfileChangedField))
            m_follow->start();
    });
    setEscapeCloses(true);
    resize(620, 360);
}

void ProfileChangesWindow::showEvent(QShowEvent* event)
{
    SettingsWindow::showEvent(event);
    refresh();
}

void ProfileChangesWindow::refresh()
{
    // Read before clear(), which drops the current row.
    const int row = m_list->currentRow();
    m_changes = env().profiles ? env().profiles->changes() : QList<ProfileChange>();
    nameChanges(m_changes, windows().searchIndex(), store());
    m_list->clear();
    for (const ProfileChange& c : std::as_const(m_changes))
        m_list->addItem(changeLine(c));
    // Keeps the selection near its old place: after reverting row 2 of 3, two entries remain and
    // row 1 is selected. With no earlier selection (-1) the first row is taken. The check for an
    // empty list also keeps the upper bound of the clamp from falling below the lower.
    if (!m_changes.isEmpty())
        m_list->setCurrentRow(std::clamp(row, 0, int(m_changes.size()) - 1));
    m_revert->setEnabled(!m_changes.isEmpty());
    m_revertAll->setEnabled(!m_changes.isEmpty());
}

void ProfileChangesWindow::revertSelected()
{
    const int row = m_list->currentRow();
    if (!env().profiles || row < 0 || row >= m_changes.size())
        return;
    env().profiles->revertChange(m_changes[row]);
    refresh();
}

void ProfileChangesWindow::revertAll()
{
    // Without a profile box nothing is reverted, and the refresh leaves the list empty with both
    // buttons disabled.
    if (env().profiles)
        env().profiles->revertAll();
    refresh();
}

} // namespace velto
