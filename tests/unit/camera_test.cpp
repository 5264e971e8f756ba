/*
 * Checks the camera's movement, its limits at the edge of the field, its change of targets and its
 * shake. The camera keeps pointers to the target's coordinates, so a test moves the target by
 * changing its own variables, then calls Update and reads the position or the view origin. The
 * origin is the position less the anchor, which is half the view, kept within the field. While
 * shaking, it also gets a jitter drawn from the shared random numbers.
 */
#include "app/main_window.h"
#include "engine/camera.h"
#include "engine/rand.h"
#include "support/test_env.h"

namespace {

class CameraTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The limits depend on this global, so it is saved here and put back after the test.
        savedWidescreen = g_widescreen;
        g_widescreen = 0;
    }
    void TearDown() override {
        g_widescreen = savedWidescreen;
        HeadlessTest::TearDown();
    }
    uint8_t savedWidescreen = 0;
};

// The field is large enough for the limits to stay out of the way. An offset of 80 moves the
// camera by 10, and the remaining 70 by 8.75, which makes 18.75. A distance of 1 or less does not
// move it at all, but 1.5 does, and so does the 1.3125 left after that.
TEST_F(CameraTest, FollowsAnEighthOfTheDistance) {
    Camera camera;
    camera.SetField(320, 240, 0, 10000, 10000);
    float tx = 1000, ty = 500;
    camera.SetTarget(&tx, &ty, 1);
    EXPECT_FLOAT_EQ(camera.GetX(), 1000);
    struct Case {
        float offset;
        float afterOne;
        float afterTwo;
    } cases[] = {
        {80, 10, 18.75f}, {-80, -10, -18.75f}, {1, 0, 0}, {-1, 0, 0}, {1.5f, 0.1875f, 0.1875f + 1.3125f / 8},
    };
    for (const Case& c : cases) {
        float start = camera.GetX();
        tx = start + c.offset;
        camera.Update();
        EXPECT_FLOAT_EQ(camera.GetX() - start, c.afterOne) << c.offset;
        camera.Update();
        EXPECT_NEAR(camera.GetX() - start, c.afterTwo, 1e-4) << c.offset;
        tx = camera.GetX();
    }
    EXPECT_FLOAT_EQ(camera.GetY(), 500) << "y stood still";
}

// A target at 400 in a 320 wide view gives 400 - 160 = 240, and the largest origin is 1000 - 320 =
// 680. The low anchor uses 96 in place of half the height, so 500 gives 404. A field smaller than
// the view ends up at field minus view, 200 - 320 = -120. In widescreen a narrow field is centred
// instead: (400 - 480) / 2 = -40, wherever the target is.
TEST_F(CameraTest, ClampsToTheField) {
    struct Case {
        float viewW, viewH;
        uint8_t low;
        uint8_t wide;
        float fieldW, fieldH;
        float targetX, targetY;
        float originX, originY;
    } cases[] = {
        {320, 240, 0, 0, 1000, 240, -500, -500, 0, 0},   // top-left corner
        {320, 240, 0, 0, 1000, 240, 5000, 5000, 680, 0}, // bottom-right corner
        {320, 240, 0, 0, 1000, 240, 400, 120, 240, 0},
        {320, 240, 1, 0, 1000, 1000, 400, 96, 240, 0}, // the low anchor: 96 below the top
        {320, 240, 1, 0, 1000, 1000, 400, 500, 240, 404},
        {320, 240, 0, 0, 200, 100, 0, 0, -120, -140}, // the maximum wins on a small field
        {480, 240, 0, 1, 400, 240, 0, 0, -40, 0},     // widescreen: a narrow field sits in the middle
        {480, 240, 0, 1, 400, 240, 999, 0, -40, 0},
        {480, 240, 0, 1, 1000, 240, 999, 0, 520, 0},
        {480, 240, 0, 0, 400, 240, 0, 0, -80, 0}, // the same field without widescreen
    };
    for (const Case& c : cases) {
        g_widescreen = c.wide;
        Camera camera;
        camera.SetField(c.viewW, c.viewH, c.low, c.fieldW, c.fieldH);
        float tx = c.targetX, ty = c.targetY;
        camera.SetTarget(&tx, &ty, 1);
        camera.Update();
        float ox = 0, oy = 0;
        camera.GetViewOrigin(&ox, &oy);
        EXPECT_FLOAT_EQ(ox, c.originX) << c.fieldW << " " << c.targetX << " wide " << (int)c.wide;
        EXPECT_FLOAT_EQ(oy, c.originY) << c.fieldH << " " << c.targetY << " low " << (int)c.low;
    }
}

TEST_F(CameraTest, TargetsDetachAndRestore) {
    Camera camera;
    camera.SetField(320, 240, 0, 5000, 5000);
    float ax = 1000, ay = 1000, bx = 2000, by = 2000;
    camera.SetTarget(&ax, &ay, 1);
    // The camera forgets where to go but remembers the target, so it can be restored without
    // naming it again.
    camera.DetachTarget();
    ax = 3000;
    camera.Update();
    EXPECT_FLOAT_EQ(camera.GetX(), 1000) << "no target: the camera stands still";
    // With 0 the camera glides from where it is: 1000 + (3000 - 1000) / 8 = 1250. With 1, further
    // down, it jumps to the target at once.
    camera.RestoreTarget(0);
    camera.Update();
    EXPECT_FLOAT_EQ(camera.GetX(), 1250) << "follows the same target again";
    camera.SetTarget(&bx, &by, 1);
    EXPECT_FLOAT_EQ(camera.GetX(), 2000);
    // Goes back to the target that was followed before the last SetTarget, at its present position
    // of 3000.
    camera.RestoreTarget(1);
    EXPECT_FLOAT_EQ(camera.GetX(), 3000);
    Camera empty;
    empty.RestoreTarget(1); // nothing to restore
    empty.SetTarget(nullptr, nullptr, 1);
    empty.Update();
    EXPECT_FLOAT_EQ(empty.GetX(), 0);
}

// Each update with a target takes one off the count, so ten updates use up the 10. Until then the
// origin may stray by at most 1 from 1000 - 160 = 840 and 1000 - 120 = 880.
TEST_F(CameraTest, ShakeCountsDownOnlyWithATarget) {
    Camera camera;
    camera.SetField(320, 240, 0, 5000, 5000);
    float tx = 1000, ty = 1000;
    camera.SetShake(10);
    for (int i = 0; i < 5; ++i) {
        camera.Update();
    }
    EXPECT_EQ(camera.GetShake(), 10) << "without a target";
    camera.SetTarget(&tx, &ty, 1);
    Rand_Seed(1);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        // The origin is read several times per frame, as a single draw may well come out as no
        // shift.
        for (int k = 0; k < 4; ++k) {
            float ox = 0, oy = 0;
            camera.GetViewOrigin(&ox, &oy);
            EXPECT_GE(ox, 839);
            EXPECT_LE(ox, 841);
            EXPECT_GE(oy, 879);
            EXPECT_LE(oy, 881);
            moved = moved || ox != 840 || oy != 880;
        }
        camera.Update();
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(camera.GetShake(), 0);
    float ox = 0, oy = 0;
    camera.GetViewOrigin(&ox, &oy);
    EXPECT_FLOAT_EQ(ox, 840);
    EXPECT_FLOAT_EQ(oy, 880);
}

TEST_F(CameraTest, JitterComesFromTheSharedRand) {
    Camera camera;
    camera.SetField(320, 240, 0, 5000, 5000);
    float tx = 1000, ty = 1000;
    camera.SetTarget(&tx, &ty, 1);
    camera.Update();
    camera.SetShake(3);
    // Seeded right before the origin is read, because the jitter is drawn at that moment. Reading
    // the origin of a shaking camera thus moves the shared random sequence on.
    Rand_Seed(1);
    float ox = 0, oy = 0;
    camera.GetViewOrigin(&ox, &oy);
    // The first two values are 41 and 18467: 41 % 3 - 1 = 1, 18467 % 3 - 1 = 1.
    EXPECT_FLOAT_EQ(ox, 841);
    EXPECT_FLOAT_EQ(oy, 881);
    // Leaves the shared sequence at a known start for whatever runs next.
    Rand_Seed(1);
}

} // namespace
