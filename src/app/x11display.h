// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the X display of DISPLAY opens; true without X11 in the build,
// where no X display is to blame.
#ifdef VEKFINDER_X11
bool x11DisplayOpens();
#else
inline bool x11DisplayOpens()
{
    return true;
}
#endif
