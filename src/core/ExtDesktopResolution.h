#pragma once
// Binding of the desktop-resolution extension (libxq_desktopresolution.so): the
// primary display's desktop size. Callers ask xq_desktopresolutionAvailable first;
// without the library the getters answer 1.

bool xq_desktopresolutionLoad();
bool xq_desktopresolutionLoadQuietly();
bool xq_desktopresolutionAvailable();

int xq_desktopresolutionGetWidth();
int xq_desktopresolutionGetHeight();
