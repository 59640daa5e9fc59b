#include "settingssearch.h"

#include "l10n/translations.h"

#include "settings/settingsstore.h"
#include "settingswindows.h"

#include <QKeyEvent>
#include <QListWidget>

namespace velto {

using namespace Qt::StringLiterals;

namespace {
constexpr int kShownHits = 12;
} // namespace

SettingsSearchBox::SettingsSearchBox(SettingsWindows& windows, QWidget* parent)
    : QLineEdit(parent), m_windows(windows)
{
    setObjectName(u"SettingsSearch"_s);
    setPlaceholderText(u"Find a setting"_s);
    setClearButtonEnabled(true);
    setProperty("unbound", true); // no field of the form: the binder passes it over
    // textEdited reports the user's edits and not setText(), so text set by code starts no search.
    connect(this, &QLineEdit::textEdited, this, &SettingsSearchBox::refresh);
}

void SettingsSearchBox::refresh()
{
    // Every hit is counted; the list shows the best and says how many more.
    m_hits = m_windows.searchIndex().find(text(), 0);
    const qsizetype total = m_hits.size();
    if (m_hits.size() > kShownHits)
        m_hits.resize(kShownHits);
    if (!m_results) {
        // A list over the window, not a window of its own: the field keeps the
        // keyboard while the user types on.
        m_results = new QListWidget(window());
        m_results->setObjectName(u"SettingsSearchResults"_s);
        m_results->setFocusPolicy(Qt::NoFocus);
        m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            if (m_results->row(item) < m_hits.size()) // not the "more" or "none" line
                openHit(m_results->row(item));
        });
    }
    m_results->clear();
    const SettingsStore& store = m_windows.env().store;
    for (const SettingHit& hit : std::as_const(m_hits)) {
        // The window and its section as the user's language names them.
        QString where = uiText(hit.window);
        if (!hit.section.isEmpty())
            where += u" \u203A "_s + uiText(hit.section);
        const QString value = shownValue(store, hit.form, hit.control);
        QString line = hit.caption + u"   \u2014 "_s + where;
        if (!value.isEmpty())
            line += u"   = "_s + value;
        m_results->addItem(line);
    }
    // A line that tells, and is no hit.
    const auto note = [this](const QString& text) {
        auto* item = new QListWidgetItem(text, m_results);
        item->setFlags(Qt::NoItemFlags);
    };
    if (total > m_hits.size())
        note(uiText(u"\u2026 and %1 more").arg(total - m_hits.size()));
    if (m_hits.isEmpty()) {
        if (searchWords(text()).isEmpty()) {
            m_results->hide();
            return;
        }
        note(uiText(u"No setting matches"));
        placeResults();
        m_results->show();
        m_results->raise();
        return;
    }
    m_results->setCurrentRow(0);
    placeResults();
    m_results->show();
    m_results->raise();
}

void SettingsSearchBox::placeResults()
{
    QWidget* top = window();
    const QPoint below = mapTo(top, QPoint(0, height()));
    const int rows = m_results->count();
    const int rowHeight = m_results->sizeHintForRow(0) > 0 ? m_results->sizeHintForRow(0) : 18;
    const int wide = qMin(top->width() - below.x() - 4, qMax(width(), 520));
    m_results->setGeometry(below.x(), below.y() + 1, wide, rows * rowHeight + 6);
}

void SettingsSearchBox::openHit(int row)
{
    if (m_hits.isEmpty())
        return;
    // A row of -1, the list's answer when nothing is current, also falls back to the first hit.
    const SettingHit hit = m_hits.value(row, m_hits.first());
    if (m_results)
        m_results->hide();
    m_windows.reveal(hit.form, hit.control);
}

void SettingsSearchBox::keyPressEvent(QKeyEvent* event)
{
    const bool open = m_results && m_results->isVisible();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (open) {
            const int step = event->key() == Qt::Key_Down ? 1 : -1;
            m_results->setCurrentRow(qBound(0, m_results->currentRow() + step,
                                            int(qMax<qsizetype>(1, m_hits.size())) - 1));
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_hits.isEmpty()) {
            openHit(open ? m_results->currentRow() : 0);
            return;
        }
        break;
    case Qt::Key_Escape:
        if (open) {
            m_results->hide();
            return;
        }
        if (!text().isEmpty()) {
            clear();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void SettingsSearchBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A click on a hit comes after the focus went; the list hides once it has
    // been read.
    if (m_results && m_results->isVisible() && !m_results->underMouse())
        m_results->hide();
}

} // namespace velto
