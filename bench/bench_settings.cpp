// The general settings window: building and first showing it, and selecting a
// profile (the template, then a profile with every key and section) while it is
// open, so every bound widget follows the load. Finding a setting: building the
// index (form tables and a translation) and one search per keystroke. Run with
// QT_QPA_PLATFORM=offscreen.
#include "l10n/translations.h"
#include "platform/prompter.h"
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/search.h"
#include "settings/settingsstore.h"
#include "text/files.h"
#include "windows/settingswindow.h"
#include "windows/settingswindows.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velto;

namespace {

// Everything a settings window needs, on a temporary folder of its own. Members are destroyed in
// reverse order, so box, windows and context go before the store, sections, prompter and folder
// they were built from; keep them declared last.
struct Rig {
    Rig()
    {
        // The context gets this path below, and the benchmarks write their profiles into it.
        QDir(dir.path()).mkpath(QStringLiteral("Profiles"));
        context = std::make_unique<ProfileContext>(
            ProfileContext{store,
                           sections,
                           dir.path(),
                           dir.filePath(QStringLiteral("Profiles")),
                           &prompter,
                           nullptr,
                           nullptr,
                           {}});
        SettingsEnv env{store, sections, prompter, nullptr, dir.path(), {}, {}, {}};
        windows = std::make_unique<SettingsWindows>(std::move(env));
        registerSettingsWindows(*windows);
        // The box needs the windows for its hooks, and the windows need the box in their
        // environment. The windows are therefore made first and given the box afterwards, as a
        // plain pointer; the Rig remains its owner.
        box = std::make_unique<ProfileBox>(*context, prompter, profileBoxHooks(*windows));
        // The local env has been moved from, so the change has to go through windows->env().
        windows->env().profiles = box.get();
    }
    // Removes the folder and the profiles in it when the Rig is destroyed.
    QTemporaryDir dir;
    SettingsStore store{allForms()};
    SectionBodies sections;
    SilentPrompter prompter;
    std::unique_ptr<ProfileContext> context;
    std::unique_ptr<SettingsWindows> windows;
    std::unique_ptr<ProfileBox> box;
};

void BM_buildAndShowGeneralWindow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new Rig for every iteration, because a window that was already built would leave only
        // the showing to measure. Its setup and removal are kept out of the time.
        auto rig = std::make_unique<Rig>();
        state.ResumeTiming();
        SettingsWindow* w = rig->windows->show(QStringLiteral("frmSettings"));
        // Showing a window leaves paint and layout events in the queue; handling them here counts
        // the first drawing as well.
        QApplication::processEvents();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        // Destroys the window too, so w must not be used after this.
        rig.reset();
        state.ResumeTiming();
    }
}
// The count is fixed because each iteration has a costly untimed setup, which the library would
// otherwise repeat until enough measured time had been gathered.
BENCHMARK(BM_buildAndShowGeneralWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_selectProfileWithWindowOpen(benchmark::State& state)
{
    Rig rig;
    // A full profile: every key, 300 NPC rows, 50 events, tasks and invitations.
    for (int i = 0; i < 300; ++i)
        rig.store.editList(u"frmSettings_Npc.list_npc_details", [i](ListModel& rows) {
            rows.add(QStringLiteral("[npc:Npc %1] [Distance:600] [Ammo:x-1] ").arg(i));
        });
    for (int i = 0; i < 50; ++i)
        rig.store.editList(u"frmWarToolSettings.ListEvents", [i](ListModel& rows) {
            rows.add(QStringLiteral("[event:Press][key:%1][when:Attacked][IR:0]*").arg(i));
        });
    // The edits above went to the store alone. Here the two lists are put into the section bodies
    // under their section names, which has to happen before writeProfile saves them.
    storeListBody(rig.sections, rig.store, u"NPC_SETTINGS_2", u"frmSettings_Npc.list_npc_details");
    storeListBody(rig.sections, rig.store, u"EVENTS", u"frmWarToolSettings.ListEvents");
    writeProfile(*rig.context, rig.box->profilePath(QStringLiteral("full.json")));
    writeProfile(*rig.context, rig.box->profilePath(QStringLiteral("blank_Profile.json")));
    // Comes after both files are written, so the list is read from a folder that already holds
    // them.
    rig.box->getProfileList();
    rig.windows->show(QStringLiteral("frmSettings"));
    // Finishes the first drawing before the loop, so that only the work caused by a selection is
    // timed.
    QApplication::processEvents();
    for (auto _ : state) {
        rig.box->selectProfile(QStringLiteral("full.json"));
        QApplication::processEvents(); // the repaints the load asked for
    }
}
BENCHMARK(BM_selectProfileWithWindowOpen)->Unit(benchmark::kMillisecond);

// A profile of 2000 full NPC rows loaded while the NPC editor shows its list,
// each time one whose rows differ from the last (every row of the table changes).
void BM_loadLongNpcListWithEditorOpen(benchmark::State& state)
{
    Rig rig;
    // Replaces the store's NPC rows, updates the section body and saves the result as one profile,
    // in that order. Each call leaves its rows behind in the store.
    const auto write = [&rig](const QString& name, int distance) {
        rig.store.editList(u"frmSettings_Npc.list_npc_details", [distance](ListModel& rows) {
            QStringList all;
            for (int i = 0; i < 2000; ++i)
                all << QStringLiteral(
                           "[npc:Npc %1] [Distance:%2] [Ammo:x-1] [Priority:1] [Circles:1] "
                           "[Formation:Standard] [targetOutsideGrid:1] [SAB:0] [SabHeroShd:50] "
                           "[S:0] [ChaseNpc:1] [RSB:0] [DragToPortal:0] [EnergyLeech:0] "
                           "[CargoBox:0] [AggresiveConf:0] [AggresiveFormation:Standard] "
                           "[ShootTillDeath:1] ")
                           .arg(i)
                           .arg(distance + i % 7);
            // Sets all 2000 rows in one edit and drops the previous ones, so the second profile
            // does not contain the first one's rows.
            rows.setRows(all);
        });
        storeListBody(rig.sections, rig.store, u"NPC_SETTINGS_2",
                      u"frmSettings_Npc.list_npc_details");
        writeProfile(*rig.context, rig.box->profilePath(name));
    };
    // The distances repeat every seven rows: 600 to 606 in this file and 450 to 456 in the next.
    // The ranges do not overlap, so each row differs between the two.
    write(QStringLiteral("a.json"), 600);
    write(QStringLiteral("b.json"), 450);
    writeProfile(*rig.context, rig.box->profilePath(QStringLiteral("blank_Profile.json")));
    rig.box->getProfileList();
    rig.windows->show(QStringLiteral("frmSettings_Npc"));
    QApplication::processEvents();
    // Begins with a.json because the last write left b.json's rows in the store. Alternating from
    // there keeps consecutive loads different.
    bool second = false;
    for (auto _ : state) {
        rig.box->selectProfile(second ? QStringLiteral("b.json") : QStringLiteral("a.json"));
        QApplication::processEvents(); // the table's layout and repaint
        second = !second;
    }
}
BENCHMARK(BM_loadLongNpcListWithEditorOpen)->Unit(benchmark::kMillisecond);

// Recreates in a temporary folder the "lang" subfolder that Translation::load is pointed at. The
// folder is deleted on return, after the texts have been read out of it.
QHash<QString, QStringList> germanTexts()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("lang"));
    // VELTO_LANG_DIR must be defined by the build as a string literal, since it is joined to the
    // file name at compile time.
    QFile::copy(QStringLiteral(VELTO_LANG_DIR "/DE_translation.xml"),
                dir.filePath(QStringLiteral("lang/DE_translation.xml")));
    return textsByControl(Translation::load(dir.path(), u"DE"));
}

void BM_buildSearchIndex(benchmark::State& state)
{
    // Forms and texts are prepared once outside the loop; the time covers building the index and
    // destroying it at the end of each iteration.
    const FormRegistry forms = allForms();
    const QHash<QString, QStringList> texts = germanTexts();
    for (auto _ : state) {
        SettingsIndex index = SettingsIndex::build(forms, texts);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_buildSearchIndex)->Unit(benchmark::kMillisecond);

// One keystroke after another while "repair" and "pet fuel" are typed.
void BM_searchPerKeystroke(benchmark::State& state)
{
    // Both arguments are temporaries that end with this statement, so the index must not keep
    // references into them.
    const SettingsIndex index = SettingsIndex::build(allForms(), germanTexts());
    const QStringList typed{
        QStringLiteral("r"),    QStringLiteral("re"),    QStringLiteral("rep"),
        QStringLiteral("repa"), QStringLiteral("repai"), QStringLiteral("repair"),
        QStringLiteral("pet"),  QStringLiteral("pet f"), QStringLiteral("pet fuel")};
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.find(typed[i]));
        // Goes through the nine texts and back to the first, so the reported time is an average
        // over short and long inputs.
        i = (i + 1) % typed.size();
    }
}
BENCHMARK(BM_searchPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which chooses its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
