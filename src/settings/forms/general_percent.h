#pragma once
// Percent bars: a container (in twips) with an inner image whose width shows the
// value and a label that shows it as "N%". In the store the image's field holds
// the label's caption and the container's field the image width.

#include <QString>
#include <QStringView>
#include <optional>

namespace velto {

class SettingsStore;

namespace percentbar {
constexpr int kWidth = 3990;      // the general settings bars
constexpr int kHeight = 240;      // their height
constexpr int kImageHeight = 210; // the hunt bar's and the SAB bar's inner image
constexpr int kMinWidth = 195;
constexpr int kWideMax = 4900; // hunt and SAB bars may reach 100%
// The track of the hunt and SAB bars on screen: an image of 210 reaches 100% at
// its right end, so the fill ends under the pointer at every value.
constexpr int kWideTrack = 4762;
} // namespace percentbar

// The image width for a pointer at x: rounded, kept within minWidth ... maxWidth.
int barWidthAt(double x, int maxWidth, int minWidth = percentbar::kMinWidth);
// floor(height × width / 10000), at most 100.
int barPercent(int width, int height);
QString percentCaption(int percent);
// The image width a stored value gives: the value without its "%" signs taken as
// hundredths of the bar width, halves to even; nothing when it is not a number.
std::optional<int> barWidthFor(QStringView value, int barWidth = percentbar::kWidth);

// The three bars of the general settings.
enum class HpBar { HpLimit, RepairUntil, HuntMinimum };
// One step of a drag over a bar. The repair-until bar never shows less than the
// HP limit: dragged below it, it snaps just past it and copies its label.
void dragHpBar(SettingsStore& store, HpBar bar, double x);
// The store field that keeps the bar image's width in twips.
QString hpBarWidthField(HpBar bar);

} // namespace velto
