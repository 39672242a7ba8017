/*
 * Tests the small languages inside the art's attributes, with strings alone and no files: easings,
 * keys, frame lists, actions and transforms. Parsed keys go on into poseAt, which works out the
 * pose of a frame, and parsed transforms into poseOf, which gives no pose for a skew. Text that
 * cannot be read must throw std::invalid_argument.
 */
#include "platform/art/ArtSyntax.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vellmoor::art {
namespace {

TEST(ArtSyntax, EasingsStartAndEndOnTheKeysAndShapeTheWayBetween) {
    struct Case {
        Easing easing;
        double quarter, half, threeQuarters;
    };
    // In is the square of the way gone, so a quarter gives 0.0625, and Out is the same curve
    // turned round: 1 - 0.75 * 0.75 = 0.4375. InOut joins a half of each. Hold stays at 0 until
    // the next key is reached, where it jumps to 1.
    const Case cases[] = {
        {Easing::Linear, 0.25, 0.5, 0.75},
        {Easing::In, 0.0625, 0.25, 0.5625},
        {Easing::Out, 0.4375, 0.75, 0.9375},
        {Easing::InOut, 0.125, 0.5, 0.875},
        {Easing::Hold, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        EXPECT_DOUBLE_EQ(ease(c.easing, 0), 0);
        EXPECT_DOUBLE_EQ(ease(c.easing, 1), 1);
        EXPECT_NEAR(ease(c.easing, 0.25), c.quarter, 1e-12);
        EXPECT_NEAR(ease(c.easing, 0.5), c.half, 1e-12);
        EXPECT_NEAR(ease(c.easing, 0.75), c.threeQuarters, 1e-12);
    }
    // Back goes about a tenth past its key before it settles; bounce never leaves 0 to 1 and rises to each bounce.
    double highest = 0;
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, ease(Easing::Back, i / 100.0));
    EXPECT_NEAR(highest, 1.1, 0.01);
    EXPECT_DOUBLE_EQ(ease(Easing::Back, 0), 0);
    EXPECT_NEAR(ease(Easing::Bounce, 1 / 2.75), 1, 1e-9);
    // Between two bounces the value falls again, so halfway it lies below the 1 that it touched at
    // 1 / 2.75.
    EXPECT_LT(ease(Easing::Bounce, 0.5), 1);
    EXPECT_GT(ease(Easing::Bounce, 0.5), 0.7);
}

TEST(ArtSyntax, EachPropertyMovesBetweenTheKeysThatNameItAndHoldsOutside) {
    const auto keys = parseKeys("2: scale=.6 alpha=0; 9: scale=1.06 alpha=1 out; 13: scale=1 inout; 17: x=40 rot=90");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[1].easing, Easing::Out);
    // The rest pose differs from the defaults to show how keys combine with it: scale and alpha
    // multiply it, while x is added. At frame 1 this gives 2 * 0.6 = 1.2 for scaleX and 10 + 40 =
    // 50 for x.
    Pose rest;
    rest.x = 10;
    rest.scaleX = 2;
    rest.alpha = 0.5;
    const auto at = [&](int frame) { return poseAt(keys, rest, frame); };
    EXPECT_DOUBLE_EQ(at(1).scaleX, 2 * 0.6); // before the first key: held
    EXPECT_DOUBLE_EQ(at(1).alpha, 0);
    EXPECT_DOUBLE_EQ(at(9).scaleY, 1.06);
    EXPECT_DOUBLE_EQ(at(9).alpha, 0.5);
    // The easing belongs to the key at the end of the way. Frame 5 is 3 of the 7 frames from 2 to
    // 9, so it is shaped by the "out" of key 9; frame 11 is halfway from 9 to 13 and takes the
    // "inout" of key 13.
    EXPECT_NEAR(at(5).alpha, 0.5 * ease(Easing::Out, 3.0 / 7), 1e-12);
    EXPECT_NEAR(at(11).scaleY, 1.06 + (1 - 1.06) * ease(Easing::InOut, 0.5), 1e-12);
    EXPECT_DOUBLE_EQ(at(30).scaleY, 1); // after the last key of scale
    EXPECT_DOUBLE_EQ(at(30).alpha, 0.5);
    // x is named only at 17: it holds that value before and after, added to the rest.
    EXPECT_DOUBLE_EQ(at(1).x, 50);
    EXPECT_DOUBLE_EQ(at(17).rotation, 90);
}

TEST(ArtSyntax, BadKeysFramesAndActionsSayWhatIsWrong) {
    // Each text holds one fault, paired with a piece of the message it must give.
    const std::pair<const char*, const char*> badKeys[] = {
        {"2 scale=1", "has no frame"},           {"0: x=1", "bad key frame"}, {"5: x=1; 3: x=2", "does not come after"},
        {"2: wobble=1", "unknown key property"}, {"2: x=one", "bad value"},   {"2: x=1 springy", "unknown easing"},
        {"2: out", "names no property"},
    };
    for (const auto& [text, message] : badKeys) {
        SCOPED_TRACE(text);
        try {
            (void)parseKeys(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    for (const char* text : {"", "5-2", "a", "3-x"})
        EXPECT_THROW((void)parseFrames(text), std::invalid_argument) << text;
    for (const char* text : {"1 stop", "1: jump", "1: input maybe", "1: hit", "1: stop a 2 3", "x: stop"})
        EXPECT_THROW((void)parseActions(text), std::invalid_argument) << text;
}

TEST(ArtSyntax, FramesAndActionsReadAsWritten) {
    const auto frames = parseFrames("2-13 20 31-");
    for (int frame : {2, 13, 20, 31, 500}) EXPECT_TRUE(frames.contains(frame)) << frame;
    for (int frame : {1, 14, 19, 21, 30}) EXPECT_FALSE(frames.contains(frame)) << frame;
    // An open range such as "31-" holds 500 too, but counts with its start for the highest frame.
    EXPECT_EQ(frames.highest(), 31);

    using Verb = FrameAction::Verb;
    const auto actions =
        parseActions("1: play 2; 10: play _nameboard 1; 27: stop, hide, children off; 3: hit kakudai, input on");
    // A comma puts a further action on the same frame and a semicolon starts a new frame. The list
    // keeps the written order, so the actions of frame 3 come after those of 27.
    ASSERT_EQ(actions.size(), 7u);
    const auto is = [](const FrameAction& action, int frame, Verb verb, const std::string& target, int destination) {
        return action.frame == frame && action.verb == verb && action.target == target &&
               action.destination == destination;
    };
    EXPECT_TRUE(is(actions[0], 1, Verb::Play, "", 2));
    EXPECT_TRUE(is(actions[1], 10, Verb::Play, "_nameboard", 1));
    EXPECT_TRUE(is(actions[2], 27, Verb::Stop, "", 0));
    EXPECT_TRUE(is(actions[3], 27, Verb::Hide, "", 0));
    EXPECT_TRUE(is(actions[4], 27, Verb::ChildrenOff, "", 0));
    EXPECT_TRUE(is(actions[5], 3, Verb::HitArea, "kakudai", 0));
    EXPECT_TRUE(is(actions[6], 3, Verb::InputOn, "", 0));

    const auto puffs = parseActions("2: hide puff{1-3}.smoke, play _wing 4");
    // The braces stand for one action per number: three hides, then the play at index 3. A range
    // that runs backwards or has only one number is refused.
    ASSERT_EQ(puffs.size(), 4u);
    EXPECT_TRUE(is(puffs[0], 2, Verb::Hide, "puff1.smoke", 0));
    EXPECT_TRUE(is(puffs[2], 2, Verb::Hide, "puff3.smoke", 0));
    EXPECT_TRUE(is(puffs[3], 2, Verb::Play, "_wing", 4));
    EXPECT_THROW((void)parseActions("2: hide puff{3-1}"), std::invalid_argument);
    EXPECT_THROW((void)parseActions("2: hide puff{1}"), std::invalid_argument);
}

TEST(ArtSyntax, TransformsBecomePosesUnlessTheySkew) {
    const auto pose = poseOf(parseTransform("translate(10 20) rotate(90) scale(2 3)"));
    ASSERT_TRUE(pose);
    EXPECT_NEAR(pose->x, 10, 1e-9);
    EXPECT_NEAR(pose->y, 20, 1e-9);
    EXPECT_NEAR(pose->rotation, 90, 1e-9);
    EXPECT_NEAR(pose->scaleX, 2, 1e-9);
    EXPECT_NEAR(pose->scaleY, 3, 1e-9);
    const auto mirrored = poseOf(parseTransform("scale(-1 1)"));
    ASSERT_TRUE(mirrored);
    // A mirrored x comes back as a half turn with y mirrored, which is the same matrix. The half
    // turn may read as 180 or -180, hence the abs.
    EXPECT_NEAR(std::abs(mirrored->rotation), 180, 1e-9);
    EXPECT_NEAR(mirrored->scaleY, -1, 1e-9);
    EXPECT_FALSE(poseOf(parseTransform("skewX(20)")));
    const auto about = poseOf(parseTransform("rotate(180 5 5)"));
    ASSERT_TRUE(about);
    // A half turn about (5, 5) carries the origin to (10, 10), and that is the position of the
    // pose.
    EXPECT_NEAR(about->x, 10, 1e-9);
    EXPECT_NEAR(about->y, 10, 1e-9);
    EXPECT_THROW((void)parseTransform("translate(1 2"), std::invalid_argument);
    EXPECT_THROW((void)parseTransform("spin(3)"), std::invalid_argument);
}

} // namespace
} // namespace vellmoor::art
