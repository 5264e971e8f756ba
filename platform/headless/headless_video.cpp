// Headless presenting and display modes: frames are recorded, modes come from a list the test sets.
#include "platform/headless/headless.h"

#include <algorithm>

namespace {

struct VideoState {
    std::vector<PlatDisplayMode> modes{PlatDisplayMode{1920, 1080, 32, 60, 0}};
    PlatDisplayMode current{1920, 1080, 32, 60, 0};
    // Switches made through SetMode, oldest first; the starting mode is not among them.
    std::vector<PlatDisplayMode> changes;
    PlatWindow* fullScreenWindow = nullptr;
    bool failFullScreen = false;
    int presents = 0;
    HeadlessFrame last;
};

VideoState& Video() {
    static VideoState state;
    return state;
}

// Asking for the mode already in use records nothing, so the list of changes counts real switches
// only.
void SetMode(const PlatDisplayMode& mode) {
    VideoState& v = Video();
    if (!Plat_SameDisplayMode(v.current, mode)) {
        v.current = mode;
        v.changes.push_back(mode);
    }
}

} // namespace

void Headless_ResetVideo() {
    Video() = VideoState();
}

// The mode list, the current mode, the full-screen window and the failure setting stay as they
// are.
void Headless_ClearVideoRecords() {
    VideoState& v = Video();
    v.changes.clear();
    v.presents = 0;
    v.last = HeadlessFrame();
}

int Headless_PresentCount() {
    return Video().presents;
}
// Refers to the stored frame itself, which the next Plat_Present overwrites; copy it to compare
// two frames.
const HeadlessFrame& Headless_LastFrame() {
    return Video().last;
}

// Takes client coordinates. Gives -1 before the first present or outside the client area, and 0
// where the frame does not reach. With a 640 by 480 frame at (80, 60) in an 800 by 600 client,
// (100, 70) reads row 10, column 20, which is pixel 6420; (10, 10) gives 0 and (800, 0) gives -1.
int64_t Headless_ClientPixel(int32_t x, int32_t y) {
    const HeadlessFrame& f = Video().last;
    if (Video().presents == 0 || x < 0 || y < 0 || x >= f.clientWidth || y >= f.clientHeight) {
        return -1;
    }
    int32_t sx = x - f.x;
    int32_t sy = y - f.y;
    if (sx < 0 || sy < 0 || sx >= f.width || sy >= f.height) {
        return 0;
    }
    return f.pixels[(size_t)sy * (size_t)f.width + (size_t)sx];
}

bool Headless_SaveLastFrame(const std::string& path) {
    const HeadlessFrame& f = Video().last;
    return Video().presents > 0 && Plat_SavePng(path, f.pixels.data(), f.width, f.height, f.width);
}

// The first mode becomes current without being recorded as a change. An empty list makes
// Plat_GetDisplayMode fail.
void Headless_SetDisplayModes(const std::vector<PlatDisplayMode>& modes) {
    VideoState& v = Video();
    v.modes = modes;
    v.current = modes.empty() ? PlatDisplayMode{} : modes.front();
}

void Headless_FailFullScreen(bool fail) {
    Video().failFullScreen = fail;
}
PlatDisplayMode Headless_CurrentDisplayMode() {
    return Video().current;
}
const std::vector<PlatDisplayMode>& Headless_DisplayModeChanges() {
    return Video().changes;
}

bool Plat_ListDisplayModes(PlatWindow*, std::vector<PlatDisplayMode>& out) {
    out = Video().modes;
    return !out.empty();
}

bool Plat_GetDisplayMode(PlatWindow*, PlatDisplayMode* out) {
    if (!out || Video().modes.empty()) {
        return false;
    }
    *out = Video().current;
    return true;
}

bool Plat_EnterFullScreen(PlatWindow* window, const PlatDisplayMode* mode) {
    VideoState& v = Video();
    if (!window || v.failFullScreen) {
        return false;
    }
    // The mode is checked before anything is changed, so a refused call leaves mode and window
    // alone. A null mode means full screen in the current mode.
    if (mode) {
        bool listed = false;
        for (const PlatDisplayMode& m : v.modes) {
            listed = listed || Plat_SameDisplayMode(m, *mode);
        }
        if (!listed) {
            return false;
        }
        SetMode(*mode);
    }
    // Set before the window is resized, because the resize can call the window procedure, which
    // then already sees the window as full screen.
    v.fullScreenWindow = window;
    PlatDisplayMode now = v.current;
    Plat_SetWindowPos(window, 0, 0, now.width, now.height, PLAT_SWP_NOZORDER);
    return true;
}

// The window keeps its full-screen rectangle; moving it back is up to the caller. A restore mode
// without a positive width and height leaves the display mode unchanged.
bool Plat_LeaveFullScreen(PlatWindow* window, const PlatDisplayMode& restore) {
    VideoState& v = Video();
    if (v.fullScreenWindow == window) {
        v.fullScreenWindow = nullptr;
    }
    if (restore.width > 0 && restore.height > 0) {
        SetMode(restore);
    }
    return true;
}

bool Plat_IsFullScreen(PlatWindow* window) {
    return window && Video().fullScreenWindow == window;
}

bool Plat_Present(PlatWindow* window, const PlatSurface* surface, int32_t x, int32_t y) {
    PlatRect client;
    if (!window || !surface || !Plat_GetWindowRect(window, &client)) {
        return false;
    }
    VideoState& v = Video();
    HeadlessFrame& f = v.last;
    f.width = Plat_SurfaceWidth(surface);
    f.height = Plat_SurfaceHeight(surface);
    f.x = x;
    f.y = y;
    // Headless windows have no border, so the whole window rectangle counts as the client area.
    f.clientWidth = client.right - client.left;
    f.clientHeight = client.bottom - client.top;
    int32_t pitch = 0;
    const uint32_t* p = Plat_LockSurfaceRead(surface, &pitch);
    f.pixels.resize((size_t)f.width * (size_t)f.height);
    // The pitch is in pixels and may exceed the width, so rows are copied one by one into a packed
    // array. With width 3 and pitch 4, row 1 is read from offset 4 and stored at offset 3.
    for (int32_t row = 0; row < f.height; ++row) {
        std::copy(p + (size_t)row * (size_t)pitch, p + (size_t)row * (size_t)pitch + f.width,
                  f.pixels.begin() + (ptrdiff_t)row * f.width);
    }
    Plat_UnlockSurface(surface);
    v.presents++;
    return true;
}
