#pragma once
// What the libraries under the game print on their own (SDL's log, ALSA's
// errors, the Wayland client's log) goes through our debug output: a player
// starts the game quietly, and QUORBLE_DEBUG=1 still shows every line.
// ALSA and the Wayland client are the libraries SDL itself opens at run time;
// they are opened here too (the game links neither) so that their handlers
// are in place before SDL first speaks to them.

namespace platform::detail {

// Sends the libraries' messages to the debug output. Called as the layer
// starts, before SDL starts; safe to call again.
void routeLibraryMessages();

} // namespace platform::detail
