#pragma once
// The mouse and touch pointer: polled state and position, and callbacks for
// buttons, motion and touches.
#include "platform/s3eTypes.h"

enum s3ePointerProperty { S3E_POINTER_MULTI_TOUCH_AVAILABLE = 4 };
// 0 button, 1 motion (single pointer); 2 touch, 3 touch motion (multi-touch).
enum s3ePointerCallback { S3E_POINTER_BUTTON_EVENT = 0, S3E_POINTER_MOTION_EVENT = 1,
                          S3E_POINTER_TOUCH_EVENT = 2, S3E_POINTER_TOUCH_MOTION_EVENT = 3 };
// Polled state bits.
enum { S3E_POINTER_STATE_DOWN = 1, S3E_POINTER_STATE_PRESSED = 2, S3E_POINTER_STATE_RELEASED = 4 };

// Callback payloads (systemData of the callbacks above).
struct s3ePointerEvent { int32_t button; int32_t pressed; int32_t x; int32_t y; };
struct s3ePointerMotionEvent { int32_t x; int32_t y; };
struct s3ePointerTouchEvent { uint32_t touchID; int32_t pressed; int32_t x; int32_t y; };
struct s3ePointerTouchMotionEvent { uint32_t touchID; int32_t x; int32_t y; };

int32_t s3ePointerGetInt(int32_t property);
s3eResult s3ePointerRegister(int32_t callback, s3eCallback fn, void* userData);
s3eResult s3ePointerUnRegister(int32_t callback, s3eCallback fn);
void s3ePointerUpdate();
int32_t s3ePointerGetState(int32_t button);   // button 0: bits of the enum above
int32_t s3ePointerGetX();
int32_t s3ePointerGetY();
