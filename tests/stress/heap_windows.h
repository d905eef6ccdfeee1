// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows. The C runtime's heap, walked block by block, gives the bytes in
// use; the process's working set stands for the resident memory.

#include <windows.h>
// psapi.h needs windows.h first.
#include <malloc.h>
#include <psapi.h>

#include <cstddef>
#include <string>

namespace stress {

inline std::size_t liveHeapBytes() {
  std::size_t used = 0;
  _HEAPINFO entry{};
  entry._pentry = nullptr;
  while (_heapwalk(&entry) == _HEAPOK)
    if (entry._useflag == _USEDENTRY) used += entry._size;
  return used;
}

// "VmRSS": the working set now; "VmHWM": its peak; in kB.
inline long statusKb(const std::string& field) {
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  if (field == "VmRSS") return static_cast<long>(counters.WorkingSetSize / 1024);
  if (field == "VmHWM") return static_cast<long>(counters.PeakWorkingSetSize / 1024);
  return -1;
}

}  // namespace stress
