// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "--own-folder": the program keeps its files in a folder of its own,
// $XDG_DATA_HOME/vekfinder (~/.local/share/vekfinder), rather than in the
// folder it was started in, as a start from the desktop's menu wants.
//
// Takes the option out of the arguments wherever it stands, so that "-d",
// which the window looks for as the first argument, is found beside it; when
// it was given, makes the folder if missing and enters it. False, after saying why on standard error, when that fails.
bool enterOwnFolderIfAsked(int &argc, char **argv);
