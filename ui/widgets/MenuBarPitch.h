#pragma once
// Menu titles on a fixed pitch, so that a picture of the menu bar can point at each title.

#include <QMenuBar>

namespace kivo {

// Lays the bar's titles out in cells of pitchTwips, each title centred in its cell, the first
// title's centre firstCentreTwips from the bar's left edge. Call once all titles are added.
void LayTitlesOnPitch(QMenuBar* bar, int firstCentreTwips, int pitchTwips);

}  // namespace kivo
