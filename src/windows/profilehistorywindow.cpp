/*
 * Shows the kept versions of the selected profile together with deleted profiles, and restores the
 * one picked. refresh() fills the version list and stores in each row the profile name and version
 * path it stands for; showDifferences() and restore() work from that row data alone, not from the
 * selection in the profile box. The constructor reads no history, so refresh() has to be called to
 * fill the window.
 */
#include "profilehistorywindow.h"

#include "l10n/translations.h"

#include "profile/profilebox.h"
#include "settingsstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// The two values that identify a row. A path alone would not do, as the box's calls take the
// profile name as well.
constexpr int kVersionProfileRole = Qt::UserRole;
constexpr int kVersionPathRole = Qt::UserRole + 1;

QString versionTime(const QDateTime& time)
{
    return time.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString valueOrNone(const QString& value)
{
    return value.isEmpty() ? uiText(u"(none)") : value;
}

} // namespace

// The box is kept by reference and must outlive the window.
ProfileHistoryWindow::ProfileHistoryWindow(ProfileBox& box, QWidget* parent)
    : QWidget(parent, Qt::Window), m_box(box)
{
    setObjectName(u"frmProfileHistory"_s);
    setWindowTitle(u"Profile history"_s);
    // Escape closes it, as every window with a close box.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    applySettingsLook(this);
    auto* layout = new QVBoxLayout(this);
    m_profile = new QLabel(this);
    m_profile->setObjectName(u"LabelHistoryProfile"_s);
    layout->addWidget(m_profile);
    m_versions = new QListWidget(this);
    m_versions->setObjectName(u"ListProfileVersions"_s);
    layout->addWidget(m_versions, 1);
    auto* differs = new QLabel(u"Differs from the profile now (in the version → now):"_s, this);
    layout->addWidget(differs);
    m_differences = new QListWidget(this);
    m_differences->setObjectName(u"ListVersionDifferences"_s);
    m_differences->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_differences, 1);
    auto* restoreButton = new QPushButton(u"Restore"_s, this);
    restoreButton->setObjectName(u"cmd_restoreVersion"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restoreButton);
    layout->addLayout(buttons);
    connect(m_versions, &QListWidget::currentRowChanged, this, [this] { showDifferences(); });
    connect(restoreButton, &QPushButton::clicked, this, [this] { restore(); });
    resize(520, 480);
}

void ProfileHistoryWindow::refresh()
{
    const QString profile = m_box.selectedProfile();
    m_profile->setText(profile.isEmpty() ? uiText(u"No profile selected")
                                         : uiText(u"Profile: %1").arg(profile));
    // Both lists are emptied, so the differences of a version from the earlier profile cannot stay
    // on display under the new heading.
    m_versions->clear();
    m_differences->clear();
    // Giving the item its list as parent appends it, and the list owns it from then on.
    const auto add = [this](const QString& text, const QString& name, const QString& path) {
        auto* item = new QListWidgetItem(text, m_versions);
        item->setData(kVersionProfileRole, name);
        item->setData(kVersionPathRole, path);
    };
    if (!profile.isEmpty()) {
        for (const ProfileVersion& v : m_box.versions(profile)) {
            // Each version is compared once here just for its count, and again in
            // showDifferences() when its row becomes current, so a refresh costs one comparison
            // per kept version.
            const qsizetype n = m_box.versionDifferences(profile, v.path).size();
            add(versionTime(v.time) + u"   "_s +
                    (n == 1 ? uiText(u"1 setting differs") : uiText(u"%1 settings differ").arg(n)),
                profile, v.path);
        }
    }
    // A deleted profile comes back as it was when it was deleted.
    for (const QString& name : m_box.deletedProfiles()) {
        // Only the first kept version is offered, which is the newest one. first() needs a list
        // that is not empty, so each name from deletedProfiles() must have at least one version.
        const QList<ProfileVersion> kept = m_box.versions(name);
        add(uiText(u"(deleted) %1").arg(name) + u"   "_s + versionTime(kept.first().time), name,
            kept.first().path);
    }
}

// Runs on every change of the current row, including to no row, when the list is just left empty.
// An empty side is written as (none), so a setting that went from nothing to 5 reads "name: (none)
// → 5".
void ProfileHistoryWindow::showDifferences()
{
    m_differences->clear();
    const QListWidgetItem* item = m_versions->currentItem();
    if (!item)
        return;
    const QString name = item->data(kVersionProfileRole).toString();
    const QString path = item->data(kVersionPathRole).toString();
    for (const ProfileDifference& d : m_box.versionDifferences(name, path))
        m_differences->addItem(d.name + u": "_s + valueOrNone(d.before) + u" → "_s +
                               valueOrNone(d.now));
}

void ProfileHistoryWindow::restore()
{
    const QListWidgetItem* item = m_versions->currentItem();
    if (!item)
        return;
    // The list is read again only after a successful restore; otherwise the rows and the selection
    // stay as they were. refresh() deletes the items, so item must not be used after it.
    if (m_box.restoreVersion(item->data(kVersionProfileRole).toString(),
                             item->data(kVersionPathRole).toString()))
        refresh();
}

} // namespace velto
