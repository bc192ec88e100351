// The clocks the benchmarks read beside Google Benchmark's own: wall time
// of a region, and this thread's CPU time (a routine that waits for a
// server spends wall time the CPU figure does not show).
#pragma once

#include <chrono>
#include <ctime>

namespace benchclock
{
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

inline double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
} // namespace benchclock
