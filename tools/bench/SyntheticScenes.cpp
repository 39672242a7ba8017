// Scenes made of pictures that the bench paints itself, shaped like the frames that the game's busiest scenes show:
// a backdrop, many small pictures that move, some that turn, and large soft puffs that rise and fade.
#include "Harness.h"

#include "platform/graphics/PaintedImage.h"
#include "runtime/display/Picture.h"
#include "runtime/services/Clock.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vellmoor::bench {

namespace {

constexpr double ink[] = {0x40 / 255.0, 0x22 / 255.0, 0x0F / 255.0};

// Splits a 0xRRGGBB colour into the 0 to 1 channels that cairo takes: the red of 0xE8C15A is 232 /
// 255, about 0.91.
void setColour(cairo_pattern_t* pattern, double offset, Colour colour, double alpha = 1) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                      (colour & 0xFF) / 255.0, alpha);
}

/// A painted image that only knows its bounds and how to paint.
class Drawing final : public PaintedImage {
public:
    using Painter = void (*)(cairo_t*, double size, Colour light, Colour dark);

    // The area must hold all that the painter draws at this size, line widths included. A gear of
    // radius 20 gets a square of 44 about the origin, 2 units to spare on each side.
    Drawing(Rect area, Painter painter, double size, Colour light, Colour dark)
        : area(area), painter(painter), size(size), light(light), dark(dark) {}

    [[nodiscard]] Rect bounds() const override { return area; }
    void paint(cairo_t* canvas) const override { painter(canvas, size, light, dark); }
    // Holds because paint changes no member and the painters here draw from their arguments and
    // constants alone, on the canvas they are given.
    [[nodiscard]] bool paintsOnAnyThread() const override { return true; }

private:
    Rect area;
    Painter painter;
    double size;
    Colour light;
    Colour dark;
};

/// A toothed wheel of radius `radius` about the origin, lit from the top left, with an ink line and a hub.
void paintGear(cairo_t* canvas, double radius, Colour light, Colour dark) {
    // Small wheels keep at least 8 teeth: radius 20 would give 6 and gets 8, while radius 35 gives
    // 11, drawn with 44 points.
    const int teeth = std::max(8, static_cast<int>(radius / 3));
    const double inner = radius * 0.8;
    cairo_new_path(canvas);
    for (int i = 0; i < teeth * 4; ++i) {
        const double angle = 2 * std::numbers::pi * i / (teeth * 4);
        // Of each tooth's four points the middle two lie on the rim and the outer two in the gap.
        // The 1.5 held back leaves room for half of the 2.5 wide ink line.
        const double r = (i % 4 == 1 || i % 4 == 2) ? radius - 1.5 : inner;
        cairo_line_to(canvas, r * std::cos(angle), r * std::sin(angle));
    }
    cairo_close_path(canvas);
    // Without a new sub-path, cairo would join the rim to the hub with a line.
    cairo_new_sub_path(canvas);
    // The hub runs against the direction of the rim, so under cairo's default winding rule the two
    // cancel and the fill leaves a hole there.
    cairo_arc_negative(canvas, 0, 0, radius * 0.25, 0, -2 * std::numbers::pi);
    cairo_pattern_t* shade = cairo_pattern_create_radial(-radius * 0.3, -radius * 0.3, radius * 0.1, 0, 0, radius);
    setColour(shade, 0, light);
    setColour(shade, 1, dark);
    cairo_set_source(canvas, shade);
    // Keeps the path, so that the same outline can be inked below. That stroke then clears it, and
    // the spokes start from an empty path.
    cairo_fill_preserve(canvas);
    cairo_pattern_destroy(shade);
    cairo_set_source_rgb(canvas, ink[0], ink[1], ink[2]);
    cairo_set_line_width(canvas, 2.5);
    cairo_set_line_join(canvas, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(canvas);
    for (int spoke = 0; spoke < 4; ++spoke) {
        const double angle = spoke * std::numbers::pi / 2 + 0.4;
        cairo_move_to(canvas, radius * 0.3 * std::cos(angle), radius * 0.3 * std::sin(angle));
        cairo_line_to(canvas, inner * 0.85 * std::cos(angle), inner * 0.85 * std::sin(angle));
    }
    cairo_stroke(canvas);
}

/// A soft cloud of steam: overlapping discs whose edges fade out.
void paintPuff(cairo_t* canvas, double radius, Colour light, Colour) {
    // Centre and radius of each disc as fractions of the puff's radius. The farthest reach is 0.38
    // + 0.48 = 0.86, so a puff of radius 120 extends about 103 and fits its bounds of 130.
    const double discs[][3] = {{0, 0.1, 0.62}, {-0.35, 0.2, 0.45}, {0.38, 0.18, 0.48}, {0.05, -0.3, 0.5}};
    for (const auto& disc : discs) {
        const double x = disc[0] * radius, y = disc[1] * radius, r = disc[2] * radius;
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
        setColour(glow, 0, light, 0.85);
        setColour(glow, 0.7, light, 0.5);
        setColour(glow, 1, light, 0);
        cairo_set_source(canvas, glow);
        cairo_arc(canvas, x, y, r, 0, 2 * std::numbers::pi);
        // Each disc is filled by itself, so the steam grows denser where they overlap.
        cairo_fill(canvas);
        cairo_pattern_destroy(glow);
    }
}

/// The town at night behind the power room: a sky, rooftops and lit windows, reaching past the stage's edges.
void paintBackdrop(cairo_t* canvas, double, Colour light, Colour dark) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, -100, 0, 1060);
    setColour(sky, 0, dark);
    setColour(sky, 1, light);
    cairo_set_source(canvas, sky);
    cairo_rectangle(canvas, -100, -100, 840, 1160);
    cairo_fill(canvas);
    cairo_pattern_destroy(sky);
    for (int house = 0; house < 14; ++house) {
        // Houses stand 60 apart and are 56 wide, which leaves a gap of 4. The sine varies the
        // roofs between 490 and 630 and gives the same skyline at every paint.
        const double x = -90 + house * 60, top = 560 + 70 * std::sin(house * 1.7), width = 56;
        cairo_move_to(canvas, x, 1060);
        cairo_line_to(canvas, x, top);
        cairo_line_to(canvas, x + width / 2, top - 40);
        cairo_line_to(canvas, x + width, top);
        cairo_line_to(canvas, x + width, 1060);
        cairo_close_path(canvas);
        cairo_set_source_rgb(canvas, 0.16, 0.2, 0.3);
        cairo_fill_preserve(canvas);
        cairo_set_source_rgb(canvas, ink[0], ink[1], ink[2]);
        cairo_set_line_width(canvas, 2.5);
        cairo_stroke(canvas);
        for (int window = 0; window < 4; ++window) {
            // Two columns by two rows, by whole-number division: window 3 lies 32 right of the
            // wall and 60 below the eaves.
            cairo_rectangle(canvas, x + 12 + (window % 2) * 20, top + 20 + (window / 2) * 40, 12, 18);
            cairo_set_source_rgb(canvas, 0.95, 0.72, 0.3);
            cairo_fill(canvas);
        }
    }
}

// One moving picture. Position, spin (in degrees) and fade change by a fixed amount per step, not
// by elapsed time, so every run shows the same sequence of frames.
struct Mover {
    ImagePtr image;
    double x, y, dx, dy;
    double angle = 0, spin = 0;
    double alpha = 1, fade = 0;
};

/// A frame of the kind that design budgets speak of, built of movers.
struct Mix {
    bool fractional = false;
    int turning = 0;
    int puffs = 0;
    bool puffsTurn = false;
};

// The order of pictures is the drawing order: plain gears, then turning ones, then puffs on top.
// The list keeps its length and order after construction, which StageOfPictures relies on to match
// its nodes by index.
class SyntheticScene final : public Scene {
public:
    explicit SyntheticScene(Mix mix) {
        backdrop = std::make_shared<Drawing>(Rect{-100, -100, 840, 1160}, paintBackdrop, 0, 0x6A5A7A, 0x101830);
        const Colour metals[][2] = {{0xE8C15A, 0x8A5A14}, {0xE39A5C, 0x7A3410}, {0x8FCBB0, 0x2E6B5A},
                                    {0xB8B8C0, 0x4A4A58}, {0xF0D890, 0x9A7020}, {0xD07850, 0x602010}};
        std::vector<ImagePtr> gears;
        for (int kind = 0; kind < 6; ++kind) {
            const double radius = 20 + kind * 3;
            // Six images serve all hundred plain gears, whereas each turning gear below has an
            // image of its own.
            gears.push_back(std::make_shared<Drawing>(Rect{-radius - 2, -radius - 2, 2 * radius + 4, 2 * radius + 4},
                                                      paintGear, radius, metals[kind][0], metals[kind][1]));
        }
        for (int i = 0; i < 100; ++i) {
            // Whole speeds of 1 to 3 from whole starting points, with no vertical movement, keep
            // every position on a whole pixel. The fractional speeds run from 0.37 to 0.81.
            const double speed = mix.fractional ? 0.37 + (i % 5) * 0.11 : 1 + i % 3;
            pictures.push_back({gears[i % 6], 40.0 + (i % 10) * 60, 60.0 + (i / 10) * 85, (i % 2 ? 1 : -1) * speed,
                                mix.fractional ? 0.23 * ((i % 3) - 1) : 0});
        }
        for (int i = 0; i < mix.turning; ++i) {
            const double radius = 14 + (i % 3) * 2;
            const auto gear = std::make_shared<Drawing>(Rect{-radius - 2, -radius - 2, 2 * radius + 4, 2 * radius + 4},
                                                        paintGear, radius, metals[i % 6][0], metals[i % 6][1]);
            Mover mover{gear, 30.0 + (i % 8) * 80, 120.0 + (i / 8) * 160, 0, 0};
            mover.spin = (i % 2 ? 6 : -6);
            pictures.push_back(mover);
        }
        const auto puff = std::make_shared<Drawing>(Rect{-130, -130, 260, 260}, paintPuff, 120, 0xF4F0E8, 0);
        for (int i = 0; i < mix.puffs; ++i) {
            Mover mover{puff, 40.0 + (i % 6) * 110, 960.0 - (i / 6) * 300, 0.2 * ((i % 3) - 1), -1.3};
            // Spreads the puffs over the fade: the first of six starts at 1 and the last at 1/6.
            // At 1/60 a step, a full fade takes about 60 steps.
            mover.alpha = 1 - (i % 6) / 6.0;
            mover.fade = 1 / 60.0;
            mover.spin = mix.puffsTurn ? 2 : 0;
            pictures.push_back(mover);
        }
    }

    void step() override {
        for (Mover& m : pictures) {
            m.x += m.dx;
            m.y += m.dy;
            if (m.x < -20 || m.x > 660) m.dx = -m.dx;
            // Puffs rise by 1.3 a step and come back below the picture: from -149 to -150.3, then
            // to 1109.7. Plain gears turn round at -60 and never get here.
            if (m.y < -150) m.y += 1260;
            // Only pictures that do not fade bounce. A puff that has just wrapped lies beyond 1000
            // and must keep rising.
            if (m.y > 1000 || m.y < -60) m.dy = m.fade > 0 ? m.dy : -m.dy;
            m.angle += m.spin;
            if (m.fade > 0) {
                m.alpha -= m.fade;
                // Adding 1 instead of setting 1 keeps the remainder, so the rhythm of the fade
                // does not drift.
                if (m.alpha <= 0) m.alpha += 1;
            }
        }
    }

    void draw(DrawList& list) override {
        list.push_back({backdrop, DrawState{}});
        for (const Mover& m : pictures) {
            DrawState state;
            const double turn = m.angle * std::numbers::pi / 180;
            // Turns about the picture's own origin, which is the centre of a gear, and then moves
            // it into place. Pictures without spin keep an angle of 0, so a translation says the
            // same.
            state.matrix = m.spin != 0
                               ? Matrix{std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), m.x, m.y}
                               : Matrix::translation(m.x, m.y);
            state.alpha = m.alpha;
            list.push_back({m.image, state});
        }
    }

    ImagePtr backdrop;
    std::vector<Mover> pictures;
};

/// A library without symbols and a clock that stands still: all that a stage of plain pictures needs.
struct NoArt final : Library {
    // A picture asked for by name stops the bench with an error instead of leaving a gap in the
    // frame.
    std::shared_ptr<const Symbol> symbol(std::string_view name) override {
        throw ArtError("the bench has no symbol " + std::string(name));
    }
};
struct StillClock final : Clock {
    Milliseconds wallTime() const override { return 0; }
    Milliseconds uptime() const override { return 0; }
    TimeOfDay localTime() const override { return {}; }
};

/// The same frame built of the runtime's own nodes, moved by a per-frame listener as game code moves them, so that
/// the step and the draw list are the runtime's.
class StageOfPictures final : public StageScene {
public:
    // The base is built before the member stage, so it may only bind its reference here, not use
    // it.
    explicit StageOfPictures(Mix mix) : StageScene(stage), motion(mix) {
        stage.content().add<Picture>(motion.backdrop);
        for (const Mover& mover : motion.pictures) nodes.push_back(&stage.content().add<Picture>(mover.image));
        // The listener captures this, so the scene must stay where it was made; onStage builds it
        // on the heap. Step and draw are inherited, and motion only supplies the positions.
        moving = stage.onFrame.connect([this] {
            motion.step();
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                const Mover& mover = motion.pictures[i];
                nodes[i]->setPosition({mover.x, mover.y});
                // The mover's angle grows without end; the remainder brings it within -180 to 180,
                // so 186 becomes -6.
                if (mover.spin != 0) nodes[i]->setRotation(std::remainder(mover.angle, 360));
                nodes[i]->setAlpha(mover.alpha);
            }
        });
    }

private:
    NoArt art;
    StillClock clock;
    // Declared after the art and the clock it is given, so it is built after them and destroyed
    // before them.
    Stage stage{art, clock};
    SyntheticScene motion;
    std::vector<Picture*> nodes;
    Connection moving;
};

SceneMaker synthetic(Mix mix) {
    // The mix is captured by value, so each call makes a fresh scene that starts from the same
    // first frame.
    return [mix] { return std::make_unique<SyntheticScene>(mix); };
}

SceneMaker onStage(Mix mix) {
    return [mix] { return std::make_unique<StageOfPictures>(mix); };
}

// Each scene down to the fading puffs adds one thing to the scene before, so the difference
// between neighbours is what that thing costs.
const Registration whole("backdrop and 100 pictures on whole pixels", synthetic({}), false);
const Registration fractional("the same on fractional positions", synthetic({.fractional = true}), false);
const Registration turning("and 40 small turning pictures", synthetic({.fractional = true, .turning = 40}));
const Registration fading("and 18 large fading puffs", synthetic({.fractional = true, .turning = 40, .puffs = 18}));
const Registration turningPuffs("and 18 large turning, fading puffs",
                                synthetic({.fractional = true, .turning = 40, .puffs = 18, .puffsTurn = true}), false);
// The same mix as the fading puffs, so the difference between the two is the work of the runtime's
// nodes.
const Registration stagePuffs("the puffs scene as runtime nodes",
                              onStage({.fractional = true, .turning = 40, .puffs = 18}));

} // namespace

} // namespace vellmoor::bench
