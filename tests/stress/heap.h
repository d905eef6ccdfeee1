// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the process holds: stress::liveHeapBytes(), the bytes allocated and not
// yet freed, and stress::statusKb("VmRSS" or "VmHWM"), the resident memory now
// and at its peak in kB (-1 where unknown).
#ifdef _WIN32
#include "heap_windows.h"
#else
#include "heap_posix.h"
#endif
