// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// POSIX (glibc and /proc). What the process holds: bytes allocated and not
// yet freed, read from the allocator (AddressSanitizer's own when it is there, since its quarantine
// keeps freed memory in RSS), and the kernel's resident figures.
// glibc counts the blocks parked in its per-thread cache as in use, which
// drifts by some kilobytes as the cache fills: run with
// GLIBC_TUNABLES=glibc.malloc.tcache_count=0 for a steady figure.

#include <cstddef>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define TERKOLO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERKOLO_ASAN 1
#endif
#endif

#ifdef TERKOLO_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace stress {

inline std::size_t liveHeapBytes() {
#ifdef TERKOLO_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 if missing.
inline long statusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

}  // namespace stress
