#pragma once
// Process-wide flags read by several subsystems.

// True while the program runs as an exported stand-alone demo player whose project
// exists; set once by the start-up check.
inline bool IsPreviewAppMode = false;
