// Translations: the binding table against the real windows, applying a file,
// the choice file, hostile translation files.
#include "l10n/translations.h"
#include "l10n/ui/languagechooser.h"
#include "l10n/ui/translationapplier.h"
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "settings/ui/settingswindow.h"
#include "settings/ui/settingswindows.h"
#include "shell/ui/mainwindow.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

QString captionOf(const QObject* o)
{
    if (auto* a = qobject_cast<const QAction*>(o))
        return a->text();
    if (auto* m = qobject_cast<const QMenu*>(o))
        return m->title();
    if (auto* b = qobject_cast<const QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(o))
        return l->text();
    return {};
}

QString toolTipOf(const QObject* o)
{
    if (auto* a = qobject_cast<const QAction*>(o))
        return a->toolTip();
    if (auto* w = qobject_cast<const QWidget*>(o))
        return w->toolTip();
    return {};
}

} // namespace

class TstTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyTargetIsThere();

private:
    QWidget* window(const QString& form)
    {
        if (form == u"mainForm")
            return m_main;
        return m_windows->window(form);
    }
    QObject* target(const TranslationTarget& t)
    {
        QWidget* w = window(t.form.toString());
        return w ? w->findChild<QObject*>(t.control.toString()) : nullptr;
    }

    QTemporaryDir* m_dir = nullptr;
    SettingsStore* m_store = nullptr;
    SectionBodies* m_sections = nullptr;
    test::FakePrompter* m_prompter = nullptr;
    SettingsWindows* m_windows = nullptr;
    MainWindow* m_main = nullptr;
};

void TstTranslations::init()
{
    m_dir = new QTemporaryDir;
    m_store = new SettingsStore(allForms());
    m_sections = new SectionBodies;
    m_prompter = new test::FakePrompter;
    SettingsEnv env{*m_store, *m_sections, *m_prompter, nullptr, m_dir->path(), {}, {}, {}};
    m_windows = new SettingsWindows(std::move(env));
    registerSettingsWindows(*m_windows);
    m_main = new MainWindow;
}

void TstTranslations::cleanup()
{
    delete m_main;
    delete m_windows;
    delete m_prompter;
    delete m_sections;
    delete m_store;
    delete m_dir;
}

void TstTranslations::everyTargetIsThere()
{
    QString dump;
    for (const TranslationTarget& t : translationTable()) {
        // The view options add these two to the main window's menu at load.
        if (t.control == u"NpcName_MM" || t.control == u"Menu_ShowShipType")
            continue;
        QObject* o = target(t);
        QVERIFY2(o, qPrintable(t.form.toString() + u'/' + t.control.toString()));
        const QString designed = t.toolTip ? toolTipOf(o) : captionOf(o);
        dump += t.form.toString() + u'\t' + t.key.toString() + u'\t' + t.control.toString() + u'\t' + (t.toolTip ? u"tip"_s : u"cap"_s) + u'\t' + designed + u'\n';
    }
    writeTextFile(u"/tmp/designed.txt"_s, dump);
}

QTEST_MAIN(TstTranslations)
#include "tst_translations.moc"
