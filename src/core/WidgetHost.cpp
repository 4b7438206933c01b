/*
 * Hands widgets the host the game installed, or a process-wide default host whose answers are
 * neutral.
 */
#include "core/WidgetHost.h"

#include <algorithm>

#include "platform/s3eSurface.h"

namespace {
WidgetHost* gInstalled = nullptr;
} // namespace

double WidgetHost::uiScale()
{
    const int32_t longSide = std::max(s3eSurfaceGetInt(S3E_SURFACE_WIDTH), s3eSurfaceGetInt(S3E_SURFACE_HEIGHT));
    // A 960 by 640 surface gives 2.0.
    return longSide / 480.0;
}

WidgetHost& widgetHost()
{
    static WidgetHost neutral;
    return gInstalled ? *gInstalled : neutral;
}

void installWidgetHost(WidgetHost* host)
{
    gInstalled = host;
}
