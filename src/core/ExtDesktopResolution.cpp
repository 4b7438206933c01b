/*
 * Wraps the extension's width and height getters around one lazily built binding record. Each
 * getter runs the reporting load first and answers 1 when nothing is bound.
 */
#include "core/ExtDesktopResolution.h"

#include "core/ExtensionBinding.h"

namespace {

enum Slot { GetWidth, GetHeight, SlotCount };

ExtensionBinding& binding()
{
    static ExtensionBinding record("xq_desktopresolution", SlotCount);
    return record;
}

int call(Slot slot)
{
    if (!xq_desktopresolutionLoad())
        return 1;
    return binding().entry<int (*)()>(slot)();
}

} // namespace

bool xq_desktopresolutionLoad() { return binding().load(); }
bool xq_desktopresolutionLoadQuietly() { return binding().loadQuietly(); }
// Quiet, so this shows no message, though a later getter still retries once and reports.
bool xq_desktopresolutionAvailable() { return xq_desktopresolutionLoadQuietly(); }

int xq_desktopresolutionGetWidth() { return call(GetWidth); }
int xq_desktopresolutionGetHeight() { return call(GetHeight); }
