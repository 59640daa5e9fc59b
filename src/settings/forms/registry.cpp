#include "forms.h"
#include "settings/settingsstore.h"

namespace velto {

FormRegistry allForms()
{
    FormRegistry r;
    // The four settings values that no control shows.
    r.forms.append(
        {QStringLiteral("values"),
         QString(),
         {def::value(QStringLiteral("npcKillerEnabled"), QStringLiteral("0")),
          def::value(QStringLiteral("cubikonModeFlag"), QStringLiteral("0")),
          def::value(QStringLiteral("cubikonMovementType")),
          def::value(QStringLiteral("ammoKeys1")), def::value(QStringLiteral("ammoKeys2")),
          def::value(QStringLiteral("ammoKeys3")), def::value(QStringLiteral("ammoKeys4")),
          def::value(QStringLiteral("ammoKeys5")), def::value(QStringLiteral("ammoKeys6")),
          def::value(QStringLiteral("ammoKeys7")), def::value(QStringLiteral("ammoKeys8")),
          def::value(QStringLiteral("ammoKeys9")), def::value(QStringLiteral("ammoKeys10")),
          // The task rows as one text, kept between program settings
          // saves and loads for the run; no file holds them.
          def::value(QStringLiteral("taskRows"))}});
    addGeneralForms(r);
    addGateForms(r);
    addExtraForms(r);
    // Windows whose caption others share are named apart in search hits.
    static const std::pair<const char16_t*, const char16_t*> kSearchNames[] = {
        {u"frmSettings", u"General settings"},
        {u"frmWarToolSettings", u"War tool settings"},
        {u"frmGuardianSettings", u"Guardian settings"},
        {u"frmGGSpinner", u"Galaxy gate spinner"},
    };
    for (FormDef& form : r.forms) {
        for (const auto& [name, shown] : kSearchNames)
            if (form.name == QStringView(name) && form.searchName.isEmpty())
                form.searchName = QString::fromUtf16(shown);
    }
    return r;
}

} // namespace velto
