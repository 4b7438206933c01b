#pragma once
// Rewriting a player file without losing what this version of the game does not
// know: a newer version, a hand edit or a download may have put elements and
// attributes there (a trophy this version does not define, an egg beyond its
// count). What the stored file holds beyond the fresh document the game built is
// carried over into it:
//
// - each fresh element is matched with a stored one: for an element with a
//   "name" attribute the stored sibling of the same element name and name (where
//   several share them, as one player's runs in the arcade table do, first the
//   one whose attributes agree with all the fresh one writes), for one without
//   it the stored sibling of the same element name in the same place among
//   those without a name; the stored element's attributes the fresh one does not
//   write are added to it, as they were, and so on down its children;
// - stored elements not matched are added after the fresh ones, as they were,
//   when their element name is one the game does not write there, or when they
//   carry a name the game does not write (an entry this version does not know);
//   the others are the game's own (a name written twice, a list grown shorter)
//   and stay out; so do all those of an element name the caller writes whole,
//   whose "name" is no entry's identity (the arcade table's runs, where one
//   player has many).
//
// When the stored document has none of the fresh one's top-level elements
// (another file, or a damaged one, whose copy the reader keeps), nothing is
// carried over.
class TiXmlDocument;

// Carries stored's unknown elements and attributes into fresh as above; false
// (fresh untouched) when the two do not match. wholeList, when given, is the
// element name the game writes whole.
bool carryOverUnknowns(TiXmlDocument& fresh, const TiXmlDocument& stored, const char* wholeList = nullptr);
