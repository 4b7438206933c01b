#pragma once
// Binding of the receipt printer extension (libxq_printer.so). There is no quiet
// form: the first print without the library shows its message once, later prints
// do nothing.

bool xq_printerLoad();
// Prints text (zero-terminated, 8-bit; stays the caller's) on the default
// printer. The library answers at once and prints in the background; 1 when the
// library is missing.
int xq_printerPrint(const char* text);
