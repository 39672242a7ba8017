/*
 * Turns a list of frames into numbers, plays each symbol on a stage of its own, and paints the
 * wanted frames into a labelled grid that comes back as PNG bytes. Playing is finished before
 * painting starts, because the size of the sheet depends on the area of each row. Between the two
 * steps a frame is held as a draw list with its bounds, not as pixels, so it can be drawn later at
 * the row's shared area and scale. Unusable frames, scale or screen text end the work with
 * std::invalid_argument.
 */
#include "ContactSheet.h"

#include "platform/art/ArtLibrary.h"
#include "platform/graphics/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Clock.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vellmoor {

namespace {

// Time stands at zero, so a symbol's picture depends on how many frames were played and not on
// when the tool runs.
class StillClock final : public Clock {
public:
    [[nodiscard]] Milliseconds wallTime() const override { return 0; }
    [[nodiscard]] Milliseconds uptime() const override { return 0; }
    [[nodiscard]] TimeOfDay localTime() const override { return {}; }
};

// The whole text must be one decimal integer of at least 1: an empty word, "0", "-2", "3a" and a
// value too large for int all throw.
int number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        throw std::invalid_argument("bad frame '" + std::string(text) + "'");
    return value;
}

// The walk goes on below a node that matched, so a nested child of the same name is hidden too.
void hideNamed(Node& node, const std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), node.name()) != names.end()) node.hide();
    if (auto* container = dynamic_cast<Container*>(&node))
        for (const auto& child : container->children()) hideNamed(*child, names);
}

struct Cell {
    int frame = 1;
    DrawList list;
    Rect bounds;
};

/// A symbol at each chosen frame. Its own frame is set for each, while what it holds plays on as it would.
std::vector<Cell> framesOf(ArtLibrary& art, const std::string& name, const std::vector<int>& frames,
                           const std::vector<std::string>& hidden) {
    // Clock and stage are made anew for each symbol, so nothing placed for one row is on the stage
    // of the next.
    StillClock clock;
    Stage stage(art, clock);
    auto clip = std::make_shared<Clip>(art.symbol(name));
    stage.content().addChild(clip);
    stage.settle();
    std::vector<Cell> cells;
    // Needs at least one frame, since the iterator is dereferenced unchecked; sheetFrames throws
    // rather than return an empty list.
    const int last = *std::max_element(frames.begin(), frames.end());
    // Frames that were not asked for are played too, because the clips inside move on by one step
    // per advance. For frames 2 and 5 the loop plays 1 to 5 and keeps two cells.
    for (int frame = 1; frame <= last; ++frame) {
        if (frame > 1) {
            clip->stop();
            stage.advance();
            clip->stopAt(frame);
            stage.settle();
        }
        clip->stop();
        // The loop counts upwards and asks whether each frame is wanted, so "9 1 5 5" gives the
        // cells 1, 5 and 9: in ascending order, without the duplicate.
        if (std::find(frames.begin(), frames.end(), frame) == frames.end()) continue;
        // Done again at each kept frame, after it has settled and before its draw list is taken,
        // so that children which the timeline has just placed are covered as well.
        hideNamed(*clip, hidden);
        cells.push_back({frame, stage.drawList(), clip->stageBounds()});
    }
    return cells;
}

/// Pango, so that symbol names in any script find a font.
void label(cairo_t* canvas, double x, double y, double width, const std::string& text) {
    PangoLayout* layout = pango_cairo_create_layout(canvas);
    PangoFontDescription* font = pango_font_description_from_string("Sans 9");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    // Pango measures in 1/PANGO_SCALE of a unit, so the cell's width is scaled up before it can
    // limit the text.
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_START); // the frame number at the end stays
    cairo_set_source_rgb(canvas, 0.93, 0.9, 0.84);
    cairo_move_to(canvas, x, y);
    pango_cairo_show_layout(canvas, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

} // namespace

// Words keep their written order and duplicates stay: "2-8/3 1" gives 2, 5, 8, 1. A step that
// misses the end of its range stops short of it, so "1-6/4" gives 1 and 5.
std::vector<int> sheetFrames(const std::string& text) {
    std::vector<int> frames;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = std::min(text.find_first_of(" ,", at), text.size());
        const std::string_view word(text.data() + at, end - at);
        // Moved on before the check for an empty word, which would otherwise repeat forever. Empty
        // words are normal: "1, 5" has one between the comma and the space.
        at = end + 1;
        if (word.empty()) continue;
        const auto slash = word.find('/');
        const auto range = word.substr(0, slash);
        const int every = slash == std::string_view::npos ? 1 : number(word.substr(slash + 1));
        const auto dash = range.find('-');
        const int first = number(range.substr(0, dash));
        const int last = dash == std::string_view::npos ? first : number(range.substr(dash + 1));
        if (last < first) throw std::invalid_argument("frames '" + std::string(word) + "' run backwards");
        for (int frame = first; frame <= last; frame += every) frames.push_back(frame);
    }
    if (frames.empty()) throw std::invalid_argument("no frames");
    return frames;
}

std::string contactSheet(ArtLibrary& art, const SheetOptions& options) {
    const auto frames = sheetFrames(options.frames);
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(options.scale > 0)) throw std::invalid_argument("the scale must be above 0");

    // With --stage every cell shows the stage, or what a screen of the given shape shows of it.
    std::optional<Rect> stageArea;
    if (options.onStage || !options.screen.empty()) {
        Rect area{0, 0, Stage::stageWidth, Stage::stageHeight};
        if (!options.screen.empty()) {
            const auto x = options.screen.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--screen wants WxH");
            const double width = number(std::string_view(options.screen).substr(0, x));
            const double height = number(std::string_view(options.screen).substr(x + 1));
            // The smaller ratio keeps the whole stage visible, and the screen's spare length shows
            // what lies beyond its edges, equally on both sides. On a 640 x 960 stage, 1080x1920
            // gives a fit of 1.6875 and an area of 640 by about 1137.8, starting at y = -88.9.
            const double fit = std::min(width / Stage::stageWidth, height / Stage::stageHeight);
            area.width = width / fit;
            area.height = height / fit;
            area.x = (Stage::stageWidth - area.width) / 2;
            area.y = (Stage::stageHeight - area.height) / 2;
        }
        stageArea = area;
    }

    struct Row {
        std::string name;
        std::vector<Cell> cells;
        Rect area;
    };
    std::vector<Row> rows;
    for (const auto& name : options.symbols) {
        Row row{name, framesOf(art, name, frames, options.hidden), {}};
        // The cells of a row share one area, so a symbol that moves between frames is seen to move
        // from cell to cell.
        for (const auto& cell : row.cells) row.area = row.area.united(cell.bounds);
        if (stageArea) row.area = *stageArea;
        // A symbol without extent still gets a visible cell. The extra unit in the rounding below
        // makes up for the origin moving down: 0.6 to 2.6 becomes 0 to 3, where a width of 2 would
        // cut the end off.
        if (row.area.empty()) row.area = Rect{0, 0, 10, 10};
        // Whole units, so that the cells of a row line up pixel for pixel.
        row.area = Rect{std::floor(row.area.x), std::floor(row.area.y), std::ceil(row.area.width) + 1,
                        std::ceil(row.area.height) + 1};
        rows.push_back(std::move(row));
    }

    constexpr int gap = 10;
    constexpr int labelHeight = 18;
    int width = gap;
    int height = gap;
    for (const auto& row : rows) {
        // Rounded up exactly as in the painting loop below; the two must agree or cells run off
        // the sheet. Three cells 50 wide need 10 + 3 * 60 = 190 pixels.
        const int cellWidth = static_cast<int>(std::ceil(row.area.width * options.scale));
        width = std::max(width, gap + static_cast<int>(row.cells.size()) * (cellWidth + gap));
        height += labelHeight + static_cast<int>(std::ceil(row.area.height * options.scale)) + gap;
    }

    Bitmap sheet(width, height);
    const auto canvas = canvasOn(sheet);
    cairo_set_source_rgb(canvas.get(), 0.36, 0.33, 0.31);
    cairo_paint(canvas.get());
    Renderer renderer;
    int y = gap;
    for (const auto& row : rows) {
        const int cellWidth = static_cast<int>(std::ceil(row.area.width * options.scale));
        const int cellHeight = static_cast<int>(std::ceil(row.area.height * options.scale));
        int x = gap;
        for (const auto& cell : row.cells) {
            label(canvas.get(), x, y + 1, cellWidth, row.name + "  " + std::to_string(cell.frame));
            const auto picture = renderer.picture(cell.list, row.area, options.scale);
            // A lighter field goes under the picture, so the extent of the cell can be seen where
            // the symbol leaves it uncovered.
            cairo_set_source_rgb(canvas.get(), 0.45, 0.42, 0.39);
            cairo_rectangle(canvas.get(), x, y + labelHeight, cellWidth, cellHeight);
            cairo_fill(canvas.get());
            cairo_set_source_surface(canvas.get(), picture.surface(), x, y + labelHeight);
            cairo_paint(canvas.get());
            x += cellWidth + gap;
        }
        y += labelHeight + cellHeight + gap;
    }
    return sheet.png();
}

} // namespace vellmoor
