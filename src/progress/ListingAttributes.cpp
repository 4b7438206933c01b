/*
 * Copies each listing attribute present on the element into the referenced fields. Difficulty is
 * taken modulo 11, so a stored 13 becomes 2.
 */
#include "progress/ListingAttributes.h"

#include "core/storage/XmlAttributes.h"

void readListing(const Attributes& at, const ListingFields& into)
{
    into.visible = at.flag("visible", into.visible);
    into.unlocked = at.flag("unlocked", into.unlocked);
    into.completed = at.flag("completed", into.completed);
    into.name = at.s("name", into.name);
    if (at.has("difficulty"))
        into.difficulty = at.a("difficulty") % 11;
    into.date = at.a("date", into.date);
}
