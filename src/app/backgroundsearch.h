// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "finders/findrun.h"

#include <functional>
#include <vector>

// Runs search on a worker thread and returns its finds. Meanwhile the
// window's thread goes on painting and answering the desktop and its timers;
// the player's clicks and keys wait until the search is done, so nothing the
// search reads changes under it.
std::vector<Find> searchAwayFromWindow(const std::function<std::vector<Find>()> &search);

// A search is under way: requests from outside the window are turned down.
bool searchUnderWay();
