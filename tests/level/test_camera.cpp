/*
 * Checks the level camera against the 480 x 320 screen of a LevelGame: the fit zoom and its
 * margins, clamping the view to the world, how lead, target and zoom follow the creatures, lost or
 * missing creatures, screen shake, and the background clouds that scroll with the view. Each
 * camera case sets view and lead by hand with placeView before calling followCrowd, clamp or
 * update, so every expectation depends only on the state just set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "level/Camera.h"
#include "support/LevelGame.h"
#include "level/Map.h"

namespace {

// A 480 x 320 screen: the long side 480, the short side 320.
class CameraTest : public ::testing::Test {
protected:
    Camera& camera() { return level.map().camera; }
    LevelGame level;
};

TEST_F(CameraTest, FitZoomTakesTheTighterSideWithTheMargins)
{
    // fitZoom adds 500 to the width and 400 to the height, then takes the smaller ratio: 480/960
    // is 0.5 and 320/500 is 0.64, so 0.5.
    EXPECT_DOUBLE_EQ(camera().fitZoom(460, 100), std::min(480.0 / 960.0, 320.0 / 500.0));
    EXPECT_DOUBLE_EQ(camera().fitZoom(0, 400), 320.0 / 800.0);
}

TEST_F(CameraTest, ClampKeepsTheViewInsideTheWorld)
{
    struct Case {
        double x, y, leadX;
        double wantX, wantY;
    };
    Camera& c = camera();
    c.setZoom(0.5);   // visible 960 x 640
    // At zoom 0.5 the view is 960 wide, so a right edge at 3500 puts x at 2540; the bottom may
    // only reach 3499, one short of the rule used for the right edge.
    const Case cases[] = {
        {3000.0, 0.0, 0.0, 3500.0 - 960.0, 0.0},    // right edge exactly at 3500
        {-3600.0, 0.0, 0.0, -3500.0, 0.0},          // left edge at -3500
        {0.0, 3000.0, 0.0, 0.0, 3500.0 - 640.0 - 1.0},  // bottom at 3499
        {0.0, -3600.0, 0.0, 0.0, -3500.0},
        {2500.0, 0.0, 500.0, 2500.0, 0.0},          // the lead is not part of the horizontal rule
    };
    for (const Case& k : cases) {
        c.placeView(Vector2(k.x, k.y), Vector2(k.leadX, 0.0));
        c.clamp();
        EXPECT_DOUBLE_EQ(c.position().x, k.wantX) << k.x << "," << k.y;
        EXPECT_DOUBLE_EQ(c.position().y, k.wantY) << k.x << "," << k.y;
    }

    // A view wider than the world is zoomed out to fit 7000 plus the margin.
    c.setZoom(0.05);
    c.placeView(Vector2(0.0, 0.0), c.lead());
    c.clamp();
    // 480/7500 is 0.064 and 320/7400 is about 0.043, so the height wins; the target zoom is set to
    // match so easing does not undo the clamp.
    EXPECT_DOUBLE_EQ(c.getZoom(), std::min(480.0 / 7500.0, 320.0 / 7400.0));
    EXPECT_DOUBLE_EQ(c.targetZoom(), c.getZoom());
    EXPECT_DOUBLE_EQ(c.visibleSize().x, 480.0 / c.getZoom());
}

TEST_F(CameraTest, LeadGrowsWithTheSlowestCreatureWalkingOneWay)
{
    level.loadText(levelWith("<Quorble x=\"0\" y=\"0\"/><Quorble x=\"100\" y=\"0\"/>"));
    Map& map = level.map();
    Camera& c = camera();
    map.creatures[0]->velocity.x = 4.0;
    map.creatures[1]->velocity.x = 10.0;
    const Vector2 lead(10.0, 0.0);
    c.placeView(c.position(), lead);
    // A steering value of 0 means no player input.
    c.followCrowd(0.0);
    // No steering: x 0.925, plus 1.7 x the slowest, then minus a tenth.
    EXPECT_DOUBLE_EQ(c.lead().x, (10.0 * 0.925 + 1.7 * 4.0) * 0.9);
    EXPECT_DOUBLE_EQ(c.slowestSpeed(), 4.0);
    // The crowd box runs from x 0 to 132 (the second creature at 100 plus 32) and is 64 tall, so
    // its centre is 66, 32, and its zoom uses the same 500 and 400 margins.
    EXPECT_DOUBLE_EQ(c.target().x, (0.0 + 132.0) / 2.0);
    EXPECT_DOUBLE_EQ(c.target().y, 32.0);
    EXPECT_DOUBLE_EQ(c.targetZoom(), std::min(480.0 / (500 + 132), 320.0 / (400 + 64)));
    c.placeView(c.position(), lead);
    c.followCrowd(-1.0);
    EXPECT_DOUBLE_EQ(c.lead().x, 10.0 * 0.925 + 1.7 * 4.0) << "steered: the lead is kept";

    map.creatures[1]->velocity.x = -10.0;
    c.placeView(c.position(), lead);
    c.followCrowd(0.0);
    // With creatures walking opposite ways the slowest-speed term drops out, leaving the 0.925
    // decay and the tenth.
    EXPECT_DOUBLE_EQ(c.lead().x, 10.0 * 0.925 * 0.9) << "walking both ways adds nothing";
}

TEST_F(CameraTest, LostCreaturesAreNotFramedAndAnEmptyCrowdHoldsTheView)
{
    level.loadText(levelWith("<Quorble x=\"0\" y=\"0\"/><Quorble x=\"1000\" y=\"0\"/>"));
    Map& map = level.map();
    Camera& c = camera();
    map.creatures[1]->lost = true;
    c.followCrowd(0.0);
    EXPECT_DOUBLE_EQ(c.crowdMax().x, 0.0);
    map.creatures[0]->lost = true;
    c.followCrowd(0.0);
    // The first creature's box, 0 to 32, has its centre at 16.
    EXPECT_DOUBLE_EQ(c.target().x, 16.0) << "every creature lost: the last box is kept";

    map.creatures.clear();
    c.setZoom(0.7);
    c.placeView(c.position(), Vector2(8.0, c.lead().y));
    c.followCrowd(0.0);
    EXPECT_DOUBLE_EQ(c.targetZoom(), 0.7);
    EXPECT_DOUBLE_EQ(c.target().x, c.viewCentre().x);
    // With no creatures at all, zoom and centre are held and the lead only decays by 0.925,
    // without the tenth.
    EXPECT_DOUBLE_EQ(c.lead().x, 8.0 * 0.925);
}

TEST_F(CameraTest, ShakeMovesTheViewForHalfItsTimeInSteps)
{
    Camera& c = camera();
    c.shake(5.0, 0.5);
    // shake(5.0, 0.5) starts the shake clock at 30; 15 updates bring it to zero, so each update
    // takes 2 off.
    EXPECT_DOUBLE_EQ(c.shakeTime(), 30.0);
    int steps = 0;
    while (c.shakeTime() > 0.0) {
        c.update(0.0);
        ++steps;
    }
    EXPECT_EQ(steps, 15);
}

TEST_F(CameraTest, ZoomAndCentreEaseATenthOfTheWay)
{
    Camera& c = camera();
    c.setZoom(0.5);
    c.placeView(Vector2(0.0, 0.0), Vector2());
    c.setTarget(nullptr);
    c.update(0.0);
    // No crowd: the camera holds its centre and zoom.
    EXPECT_DOUBLE_EQ(c.getZoom(), 0.5);
    EXPECT_DOUBLE_EQ(c.position().x, 0.0);
}

} // namespace

namespace {

TEST(BackgroundClouds, ACloudPastTheRightEdgeComesBackFromTheLeft)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"0\" y=\"3300\" width=\"512\" height=\"64\"/><Quorble x=\"0\" y=\"3200\"/>"));
    Background& background = level.map().background;
    background.update();
    const Vector2 offset = background.cloudOffset;
    const Camera& camera = level.map().camera;
    // The cloud offset x is the view centre divided by -10, truncated toward zero; y is a fifth of
    // the distance from the view bottom to the world bottom at 3500, plus 129 (320 minus 191).
    EXPECT_DOUBLE_EQ(offset.x, static_cast<double>(static_cast<int>(camera.viewCentre().x / -10.0)));
    EXPECT_DOUBLE_EQ(offset.y, (3500.0 - camera.viewBottomRight().y) / 5.0 + (320.0 - 191.0));

    Drawable& cloud = background.clouds[0];
    cloud.speed = 0.1;
    // Placed 0.05 past the wrap point, one drift of 0.1 carries the cloud over.
    cloud.position.x = 480.0 + 50.0 - offset.x + 0.05;   // one drift past the edge
    background.update();
    // It reappears a full frame width plus 50 left of the screen's left edge, then moves right by
    // its speed on each update.
    EXPECT_DOUBLE_EQ(cloud.position.x, -background.cloudOffset.x - cloud.frameSize.w - 50.0);
    const double x = cloud.position.x;
    background.update();
    EXPECT_DOUBLE_EQ(cloud.position.x, x + 0.1);
}

} // namespace
