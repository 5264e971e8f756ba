// The position trail: sequences of records, reads and resets against what each call answers.
#include "engine/error_info.h"
#include "field/trail.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// R records (x, y); P peeks; N moves on; Z resets. `ok` is the call's answer; for P and N that answer
// true, (x, y) is the point given.
struct Step {
    // For Z this is not read, since a reset gives no answer to compare.
    char op;
    float x, y;
    bool ok;
};

// One table row: capacity goes to the Trail constructor as it stands, so zero and negative sizes
// are tested too. The steps run in order on one trail, and each depends on the state the earlier
// ones left.
struct Sequence {
    const char* what;
    int32_t capacity;
    std::vector<Step> steps;
};

// Loaded into both outputs before each read. No step uses this coordinate, so a failed read that
// writes to them is noticed.
constexpr float UNTOUCHED = -777;

class TrailTest : public HeadlessTest {};

TEST_F(TrailTest, RecordSequences) {
    const Sequence sequences[] = {
        {"an empty trail gives nothing", 64, {{'P', 0, 0, false}, {'N', 0, 0, false}}},
        {"the same place twice is stored once",
         64,
         {{'R', 5, 5, true}, {'R', 5, 5, false}, {'P', 5, 5, true}, {'N', 0, 0, false}}},
        {"the box bounds belong to the box",
         64,
         {{'R', 100, 100, true},
          {'R', 112, 100, false},
          {'R', 88, 112, false},
          {'R', 112, 88, false},
          {'R', 100, 112.5f, true},
          {'R', 112, 124.5f, false},
          {'R', 87.5f, 112.5f, true},
          {'P', 100, 100, true},
          {'N', 100, 112.5f, true},
          {'N', 87.5f, 112.5f, true},
          {'N', 0, 0, false},
          {'P', 87.5f, 112.5f, true}}},
        {"the first point is stored where the writer stands",
         64,
         {{'R', 7, 9, true}, {'R', 40, 9, true}, {'P', 7, 9, true}, {'N', 40, 9, true}}},
        {"a reset forgets every point and starts again at the first entry",
         64,
         {{'R', 0, 0, true},
          {'R', 30, 0, true},
          {'N', 30, 0, true},
          {'Z', 0, 0, true},
          {'P', 0, 0, false},
          {'N', 0, 0, false},
          {'R', 30, 0, true},
          {'R', 60, 0, true},
          {'P', 30, 0, true},
          {'N', 60, 0, true},
          {'N', 0, 0, false}}},
        {"the writer pushes the reader on: the oldest point goes",
         3,
         {{'R', 0, 0, true},
          {'R', 20, 0, true},
          {'R', 40, 0, true},
          {'P', 0, 0, true},
          {'R', 60, 0, true},
          {'P', 20, 0, true},
          {'R', 80, 0, true},
          {'P', 40, 0, true},
          {'N', 60, 0, true},
          {'N', 80, 0, true},
          {'N', 0, 0, false}}},
        {"a reader at the newest point is not pushed",
         3,
         {{'R', 0, 0, true},
          {'R', 20, 0, true},
          {'N', 20, 0, true},
          {'R', 40, 0, true},
          {'R', 60, 0, true},
          {'P', 20, 0, true},
          {'N', 40, 0, true},
          {'N', 60, 0, true}}},
        {"a trail of one point keeps the newest",
         1,
         {{'R', 0, 0, true}, {'R', 20, 0, true}, {'P', 20, 0, true}}},
        {"without points every call fails",
         0,
         {{'R', 0, 0, false}, {'R', 50, 50, false}, {'P', 0, 0, false}, {'N', 0, 0, false}}},
        {"a negative size is no points",
         -5,
         {{'R', 0, 0, false}, {'Z', 0, 0, true}, {'R', 50, 50, false}, {'P', 0, 0, false}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        // The 24 by 24 box reaches 12 to each side of the point stored last, bounds included.
        // After (100, 100), a record at (112, 100) is refused and one at (100, 112.5) is stored;
        // the next is then measured from there, so (112, 124.5) is refused as well.
        Trail trail(s.capacity, 24, 24, 5);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + " " + step.op);
            float x = UNTOUCHED, y = UNTOUCHED;
            switch (step.op) {
            case 'R':
                EXPECT_EQ(trail.Record(step.x, step.y), step.ok);
                // Neither R nor Z gives a point, so both skip the output checks below the switch.
                continue;
            case 'Z':
                trail.Reset();
                continue;
            case 'P':
                EXPECT_EQ(trail.Peek(&x, &y), step.ok);
                break;
            case 'N':
                EXPECT_EQ(trail.Next(&x, &y), step.ok);
                break;
            }
            // A failed read must leave both outputs as they were.
            EXPECT_EQ(x, step.ok ? step.x : UNTOUCHED);
            EXPECT_EQ(y, step.ok ? step.y : UNTOUCHED);
        }
    }
}

TEST_F(TrailTest, TheSixtyFifthPointOfTheFieldsTrailOverwritesTheOldest) {
    Trail trail(64, 24, 24, 5);
    for (int i = 0; i < 64; ++i) {
        // Points 20 apart lie outside the 12 pixel reach of the box, so none of the 64 is refused
        // and the trail is exactly full.
        ASSERT_TRUE(trail.Record(20.0f * (float)i, 0));
    }
    float x = 0, y = 0;
    ASSERT_TRUE(trail.Peek(&x, &y));
    EXPECT_EQ(x, 0);
    // This takes the place of the point at 0, where the reader still stands, so the reader is
    // pushed on to the point at 20.
    ASSERT_TRUE(trail.Record(20.0f * 64, 0));
    ASSERT_TRUE(trail.Peek(&x, &y));
    EXPECT_EQ(x, 20);
    // The reader walks the 63 points after it, up to the newest.
    int steps = 0;
    // The call that fails at the newest point leaves x alone, so x still holds the last point when
    // it is checked below.
    while (trail.Next(&x, &y)) {
        ++steps;
    }
    EXPECT_EQ(steps, 63);
    EXPECT_EQ(x, 20.0f * 64);
    EXPECT_FALSE(g_errorInfo->IsSet());
}

TEST_F(TrailTest, FollowersShareOneReadIndex) {
    Trail trail(64, 24, 24, 5);
    // Steps of 30 pass the box, so all three points are stored.
    for (float x : {0.0f, 30.0f, 60.0f}) {
        trail.Record(x, 0);
    }
    float partnerX = 0, podX = 0, y = 0;
    ASSERT_TRUE(trail.Peek(&partnerX, &y));
    ASSERT_TRUE(trail.Peek(&podX, &y));
    EXPECT_EQ(partnerX, podX);
    ASSERT_TRUE(trail.Next(&partnerX, &y)); // the partner moves on ...
    ASSERT_TRUE(trail.Peek(&podX, &y));     // ... and the pod's next look sees the same point
    EXPECT_EQ(podX, 30);
    ASSERT_TRUE(trail.Next(&podX, &y));
    EXPECT_EQ(podX, 60);
    // The index already stands at the newest point, 60. The failed call leaves partnerX at the 30
    // from its own earlier move.
    EXPECT_FALSE(trail.Next(&partnerX, &y));
    EXPECT_EQ(partnerX, 30);
}

TEST_F(TrailTest, ATrailWithoutPointsIsReported) {
    Trail trail(0, 24, 24, 5);
    // The constructor sets this text; no record or read is needed first.
    EXPECT_STREQ(g_errorInfo->GetText(), "trail(mem)");
}

} // namespace
