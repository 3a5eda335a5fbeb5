// A bare SDL window with an OpenGL context, the reference for the game's
// start-up, memory and idle figures: it prints when its first frame was
// presented, then clears and presents one frame per refresh of the display
// (vertical sync, else a sleep) for the given number of seconds; with
// "fullscreen" the window covers the desktop as the game's full screen does
// (borderless at the display's bounds, then full screen at the desktop's
// mode, so that it covers the display without a window manager too).
//
//   bare_window [WIDTH HEIGHT [SECONDS [fullscreen]]]

#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
const std::chrono::steady_clock::time_point g_loaded = std::chrono::steady_clock::now();

double Ms(std::chrono::steady_clock::time_point at)
{
    return std::chrono::duration<double, std::milli>(at - g_loaded).count();
}
} // namespace

int main(int argc, char** argv)
{
    int width = argc > 2 ? std::atoi(argv[1]) : 800;
    int height = argc > 2 ? std::atoi(argv[2]) : 600;
    double seconds = argc > 3 ? std::atof(argv[3]) : 0.0;
    const bool fullscreen = argc > 4 && std::strcmp(argv[4], "fullscreen") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    if (fullscreen) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(0, &bounds) == 0) {
            SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    }
    bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode{};
    int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const auto period = std::chrono::nanoseconds(1000000000 / rate);

    auto frame = [&] {
        glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    frame();
    glFinish();
    std::printf("first_frame_ms=%.1f\n", Ms(std::chrono::steady_clock::now()));
    std::fflush(stdout);

    auto last = std::chrono::steady_clock::now();
    auto end = last + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        while (SDL_PollEvent(&event)) {
        }
        // As the game paces a window: the sleep ends a little early when
        // the swap itself waits for the vertical blank.
        std::this_thread::sleep_until(last + (vsync ? period - period / 8 : period));
        frame();
        last = std::chrono::steady_clock::now();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
