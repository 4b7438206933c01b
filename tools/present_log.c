/* Preloaded into a measured game by tools/measure_idle_cpu.py: writes the
 * monotonic time of every frame the game puts on the screen, one line of
 * seconds each, to the file named by PRESENT_LOG.
 *
 * A frame is a call of one of the calls that show a finished picture: SDL 2's
 * SDL_RenderPresent, SDL_GL_SwapWindow and SDL_UpdateWindowSurface(Rects),
 * SDL 1.2's SDL_Flip, SDL_UpdateRect(s) and SDL_GL_SwapBuffers. A call made
 * from inside another of them (SDL_Flip updating its rectangles) is the same
 * frame and is not written again.
 *
 *   cc -shared -fPIC -O2 -o libpresent_log.so tools/present_log.c -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static __thread int depth;
static int logFile = -1;

static void noteFrame(void)
{
    if (logFile < 0) {
        const char* path = getenv("PRESENT_LOG");
        if (!path)
            return;
        logFile = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (logFile < 0)
            return;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[48];
    const int n = snprintf(line, sizeof line, "%lld.%09ld\n", (long long)now.tv_sec, now.tv_nsec);
    if (n > 0 && write(logFile, line, (size_t)n) < 0)
        return;
}

static void* next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

#define BEGIN(name, ret, params)        \
    static ret(*real) params;           \
    if (!real)                          \
        real = (ret(*) params)next(name); \
    ++depth;
#define END()        \
    if (--depth == 0) \
        noteFrame();

void SDL_RenderPresent(void* renderer)
{
    BEGIN("SDL_RenderPresent", void, (void*))
    if (real)
        real(renderer);
    END()
}

void SDL_GL_SwapWindow(void* window)
{
    BEGIN("SDL_GL_SwapWindow", void, (void*))
    if (real)
        real(window);
    END()
}

int SDL_UpdateWindowSurface(void* window)
{
    BEGIN("SDL_UpdateWindowSurface", int, (void*))
    const int result = real ? real(window) : -1;
    END()
    return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count)
{
    BEGIN("SDL_UpdateWindowSurfaceRects", int, (void*, const void*, int))
    const int result = real ? real(window, rects, count) : -1;
    END()
    return result;
}

int SDL_Flip(void* screen)
{
    BEGIN("SDL_Flip", int, (void*))
    const int result = real ? real(screen) : -1;
    END()
    return result;
}

void SDL_UpdateRects(void* screen, int count, void* rects)
{
    BEGIN("SDL_UpdateRects", void, (void*, int, void*))
    if (real)
        real(screen, count, rects);
    END()
}

void SDL_UpdateRect(void* screen, int x, int y, unsigned w, unsigned h)
{
    BEGIN("SDL_UpdateRect", void, (void*, int, int, unsigned, unsigned))
    if (real)
        real(screen, x, y, w, h);
    END()
}

void SDL_GL_SwapBuffers(void)
{
    BEGIN("SDL_GL_SwapBuffers", void, (void))
    if (real)
        real();
    END()
}
