// Work split into bands that run side by side: the caller's thread takes bands too, so every band
// runs even when no helper thread could be started.
#pragma once

#include <functional>

namespace ramondi {

// Runs job(band) once for each band in [0, bands) and returns when all have run. Up to
// `helpers` threads, started at the first call that wants them and kept for the process's life,
// share the bands with the caller. Jobs of different bands must not touch the same memory. When
// jobs throw, the first exception is thrown here, after every other band has run.
void run_bands(int bands, int helpers, const std::function<void(int)>& job);

// How many helpers a frame's drawing and scaling share their bands with: three, fewer where the
// process may run on fewer cores or no more threads could be started (none, in the browser).
int frame_helpers();

}  // namespace ramondi
