/* Preloaded into the installed game by the install test, which cannot reach
 * into a game it only starts: at the frame named by FRAME_PROBE_AT it writes
 * into the folder FRAME_PROBE_DIR
 *   frame.png   the frame as drawn, read before it is shown,
 *   icon.png    the picture the game gave the window as its icon (if any),
 *   maps.txt    the shared objects the process has mapped, one path a line,
 * and then asks the game to end as a closed window does. */
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int frames;
static SDL_Surface* windowIcon;

static void outputPath(char* path, size_t size, const char* name)
{
    const char* dir = getenv("FRAME_PROBE_DIR");
    snprintf(path, size, "%s/%s", dir ? dir : ".", name);
}

static void saveFrame(SDL_Renderer* renderer)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!frame)
        return;
    char path[4096];
    outputPath(path, sizeof path, "frame.png");
    if (SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_ABGR8888, frame->pixels, frame->pitch) == 0)
        IMG_SavePNG(frame, path);
    SDL_FreeSurface(frame);
}

static void saveMaps(void)
{
    char path[4096];
    outputPath(path, sizeof path, "maps.txt");
    FILE* in = fopen("/proc/self/maps", "r");
    FILE* out = fopen(path, "w");
    char line[8192];
    while (in && out && fgets(line, sizeof line, in)) {
        const char* file = strchr(line, '/');
        if (file && strstr(file, ".so"))
            fputs(file, out);
    }
    if (in)
        fclose(in);
    if (out)
        fclose(out);
}

void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon)
{
    static void (*real)(SDL_Window*, SDL_Surface*);
    if (!real)
        real = (void (*)(SDL_Window*, SDL_Surface*))dlsym(RTLD_NEXT, "SDL_SetWindowIcon");
    if (icon) {
        SDL_FreeSurface(windowIcon);
        windowIcon = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_ABGR8888, 0);
    }
    if (real)
        real(window, icon);
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static void (*real)(SDL_Renderer*);
    if (!real)
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    const char* at = getenv("FRAME_PROBE_AT");
    if (++frames == (at ? atoi(at) : 60)) {
        saveFrame(renderer);
        if (windowIcon) {
            char path[4096];
            outputPath(path, sizeof path, "icon.png");
            IMG_SavePNG(windowIcon, path);
        }
        saveMaps();
        SDL_Event quit;
        memset(&quit, 0, sizeof quit);
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    if (real)
        real(renderer);
}
