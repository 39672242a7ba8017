#include "platform/art/ArtLibrary.h"

#include "platform/art/ArtTestSupport.h"
#include "platform/art/SvgPicture.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <thread>

namespace vellmoor {
namespace {

using testing::artFixtures;
using testing::child;
using testing::clipOf;

const ImagePtr& imageOf(const Placement& placement) {
    const auto* image = std::get_if<ImagePtr>(&placement.content);
    if (!image) throw std::runtime_error("no picture");
    return *image;
}

/// The colours at points of a drawing painted at scale 1, as 0xAARRGGBB.
std::vector<std::uint32_t> pixelsAt(const Image& image, const std::vector<Point>& points) {
    const auto& painted = dynamic_cast<const PaintedImage&>(image);
    const Rect area = image.bounds();
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(area.width)) + 2,
                                               static_cast<int>(std::ceil(area.height)) + 2);
    auto* canvas = cairo_create(surface);
    cairo_translate(canvas, 1 - area.x, 1 - area.y);
    painted.paint(canvas);
    cairo_destroy(canvas);
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> colours;
    for (const Point point : points) {
        const auto* row = cairo_image_surface_get_data(surface) +
                          static_cast<std::ptrdiff_t>(point.y - area.y + 1) * cairo_image_surface_get_stride(surface);
        colours.push_back(reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(point.x - area.x + 1)]);
    }
    cairo_surface_destroy(surface);
    return colours;
}

std::uint32_t pixelAt(const Image& image, double x, double y) {
    return pixelsAt(image, {{x, y}}).front();
}

TEST(ArtLibrary, TheWorkedExampleBecomesAPopupWithItsPartsAndTheKitsTimeline) {
    ArtLibrary art(artFixtures);
    const auto pop = art.symbol("NoticePop");
    EXPECT_EQ(pop->name, "NoticePop");
    EXPECT_EQ(pop->length, 20);
    ASSERT_EQ(pop->actions.size(), 4u);
    EXPECT_EQ(pop->actions[0].verb, FrameAction::Verb::Play);
    EXPECT_EQ(pop->actions[0].destination, 2);
    EXPECT_EQ(pop->actions[1].frame, 13);

    // The panel moves on the popup's timeline: small and clear at 2, a little too large at 9, at rest at 13.
    const auto& in = child(*pop, "_in");
    EXPECT_DOUBLE_EQ(in.pose.x, 320);
    EXPECT_DOUBLE_EQ(in.pose.y, 440);
    ASSERT_EQ(in.poses.size(), 20u);
    EXPECT_DOUBLE_EQ(in.poses[1].scaleX, 0.6);
    EXPECT_DOUBLE_EQ(in.poses[1].alpha, 0);
    EXPECT_DOUBLE_EQ(in.poses[8].scaleX, 1.06);
    EXPECT_DOUBLE_EQ(in.poses[12].scaleY, 1);
    EXPECT_DOUBLE_EQ(in.poses[13].alpha, 1);
    EXPECT_DOUBLE_EQ(in.poses[19].alpha, 0);
    EXPECT_DOUBLE_EQ(in.poses[19].x, 320);

    // Inside: the turning gear, one picture of panel and rivets, the text field and the OK button.
    const auto& panel = clipOf(in);
    EXPECT_EQ(panel.length, 0); // follows the popup's timeline
    ASSERT_EQ(panel.children.size(), 4u);
    const auto& gear = panel.children[0];
    EXPECT_DOUBLE_EQ(gear.pose.x, -220);
    EXPECT_DOUBLE_EQ(gear.pose.y, -130);
    const auto& turning = clipOf(gear);
    ASSERT_EQ(turning.length, 90);
    ASSERT_EQ(turning.children.size(), 1u);
    EXPECT_DOUBLE_EQ(turning.children[0].poses[0].rotation, 0);
    EXPECT_DOUBLE_EQ(turning.children[0].poses[45].rotation, 180);

    const auto& drawing = imageOf(panel.children[1]);
    const Rect bounds = drawing->bounds();
    EXPECT_NEAR(bounds.x, -251.25, 0.5); // the brass plate and half its line
    EXPECT_NEAR(bounds.width, 502.5, 1);
    EXPECT_NEAR(bounds.y, -151.25, 0.5);
    const auto& document = dynamic_cast<const SvgPicture&>(*drawing).document();
    std::size_t rivets = 0;
    for (auto at = document.find("<use"); at != std::string::npos; at = document.find("<use", at + 1)) ++rivets;
    EXPECT_EQ(rivets, 9u);

    const auto& message = child(panel, "message");
    const auto* text = std::get_if<Placement::Text>(&message.content);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "알림");
    EXPECT_EQ(text->style.font, "NanumSquareRound");
    EXPECT_TRUE(text->style.bold);
    EXPECT_DOUBLE_EQ(text->style.size, 26);
    EXPECT_DOUBLE_EQ(text->style.width, 420);
    EXPECT_EQ(text->style.lines, 2);
    EXPECT_EQ(text->style.align, TextStyle::Align::Centre);
    EXPECT_EQ(text->style.colour, 0x40220Fu);
    EXPECT_DOUBLE_EQ(message.pose.y, -40);

    const auto& ok = child(panel, "toOk");
    EXPECT_DOUBLE_EQ(ok.pose.y, 80);
    const auto& button = clipOf(ok);
    EXPECT_EQ(button.name, "OkButton");
    EXPECT_EQ(button.role, Placement::Role::Button);
    EXPECT_TRUE(child(button, "kakudai").hidden);
    EXPECT_EQ(button.children.size(), 2u);
    EXPECT_EQ(std::get<std::shared_ptr<const Symbol>>(ok.content), art.symbol("OkButton")); // compiled once
}

TEST(ArtLibrary, ARepeatMakesNumberedCopiesOneStepApartEachStartingLater) {
    ArtLibrary art(artFixtures);
    const auto list = art.symbol("RowList");
    ASSERT_EQ(list->children.size(), 15u);
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        const auto& row = list->children[n - 1];
        EXPECT_EQ(row.name, "_bar" + std::to_string(n));
        EXPECT_DOUBLE_EQ(row.pose.y, 10 + 96 * (n - 1));
        EXPECT_EQ(clipOf(row).name, "Row");
        EXPECT_EQ(row.phase, (2 * (n - 1)) % 3 + 1); // two frames further on each, round a timeline of 3
    }
    const auto row = art.symbol("Row");
    EXPECT_EQ(row->length, 3);
    EXPECT_EQ(child(*row, "shade").showsOn, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(child(*row, "label").poses.empty());
}

TEST(ArtLibrary, LooksMarkersMasksAndOwnLoopsComeThrough) {
    ArtLibrary art(artFixtures);
    const auto looks = art.symbol("Looks");
    EXPECT_EQ(looks->length, 7); // the highest frame that anything names

    const auto& window = child(*looks, "window");
    EXPECT_EQ(window.role, Placement::Role::Guide);
    EXPECT_TRUE(window.hidden);
    EXPECT_DOUBLE_EQ(window.pose.x, 10);
    const auto& marker = imageOf(clipOf(window).children.at(0));
    EXPECT_NEAR(marker->bounds().width, 52.5, 1e-6); // with the ink line, half of it on each side
    EXPECT_NEAR(marker->bounds().x, 0 - 1.25, 1e-6);

    const auto& lit = child(*looks, "lit");
    EXPECT_EQ(lit.mask, "window");
    EXPECT_TRUE(lit.hidden);
    EXPECT_FLOAT_EQ(lit.tint.multiplier[0], 0.2f);
    EXPECT_FLOAT_EQ(lit.tint.offset[0], 0x1B * 0.8f);
    EXPECT_FLOAT_EQ(lit.tint.offset[2], 0x44 * 0.8f);

    const auto& blinker = child(*looks, "blinker");
    EXPECT_DOUBLE_EQ(blinker.pose.x, 100);
    EXPECT_EQ(blinker.showsOn, (std::vector<bool>{true, true, true, false, false, false, true}));

    // The bob runs its keys on a loop of its own, starting on its frame 2.
    const auto& bob = child(*looks, "bob");
    EXPECT_EQ(bob.phase, 2);
    EXPECT_TRUE(bob.poses.empty());
    const auto& loop = clipOf(bob);
    ASSERT_EQ(loop.length, 4);
    const auto& moving = loop.children.at(0);
    ASSERT_EQ(moving.poses.size(), 4u);
    EXPECT_DOUBLE_EQ(moving.poses[0].y, 0);
    EXPECT_DOUBLE_EQ(moving.poses[2].y, -10);
    EXPECT_DOUBLE_EQ(moving.poses[3].y, -5);

    // A use of a live piece is that piece, placed further by the use, whose own data- attributes win.
    const auto& wobble = child(*looks, "wobble");
    EXPECT_EQ(wobble.role, Placement::Role::Decor);
    EXPECT_NEAR(wobble.pose.x, 50, 1e-9); // the piece's x of 3 is turned onto y by its rotate(90)
    EXPECT_NEAR(wobble.pose.y, 3, 1e-9);
    EXPECT_NEAR(wobble.pose.rotation, 90, 1e-9);
    ASSERT_EQ(wobble.poses.size(), 7u);
    EXPECT_NEAR(wobble.poses[2].y, 3 + 4, 1e-9);
}

TEST(ArtLibrary, ReferencesLookInTheSameFileThenTheKitThenTheSymbols) {
    ArtLibrary art(artFixtures);
    const auto looks = art.symbol("Looks");
    std::vector<std::string> drawings;
    for (const auto& placement : looks->children)
        if (const auto* image = std::get_if<ImagePtr>(&placement.content))
            drawings.push_back(dynamic_cast<const SvgPicture&>(**image).document());
    ASSERT_EQ(drawings.size(), 1u); // the still spinner, the shadowed square and the far piece are one picture
    const auto& drawing = drawings[0];
    EXPECT_NE(drawing.find("#0000FF"), std::string::npos); // this file's own "shadowed"
    EXPECT_EQ(drawing.find("#00FF00"), std::string::npos); // not the kit's
    EXPECT_NE(drawing.find("#123456"), std::string::npos); // more/far.svg#far-piece
    // A still copy leaves out hidden parts and later frames, and draws the gear unturned.
    EXPECT_NE(drawing.find("M-10-10H10V10H-10Z"), std::string::npos);
    EXPECT_EQ(drawing.find("width=\"5\""), std::string::npos);
    EXPECT_EQ(clipOf(child(*looks, "far")).name, "FarSymbol");

    const auto shared = art.symbol("Spinner");
    EXPECT_EQ(shared->children.size(), 3u);
}

TEST(ArtLibrary, APictureIsMeasuredAndPaintedInTheCoordinatesOfItsClip) {
    ArtLibrary art(artFixtures);
    const auto looks = art.symbol("Looks");
    const auto& blinker = imageOf(clipOf(child(*looks, "blinker")).children.at(0));
    const Rect bounds = blinker->bounds();
    EXPECT_NEAR(bounds.x, -9.25, 1e-6); // drawn about its own centre, line included
    EXPECT_NEAR(bounds.width, 18.5, 1e-6);
    EXPECT_EQ(pixelAt(*blinker, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(*blinker, -8, 0), 0xFF40220Fu);   // the ink line
    EXPECT_EQ(pixelAt(*blinker, -8.8, -8.8) >> 24, 0u); // outside the circle

    // Equal drawings share one picture, wherever they stand.
    const auto pop = art.symbol("NoticePop");
    const auto& spinning = clipOf(clipOf(child(*pop, "_in")).children[0]).children[0];
    const auto& gearDrawing = imageOf(clipOf(spinning).children.at(0));
    EXPECT_EQ(dynamic_cast<const SvgPicture&>(*gearDrawing).document().find("x=\"-220\""), std::string::npos);
    EXPECT_EQ(art.check(), std::vector<std::string>{});
}

TEST(ArtLibrary, ALoneDrawingMovedByWholeUnitsSharesItsPictureWithItsCopies) {
    ArtLibrary art(artFixtures);
    const auto rivets = art.symbol("Rivets");
    ASSERT_EQ(rivets->children.size(), 5u);
    const auto& first = rivets->children[0];
    const auto& second = rivets->children[2];
    EXPECT_EQ(imageOf(first), imageOf(second));
    EXPECT_DOUBLE_EQ(first.pose.x, 10);
    EXPECT_DOUBLE_EQ(second.pose.x, 30);
    EXPECT_DOUBLE_EQ(second.pose.y, 20);
    EXPECT_NEAR(imageOf(first)->bounds().x, -4.25, 1e-6); // about the rivet's own centre
    // Half a unit would move the pixels: that one keeps its place inside its own picture.
    const auto& third = rivets->children[4];
    EXPECT_NE(imageOf(third), imageOf(first));
    EXPECT_DOUBLE_EQ(third.pose.x, 0);
    EXPECT_NEAR(imageOf(third)->bounds().x, 40.5 - 4.25, 1e-6);
}

TEST(ArtLibrary, PicturesPaintTheSamePixelsOnManyThreadsAtOnce) {
    ArtLibrary art("assets/art"); // compiled, but no drawing read yet: the threads read them at once
    const auto pictures = [&] {
        std::vector<const Image*> all;
        for (const auto& name : {"KitNotice", "KitList", "KitParts"}) {
            const std::function<void(const Symbol&)> gather = [&](const Symbol& symbol) {
                for (const auto& child : symbol.children) {
                    if (const auto* image = std::get_if<ImagePtr>(&child.content)) all.push_back(image->get());
                    if (const auto* inner = std::get_if<std::shared_ptr<const Symbol>>(&child.content)) gather(**inner);
                }
            };
            gather(*art.symbol(name));
        }
        return all;
    }();
    ASSERT_GT(pictures.size(), 10u);
    const auto paintAll = [&] {
        std::vector<std::vector<std::uint32_t>> all;
        for (const auto* picture : pictures) {
            const Rect area = picture->bounds();
            std::vector<Point> points;
            for (double y : {0.2, 0.4, 0.5, 0.8})
                for (double x : {0.1, 0.3, 0.5, 0.9})
                    points.push_back({area.x + area.width * x, area.y + area.height * y});
            all.push_back(pixelsAt(*picture, points));
        }
        return all;
    };
    std::vector<std::vector<std::vector<std::uint32_t>>> together(4);
    {
        std::vector<std::jthread> threads;
        for (auto& result : together) threads.emplace_back([&] { result = paintAll(); });
    }
    const auto alone = paintAll();
    for (const auto& result : together) EXPECT_EQ(result, alone);
    std::size_t inked = 0;
    for (const auto& samples : alone)
        inked += std::count_if(samples.begin(), samples.end(), [](auto c) { return c >> 24; });
    EXPECT_GT(inked, pictures.size() * 4); // they did draw
}

} // namespace
} // namespace vellmoor
