#pragma once
// Binding of the game-pad extension (libxq_xinput.so): up to four pads, polled by
// xq_xinputUpdate, every query answered from that last poll. The game reads pad 0
// only and asks xq_xinputAvailable first; without the library the wrappers answer
// 1, true or 1.0, which no caller ever sees.

bool xq_xinputLoad();
bool xq_xinputLoadQuietly();
bool xq_xinputAvailable();

int xq_xinputUpdate();
bool xq_xinputIsConnected(int pad);
double xq_xinputGetLeftStickX(int pad);
double xq_xinputGetLeftStickY(int pad);
double xq_xinputGetRightStickX(int pad);
double xq_xinputGetRightStickY(int pad);
double xq_xinputGetDPadX(int pad);
double xq_xinputGetDPadY(int pad);
bool xq_xinputGetLeftThumb(int pad);
bool xq_xinputGetRightThumb(int pad);
bool xq_xinputGetA(int pad);
bool xq_xinputGetB(int pad);
bool xq_xinputGetX(int pad);
bool xq_xinputGetY(int pad);
bool xq_xinputGetLeftShoulder(int pad);
bool xq_xinputGetRightShoulder(int pad);
bool xq_xinputGetStart(int pad);
bool xq_xinputGetBack(int pad);
double xq_xinputGetLeftTrigger(int pad);
double xq_xinputGetRightTrigger(int pad);
