// The least a frame can cost in the game's page: a WebGL2 context made as the game makes its
// own in a browser that draws on the CPU, as the benchmark's does (opaque, with depth, no
// multisampling, the drawing buffer handed over each frame; web_bench.mjs prints both pages'
// attributes), a canvas of the same size (the page's CSS size at up to 1.5 pixels per CSS
// pixel), cleared on each animation frame.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

static int g_frame = 0;

static void Frame(void) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    double dpr = emscripten_get_device_pixel_ratio();
    if (dpr > 1.5) dpr = 1.5;
    int pw = (int)(w * dpr + 0.5), ph = (int)(h * dpr + 0.5);
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size("#canvas", &cw, &ch);
    if (cw != pw || ch != ph) emscripten_set_canvas_element_size("#canvas", pw, ph);
    glViewport(0, 0, pw, ph);
    const float k = (float)(g_frame % 60) / 60.f;
    glClearColor(0.3f, 0.55f + 0.1f * k, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++g_frame;
    EM_ASM({ window.floorFrame = $0; if ($0 == 1) window.floorFirstFrameMs = performance.now(); }, g_frame);
}

int main(void) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.antialias = 0;
    attrs.alpha = 0;
    attrs.depth = 1;
    attrs.stencil = 0;
    attrs.preserveDrawingBuffer = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
    if (ctx <= 0) return 1;
    emscripten_webgl_make_context_current(ctx);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
