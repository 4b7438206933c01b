/*
 * Binds the printer extension's single function, in slot 0, and passes text to it after the
 * reporting load, answering 1 when nothing is bound.
 */
#include "core/ExtPrinter.h"

#include "core/ExtensionBinding.h"

namespace {

ExtensionBinding& binding()
{
    static ExtensionBinding record("xq_printer", 1);
    return record;
}

} // namespace

bool xq_printerLoad() { return binding().load(); }

int xq_printerPrint(const char* text)
{
    if (!xq_printerLoad())
        return 1;
    return binding().entry<int (*)(const char*)>(0)(text);
}
