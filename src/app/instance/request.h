// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a start of the program, or a key, asks the VekFinder of a folder for.
enum class Request {
    Show,        // bring the window forward
    TakeScreen,  // Take Screen, as its button does it
    Find,        // Take Screen, then Find Objects, then show the finds where the player looks
};
