#pragma once
// What the floor programs share with the game's window: the same GLFW + OpenGL ES 3.0 (EGL)
// window at the same size, frames timed the same way (start of a frame to its present, the
// first frame from process start) and the same three result lines the game prints, so
// bench/report.py reads both with one pattern.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

namespace floors {

using Clock = std::chrono::steady_clock;
inline const Clock::time_point kProcessStart = Clock::now();

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Options {
    int width = 540, height = 960;
    int frames = 300;
};

// --size WxH and --frames N, as the game takes them; anything else is refused.
inline bool Parse(int argc, char** argv, Options& o, const char* name) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-vsync") continue;  // always off: the floors measure drawing, not the display
        if (i + 1 < argc && a == "--size" &&
            std::sscanf(argv[i + 1], "%dx%d", &o.width, &o.height) == 2) {
            ++i;
        } else if (i + 1 < argc && a == "--frames" && (o.frames = std::atoi(argv[i + 1])) > 1) {
            ++i;
        } else {
            std::fprintf(stderr, "%s: unknown option '%s' (--size WxH, --frames N, --no-vsync)\n",
                         name, a.c_str());
            return false;
        }
    }
    return true;
}

// Opens the window, calls `setup` once with the framebuffer size, then `frame` for each frame
// and swaps; prints first frame, frame times and peak memory. Returns the exit code.
inline int Run(int argc, char** argv, const char* name, const std::function<bool(int, int)>& setup,
               const std::function<void(int, int, long long)>& frame) {
    Options o;
    if (!Parse(argc, argv, o, name)) return 2;
    glfwSetErrorCallback([](int, const char*) {});
    if (!glfwInit()) {
        std::fprintf(stderr, "%s: no display\n", name);
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* win = glfwCreateWindow(o.width, o.height, name, nullptr, nullptr);
    if (!win) {
        glfwTerminate();
        std::fprintf(stderr, "%s: no OpenGL ES 3.0 window\n", name);
        return 1;
    }
    glfwMakeContextCurrent(win);
    glfwSwapInterval(0);
    int fbw = 0, fbh = 0;
    glfwGetFramebufferSize(win, &fbw, &fbh);
    if (!setup(fbw, fbh)) {
        std::fprintf(stderr, "%s: GL setup failed\n", name);
        return 1;
    }
    std::vector<double> frameMs;
    double firstFrameMs = -1;
    for (long long f = 0; f < o.frames && !glfwWindowShouldClose(win); ++f) {
        glfwPollEvents();
        glfwGetFramebufferSize(win, &fbw, &fbh);
        const Clock::time_point now = Clock::now();
        glViewport(0, 0, fbw, fbh);
        frame(fbw, fbh, f);
        glfwSwapBuffers(win);
        const Clock::time_point presented = Clock::now();
        if (firstFrameMs < 0)
            firstFrameMs = Ms(presented - kProcessStart);
        else
            frameMs.push_back(Ms(presented - now));
    }
    std::sort(frameMs.begin(), frameMs.end());
    double mean = 0;
    for (double v : frameMs) mean += v;
    mean = frameMs.empty() ? 0 : mean / static_cast<double>(frameMs.size());
    const double p99 =
        frameMs.empty()
            ? 0
            : frameMs[std::min(
                  frameMs.size() - 1,
                  static_cast<size_t>(std::ceil(static_cast<double>(frameMs.size()) * 0.99)) - 1)];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "%s: first frame presented %.1f ms after start\n", name, firstFrameMs);
    std::fprintf(stderr, "%s: frame time mean %.2f ms, p99 %.2f ms over %zu frames at %dx%d\n",
                 name, mean, p99, frameMs.size(), fbw, fbh);
    std::fprintf(stderr, "%s: peak memory %.1f MB\n", name,
                 static_cast<double>(usage.ru_maxrss) / 1024.0);
    glfwDestroyWindow(win);
    glfwTerminate();
    return 0;
}

}  // namespace floors
