#pragma once
// The tool's slow timers wake on one beat: every half second of the steady
// clock. A timer started on the beat with an interval of whole beats stays on
// it, so a tool with nothing to do wakes at most twice a second, not once for
// each of its timers.

#include <QTimer>

namespace velto {

inline constexpr int kBeatMs = 500;

// Milliseconds from now to the first beat at least wait ahead.
int msToBeat(int wait);

// Starts a repeating timer (its interval a whole number of beats) so that it
// times out on the beat.
void startOnBeat(QTimer& timer);

} // namespace velto
