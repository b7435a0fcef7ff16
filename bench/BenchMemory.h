#pragma once

// Resident memory of this process, read from /proc (Linux).
namespace BenchMemory {
// A "VmRSS", "VmHWM", ... figure of /proc/self/status in MB; 0 when unreadable.
double statusMb(const char *field);
// Resets the peak ("VmHWM") so that it describes what runs next, not what ran before.
void resetPeak();
} // namespace BenchMemory
