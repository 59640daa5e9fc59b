// Finding a setting: the matching rules, and every captioned control of the
// form tables found by its own caption.
#include "settings/search.h"
#include "settings/settingsstore.h"

#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

class TstSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matching_data();
    void matching();
    void everyCaptionFindsItsControl();
    void sectionsAndTranslatedTexts();
    void windowsToldApart();
};

void TstSearch::windowsToldApart()
{
    // No two windows read the same in a hit: "ammo" must not give seven alike lines.
    const FormRegistry registry = allForms();
    const SettingsIndex index = SettingsIndex::build(registry, {});
    QHash<QString, QString> formOfName;
    for (const FormDef& form : registry.forms) {
        for (const FieldDef& f : form.fields) {
            const SettingHit* hit = index.named(form.name, f.control);
            if (!hit)
                continue;
            const QString other = formOfName.value(hit->window);
            QVERIFY2(other.isEmpty() || other == form.name,
                     qPrintable(hit->window + u": "_s + other + u" and "_s + form.name));
            formOfName.insert(hit->window, form.name);
            break;
        }
    }
    QCOMPARE(index.named(u"frmSettings", u"CheckEscape")->window, u"General settings"_s);
}

void TstSearch::matching_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("found");
    QTest::newRow("case") << "REPAIR"
                          << "Repair when HP% :" << true;
    QTest::newRow("start of a word") << "rep"
                                     << "Repair when HP% :" << true;
    QTest::newRow("accents typed") << "événements"
                                   << "Evenements personnalises" << true;
    QTest::newRow("accents shown") << "evenements"
                                   << "Événements personnalisés" << true;
    QTest::newRow("a letter missing") << "repir"
                                      << "Repair when HP% :" << true;
    QTest::newRow("first letter missing") << "epair"
                                          << "Repair when HP% :" << true;
    QTest::newRow("two letters missing") << "rpir"
                                         << "Repair when HP% :" << false;
    QTest::newRow("a swapped pair") << "reapir"
                                    << "Repair when HP% :" << true;
    QTest::newRow("a swapped pair at the start") << "erpair"
                                                 << "Repair when HP% :" << true;
    QTest::newRow("two swapped pairs") << "erpiar"
                                       << "Repair when HP% :" << false;
    QTest::newRow("short word, no slack") << "rp"
                                          << "Repair when HP% :" << false;
    QTest::newRow("words in any order") << "fuel pet"
                                        << "Buy PET Fuel" << true;
    QTest::newRow("every word must match") << "pet fuel cargo"
                                           << "Buy PET Fuel" << false;
    QTest::newRow("inside a word") << "pair"
                                   << "Repair when HP% :" << false;
    QTest::newRow("nothing typed") << "  "
                                   << "Repair" << false;
}

void TstSearch::matching()
{
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    QFETCH(bool, found);
    FormRegistry registry;
    // The registry holds a single control, so the number of hits is 1 or 0 and stands for the
    // found column.
    registry.forms << FormDef{u"frmTest"_s, u"Test"_s, {def::check(u"CheckThing"_s, caption)}, {}};
    const SettingsIndex index = SettingsIndex::build(registry, {});
    QCOMPARE(index.find(typed).size(), found ? 1 : 0);
}

void TstSearch::everyCaptionFindsItsControl()
{
    const FormRegistry registry = allForms();
    const SettingsIndex index = SettingsIndex::build(registry, {});
    int checked = 0;
    for (const FormDef& form : registry.forms) {
        for (const FieldDef& f : form.fields) {
            // A caption without search words leaves nothing to type, and blank input finds
            // nothing, so such a control could not pass.
            if (f.kind == FieldKind::Value || f.hidden || searchWords(f.caption).isEmpty())
                continue;
            bool found = false;
            // Controls may share a caption, so the wanted form and control are looked for among
            // all the hits, not just in the first. A limit of 0 must not mean "no hits": found
            // would then stay false.
            for (const SettingHit& hit : index.find(f.caption, 0))
                found = found || (hit.form == form.name && hit.control == f.control);
            QVERIFY2(found, qPrintable(form.name + u'.' + f.control + u" \""_s + f.caption + u'"'));
            ++checked;
        }
    }
    // Without a lower bound the test would pass even if the loop skipped every field and checked
    // nothing.
    QVERIFY2(checked > 500, qPrintable(QString::number(checked)));
}

void TstSearch::sectionsAndTranslatedTexts()
{
    FormRegistry registry = allForms();
    TranslatedTexts german;
    german.insert(u"frmSettings.CheckEscape"_s, {u"Reparieren wenn HP% unter:"_s});
    german.insert(u"frmSettings.btn_general"_s, {u"Allgemein"_s});
    const SettingsIndex index = SettingsIndex::build(
        registry, german, [](const QString& form) { return form != u"frmHitac"; });
    // The language in use and the designed English caption both find it.
    for (const QString& typed : {u"reparieren"_s, u"repair when"_s, u"check escape"_s}) {
        const QList<SettingHit> hits = index.find(typed);
        QVERIFY2(!hits.isEmpty(), qPrintable(typed));
        QCOMPARE(hits.first().control, u"CheckEscape"_s);
        QCOMPARE(hits.first().caption, u"Reparieren wenn HP% unter:"_s);
        QCOMPARE(hits.first().window, u"General settings"_s);
        QCOMPARE(hits.first().section, u"Allgemein"_s);
    }
    // A window no one can open is left out.
    for (const SettingHit& hit : index.find(u"hitac"_s, 0))
        QVERIFY(hit.form != u"frmHitac");
    QVERIFY(index.find(u"repair"_s, 3).size() <= 3);
}

QTEST_APPLESS_MAIN(TstSearch)
#include "tst_search.moc"
