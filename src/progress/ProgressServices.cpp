/*
 * Supplies one shared neutral services object, created on first use.
 */
#include "progress/ProgressServices.h"

ProgressServices& ProgressServices::none()
{
    static ProgressServices neutral;
    return neutral;
}
