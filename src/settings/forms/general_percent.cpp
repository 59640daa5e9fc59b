/*
 * Turns a pointer position on a percent bar into an image width, the width into a percentage, and
 * writes both to the store. dragHpBar runs that chain for the three general bars and then holds
 * the repair-until bar at or above the HP limit.
 */
#include "general_percent.h"

#include "settings/settingsstore.h"

#include <cmath>

namespace velto {

namespace {

struct BarFields {
    QStringView bar;   // the percentage
    QStringView width; // the image width
    int maxWidth;
    int height; // the height the percentage is taken from
};

// Only the hunt bar can reach 100%: 3990 × 240 / 10000 stops the other two at 95.
BarFields fieldsOf(HpBar bar)
{
    switch (bar) {
    case HpBar::HpLimit:
        return {u"frmSettings.ImageHp", u"frmSettings.HpLimitContainer", percentbar::kWidth,
                percentbar::kHeight};
    case HpBar::RepairUntil:
        return {u"frmSettings.ImageHpUntil", u"frmSettings.HpUntilContainer", percentbar::kWidth,
                percentbar::kHeight};
    case HpBar::HuntMinimum:
        break;
    }
    return {u"frmSettings.ImageHpKillNpc", u"frmSettings.HPMinKillNpc", percentbar::kWideMax,
            percentbar::kImageHeight};
}

} // namespace

QString hpBarWidthField(HpBar bar)
{
    return fieldsOf(bar).width.toString();
}

int barWidthAt(double x, int maxWidth, int minWidth)
{
    const double w = std::nearbyint(x);
    // Both limits are tested before the cast, so a huge x never reaches int.
    if (!(w >= minWidth)) // NaN included
        return minWidth;
    return w > maxWidth ? maxWidth : int(w);
}

int barPercent(int width, int height)
{
    // The product is taken in 64 bits so that it cannot overflow.
    const int p = int((qint64(height) * width) / 10000);
    return p > 100 ? 100 : p;
}

QString percentCaption(int percent)
{
    return QString::number(percent) + u'%';
}

std::optional<int> barWidthFor(QStringView value, int barWidth)
{
    QString digits = value.toString();
    digits.remove(u'%');
    bool ok = false;
    const double n = digits.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // "25%" of 3990 is 997.5 and gives 998; "12.5%" is first rounded to 12.
    return int(std::nearbyint(std::nearbyint(n) * barWidth / 100.0));
}

void dragHpBar(SettingsStore& store, HpBar bar, double x)
{
    const BarFields f = fieldsOf(bar);
    const int w = barWidthAt(x, f.maxWidth);
    // The label first: its rule places the image, which then takes the exact width.
    store.setText(f.bar, percentCaption(barPercent(w, f.height)));
    store.setText(f.width, QString::number(w));
    if (bar != HpBar::RepairUntil)
        return;
    const int limitWidth = store.text(u"frmSettings.HpLimitContainer").toInt();
    // With the limit at 2000 (48%), a drag to 1500 stores "48%" and width 2010.
    if (limitWidth > w) {
        store.setText(f.bar, store.text(u"frmSettings.ImageHp"));
        store.setText(f.width, QString::number(limitWidth + 10));
    }
}

} // namespace velto
