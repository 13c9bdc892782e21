#pragma once
// Hands the foundation the toolkit's windows it shows (message boxes) and its hint
// service (cancelling a control's hint); called once at start-up, after the application
// object exists.

void InstallToolkitHooks();
