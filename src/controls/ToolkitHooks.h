#pragma once
// Hands the foundation the toolkit's windows it shows (message boxes); called once at
// start-up, after the application object exists.

void InstallToolkitHooks();
