#include "platform/web/PageView.h"

#include "platform/graphics/PaintedImage.h"
#include "platform/web/PageTamer.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"

#include <litehtml.h>
#include <pango/pangocairo.h>
#include <url.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace vellmoor {

namespace {

std::string lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Block boxes, headings, lists, tables and hidden elements: what a page needs laid out that a browser would give it.
constexpr const char* baseStyle = R"css(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, li, dl, dt, dd, header, footer, section, article, nav, main,
aside, form, blockquote, pre, hr, table, center, address, figure, figcaption { display: block; }
head, script, style, title, meta, link, noscript, template, iframe, object, embed { display: none; }
body { margin: 8px; }
p, ul, ol, dl, blockquote, pre, figure { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
small { font-size: .83em; }
big { font-size: 1.17em; }
center { text-align: center; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
a { color: #0645ad; text-decoration: underline; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
hr { border: 1px inset #888; margin: .5em 0; }
pre { white-space: pre; font-family: monospace; }
br { display: block; }
img { display: inline-block; }
span, a, b, strong, i, em, font, small, big, u, label { display: inline; }
)css";

struct Font {
    PangoFontDescription* description = nullptr;
    bool underline = false;
    int ascent = 0;
    int descent = 0;
};

void setColour(cairo_t* canvas, const litehtml::web_color& colour) {
    cairo_set_source_rgba(canvas, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0);
}

using Surface = std::shared_ptr<cairo_surface_t>;

/// The width and height that a PNG's header declares, read before anything is decoded; nothing for anything else.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSide(const std::string& bytes) {
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || std::string_view(bytes).substr(0, 8) != signature || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto word = [&bytes](std::size_t at) {
        std::uint32_t made = 0;
        for (std::size_t i = 0; i < 4; ++i) made = (made << 8U) | static_cast<unsigned char>(bytes[at + i]);
        return made;
    };
    return std::pair{word(16), word(20)};
}

/// Reads a PNG file from memory; nothing for anything else, a picture with a side past `maxSide`, or one whose
/// pixels would not fit in what is left of `budget` (bytes), which it takes from.
Surface decodePicture(const std::string& bytes, int maxSide, std::size_t& budget) {
    const auto side = pngSide(bytes);
    if (!side || side->first < 1 || side->second < 1 || side->first > static_cast<std::uint32_t>(maxSide) ||
        side->second > static_cast<std::uint32_t>(maxSide))
        return nullptr;
    const std::size_t pixels = std::size_t{side->first} * side->second * 4;
    if (pixels > budget) return nullptr;
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{bytes};
    auto* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto& from = *static_cast<Reader*>(closure);
            if (from.bytes.size() - from.at < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, from.bytes.data() + from.at, length);
            from.at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    Surface held(surface, cairo_surface_destroy);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (std::cmp_not_equal(cairo_image_surface_get_width(surface), side->first) ||
        std::cmp_not_equal(cairo_image_surface_get_height(surface), side->second))
        return nullptr;
    budget -= pixels;
    return held;
}

/// Lays out and paints one page. It never fetches anything itself: it names the pictures that it wants, and the view
/// hands them in.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor): final, and never deleted through its base
class PagePainter final : public litehtml::document_container {
public:
    PagePainter(std::string address, int width, int height)
        : address(std::move(address)), width(width), height(height) {
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    }
    ~PagePainter() { g_object_unref(context); }
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* metrics) override {
        auto* font = new Font;
        font->description = pango_font_description_from_string(faceName ? faceName : "sans-serif");
        pango_font_description_set_absolute_size(font->description, size * PANGO_SCALE);
        pango_font_description_set_weight(font->description, static_cast<PangoWeight>(weight));
        pango_font_description_set_style(font->description,
                                         italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        font->underline = (decoration & litehtml::font_decoration_underline) != 0;
        auto* fontMetrics = pango_context_get_metrics(context, font->description, nullptr);
        font->ascent = pango_font_metrics_get_ascent(fontMetrics) / PANGO_SCALE;
        font->descent = pango_font_metrics_get_descent(fontMetrics) / PANGO_SCALE;
        pango_font_metrics_unref(fontMetrics);
        if (metrics) {
            metrics->ascent = font->ascent;
            metrics->descent = font->descent;
            metrics->height = font->ascent + font->descent;
            metrics->x_height = size / 2;
            metrics->draw_spaces = font->underline;
        }
        return reinterpret_cast<litehtml::uint_ptr>(font);
    }
    void delete_font(litehtml::uint_ptr handle) override {
        auto* font = reinterpret_cast<Font*>(handle);
        pango_font_description_free(font->description);
        delete font;
    }
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr handle) override {
        auto* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, reinterpret_cast<Font*>(handle)->description);
        pango_layout_set_text(layout, text, -1);
        int measured = 0;
        pango_layout_get_pixel_size(layout, &measured, nullptr);
        g_object_unref(layout);
        return measured;
    }
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr handle,
                   litehtml::web_color colour, const litehtml::position& at) override {
        auto* canvas = reinterpret_cast<cairo_t*>(hdc);
        const auto& font = *reinterpret_cast<Font*>(handle);
        auto* layout = pango_cairo_create_layout(canvas);
        pango_layout_set_font_description(layout, font.description);
        pango_layout_set_text(layout, text, -1);
        const int baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
        setColour(canvas, colour);
        const double top = at.bottom() - font.descent - baseline;
        cairo_move_to(canvas, at.x, top);
        pango_cairo_show_layout(canvas, layout);
        if (font.underline) {
            cairo_set_line_width(canvas, 1);
            cairo_move_to(canvas, at.x, at.bottom() - font.descent + 1.5);
            cairo_rel_line_to(canvas, at.width, 0);
            cairo_stroke(canvas);
        }
        g_object_unref(layout);
    }
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        auto* canvas = reinterpret_cast<cairo_t*>(hdc);
        setColour(canvas, marker.color);
        const auto& box = marker.pos;
        cairo_arc(canvas, box.x + box.width / 2.0, box.y + box.height / 2.0, std::max(1, box.width / 3), 0, 2 * G_PI);
        cairo_fill(canvas);
    }
    void load_image(const litehtml::tchar_t* source, const litehtml::tchar_t* base, bool /*redraw*/) override {
        const auto address = resolve(source, base);
        if (isWebAddress(address) && !pictures.contains(address)) {
            pictures[address] = nullptr;
            wanted.push_back(address);
        }
    }
    void get_image_size(const litehtml::tchar_t* source, const litehtml::tchar_t* base, litehtml::size& size) override {
        size = {};
        if (auto* picture = find(source, base)) {
            size.width = cairo_image_surface_get_width(picture);
            size.height = cairo_image_surface_get_height(picture);
        }
    }
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& paint) override {
        auto* canvas = reinterpret_cast<cairo_t*>(hdc);
        const auto& box = paint.clip_box;
        if (paint.color.alpha > 0) {
            setColour(canvas, paint.color);
            cairo_rectangle(canvas, box.x, box.y, box.width, box.height);
            cairo_fill(canvas);
        }
        if (paint.image.empty()) return;
        auto* picture = find(paint.image.c_str(), paint.baseurl.c_str());
        if (!picture || paint.image_size.width < 1 || paint.image_size.height < 1) return;
        cairo_save(canvas);
        cairo_rectangle(canvas, box.x, box.y, box.width, box.height);
        cairo_clip(canvas);
        cairo_translate(canvas, paint.position_x, paint.position_y);
        cairo_scale(canvas, static_cast<double>(paint.image_size.width) / cairo_image_surface_get_width(picture),
                    static_cast<double>(paint.image_size.height) / cairo_image_surface_get_height(picture));
        cairo_set_source_surface(canvas, picture, 0, 0);
        cairo_paint(canvas);
        cairo_restore(canvas);
    }
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& at,
                      bool /*root*/) override {
        auto* canvas = reinterpret_cast<cairo_t*>(hdc);
        auto side = [canvas](const litehtml::border& border, double x0, double y0, double x1, double y1) {
            if (border.width <= 0 || border.style == litehtml::border_style_none ||
                border.style == litehtml::border_style_hidden)
                return;
            setColour(canvas, border.color);
            cairo_set_line_width(canvas, border.width);
            cairo_move_to(canvas, x0, y0);
            cairo_line_to(canvas, x1, y1);
            cairo_stroke(canvas);
        };
        const double left = at.left(), right = at.right(), top = at.top(), bottom = at.bottom();
        side(borders.top, left, top + borders.top.width / 2.0, right, top + borders.top.width / 2.0);
        side(borders.bottom, left, bottom - borders.bottom.width / 2.0, right, bottom - borders.bottom.width / 2.0);
        side(borders.left, left + borders.left.width / 2.0, top, left + borders.left.width / 2.0, bottom);
        side(borders.right, right - borders.right.width / 2.0, top, right - borders.right.width / 2.0, bottom);
    }
    void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
    void set_base_url(const litehtml::tchar_t* base) override {
        if (base && *base) baseAddress = resolve(base, nullptr);
    }
    // Style sheets of other addresses are not read: a page brings its own in <style>.
    void link(const std::shared_ptr<litehtml::document>& /*doc*/, const litehtml::element::ptr& /*el*/) override {}
    // Links are found in the page as drawn, so that a tap asks nothing of the document.
    void on_anchor_click(const litehtml::tchar_t* /*target*/, const litehtml::element::ptr& /*el*/) override {}
    void set_cursor(const litehtml::tchar_t* /*cursor*/) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform how) override {
        if (how == litehtml::text_transform_uppercase)
            std::ranges::transform(text, text.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (how == litehtml::text_transform_lowercase) text = lower(text);
    }
    void import_css(litehtml::tstring& /*text*/, const litehtml::tstring& /*url*/,
                    litehtml::tstring& /*baseurl*/) override {}
    void set_clip(const litehtml::position& /*at*/, const litehtml::border_radiuses& /*radii*/, bool /*x*/,
                  bool /*y*/) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override { client = {0, 0, width, height}; }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* /*tag*/,
                                                      const litehtml::string_map& /*attributes*/,
                                                      const std::shared_ptr<litehtml::document>& /*doc*/) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = width;
        media.height = media.device_height = height;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "ko";
        culture = "KR";
    }

    /// An address of the page made absolute against the page's base.
    [[nodiscard]] std::string resolve(const char* reference, const char* base) const {
        const litehtml::url from(base && *base ? resolve(base, nullptr) : baseAddress);
        return litehtml::resolve(from, litehtml::url(reference ? reference : "")).string();
    }

    const std::string address;
    std::string baseAddress = address;
    std::string title;
    std::vector<std::string> wanted;
    std::map<std::string, Surface> pictures;
    int width;
    int height;

private:
    cairo_surface_t* find(const char* source, const char* base) const {
        const auto found = pictures.find(resolve(source, base));
        return found == pictures.end() ? nullptr : found->second.get();
    }

    PangoContext* context;
};

/// A link of a page as drawn: a box in page coordinates and the address that it leads to.
struct LinkBox {
    Rect box;
    std::string address;
};

/// A page as the worker leaves it: a picture of its top, at the scale of the screen, with its links and title. The
/// document that made it stays on the worker and ends there.
struct DrawnPage {
    Surface bitmap;
    double scale = 1;
    /// Stage units of the picture; a taller page is cut there.
    int width = 1;
    int height = 0;
    std::vector<LinkBox> links;
    std::string title;
    /// The pictures that the page asks for, when they were not handed in.
    std::vector<std::string> wanted;
    std::string error;
};

using Pictures = std::map<std::string, Surface>;

/// Shows a view's page: a part of its picture, scrolled. It only copies pixels.
class PageImage final : public PaintedImage {
public:
    PageImage(std::shared_ptr<const DrawnPage> page, double width, double height, int scrolled,
              std::shared_ptr<std::atomic<double>> seenScale)
        : page(std::move(page)), area{0, 0, width, height}, scrolled(scrolled), seenScale(std::move(seenScale)) {}

    [[nodiscard]] Rect bounds() const override { return area; }
    [[nodiscard]] bool paintsOnAnyThread() const override { return true; }
    void paint(cairo_t* canvas) const override {
        cairo_matrix_t matrix;
        cairo_get_matrix(canvas, &matrix);
        seenScale->store(std::hypot(matrix.xx, matrix.yx));
        cairo_save(canvas);
        cairo_rectangle(canvas, 0, 0, area.width, area.height);
        cairo_clip(canvas);
        cairo_set_source_rgb(canvas, 1, 1, 1);
        cairo_paint(canvas);
        if (page->bitmap) {
            cairo_scale(canvas, 1 / page->scale, 1 / page->scale);
            cairo_set_source_surface(canvas, page->bitmap.get(), 0, -scrolled * page->scale);
            cairo_paint(canvas);
        }
        cairo_restore(canvas);
    }

private:
    std::shared_ptr<const DrawnPage> page;
    Rect area;
    int scrolled;
    std::shared_ptr<std::atomic<double>> seenScale;
};

litehtml::context& sharedContext() {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(baseStyle);
        return made;
    }();
    return context;
}

/// The children of an element, as litehtml keeps them, to cut many in one pass.
struct ChildrenOf : litehtml::element {
    static litehtml::elements_vector& of(litehtml::element& element) { return element.*(&ChildrenOf::m_children); }
};

/// A table inside tables is laid out some three times over for each table around it. Elements are taken in the
/// order of the page while their weight (3 to the power of the tables around them) fits the budget; an element that
/// does not fit, or a table too deep among tables (which a style sheet can make of any element), is cut with all it
/// holds. The page is drawn once for each z-index of its positioned elements: one that brings a z-index past
/// `maxLayers` is cut too. False when cancelled midway.
bool boundLayout(const litehtml::element::ptr& root, const PageViews::Limits& limits,
                 const std::atomic<bool>& cancelled) {
    struct Step {
        litehtml::element::ptr element;
        int tables;
    };
    std::vector<Step> steps{{root, 0}};
    std::set<int> layers;
    double spent = 0;
    for (std::size_t walked = 0; !steps.empty(); ++walked) {
        if (walked % 256 == 0 && cancelled) return false;
        const auto [element, tables] = steps.back();
        steps.pop_back();
        auto& children = ChildrenOf::of(*element);
        litehtml::elements_vector kept;
        kept.reserve(children.size());
        std::vector<Step> inner;
        for (auto& child : children) {
            const auto display = child->get_display();
            const int around =
                tables + (display == litehtml::display_table || display == litehtml::display_inline_table ? 1 : 0);
            const double weight = std::pow(3.0, std::min(around, 30));
            const bool layered = child->is_positioned() && child->get_zindex() != 0;
            const bool newLayer = layered && !layers.contains(child->get_zindex());
            if (around > limits.bounds.maxTables || spent + weight > limits.layoutBudget ||
                (newLayer && std::cmp_greater_equal(layers.size(), limits.maxLayers)))
                continue;
            spent += weight;
            if (newLayer) layers.insert(child->get_zindex());
            kept.push_back(child);
            inner.push_back({child, around});
        }
        children = std::move(kept);
        // In the order of the page: the first child is taken next.
        steps.insert(steps.end(), inner.rbegin(), inner.rend());
    }
    return true;
}

/// The links of a laid-out page: the box of each link that is a block, and of each word or picture inside a link.
std::vector<LinkBox> linksOf(const litehtml::element::ptr& root, PagePainter& painter, int shownHeight) {
    std::vector<LinkBox> links;
    struct Step {
        litehtml::element::ptr element;
        const std::string* address;
    };
    std::vector<Step> steps{{root, nullptr}};
    std::deque<std::string> held; // the addresses, which the steps point at
    auto add = [&](const litehtml::element& element, const std::string& address) {
        const auto box = element.get_placement();
        if (box.width <= 0 || box.height <= 0 || box.y >= shownHeight) return;
        links.push_back({{static_cast<double>(box.x), static_cast<double>(box.y), static_cast<double>(box.width),
                          static_cast<double>(box.height)},
                         address});
    };
    while (!steps.empty()) {
        auto [element, address] = steps.back();
        steps.pop_back();
        const auto* tag = element->get_tagName();
        const auto* href = tag && std::strcmp(tag, "a") == 0 ? element->get_attr("href") : nullptr;
        if (href) {
            held.push_back(painter.resolve(href, nullptr));
            address = &held.back();
            if (element->get_display() != litehtml::display_inline) add(*element, *address);
        }
        if (address && element->get_children_count() == 0) add(*element, *address);
        for (std::size_t i = element->get_children_count(); i-- > 0;)
            steps.push_back({element->get_child(static_cast<int>(i)), address});
    }
    return links;
}

/// Reads, lays out and draws a tamed page, all on the worker. Without `pictures`, a page that asks for pictures is
/// only read, for the names of what it wants.
DrawnPage drawPage(const std::string& tamed, const std::string& address, int width, int height, double scale,
                   const Pictures* pictures, const PageViews::Limits& limits, const std::atomic<bool>& cancelled) {
    DrawnPage drawn;
    drawn.scale = scale;
    drawn.width = width;
    PagePainter painter(address, width, height);
    if (pictures) painter.pictures = *pictures;
    // Made after the painter and so gone before it: the document hands its fonts back as it goes.
    const auto document = litehtml::document::createFromUTF8(tamed.c_str(), &painter, &sharedContext());
    drawn.title = painter.title;
    const auto root = document->root();
    if (cancelled || !root || !boundLayout(root, limits, cancelled)) return drawn;
    if (!pictures && !painter.wanted.empty()) {
        drawn.wanted = std::move(painter.wanted);
        if (std::cmp_greater(drawn.wanted.size(), limits.maxPictures)) drawn.wanted.resize(limits.maxPictures);
        return drawn;
    }
    document->render(width);
    if (cancelled) return drawn;
    // The picture holds the top of the page: a few screens, within its bytes.
    const int pixelsWide = std::max(1, static_cast<int>(std::ceil(width * scale)));
    const auto rowsInBytes = static_cast<double>(limits.maxPictureOfPage / (4 * static_cast<std::size_t>(pixelsWide)));
    const int tallest =
        static_cast<int>(std::min(rowsInBytes / scale, static_cast<double>(limits.screensOfPage) * height));
    drawn.height = std::clamp(document->height(), 0, tallest);
    const int pixelsHigh = std::max(1, static_cast<int>(std::ceil(drawn.height * scale)));
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh);
    drawn.bitmap = Surface(surface, cairo_surface_destroy);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        drawn.bitmap = nullptr; // a failed surface would spoil every canvas that it were painted on
        drawn.error = "the page cannot be drawn";
        return drawn;
    }
    auto* canvas = cairo_create(surface);
    cairo_scale(canvas, scale, scale);
    cairo_set_source_rgb(canvas, 1, 1, 1);
    cairo_paint(canvas);
    const litehtml::position clip(0, 0, width, drawn.height);
    document->draw(reinterpret_cast<litehtml::uint_ptr>(canvas), 0, 0, &clip);
    cairo_destroy(canvas);
    cairo_surface_flush(surface);
    drawn.links = linksOf(root, painter, drawn.height);
    return drawn;
}

/// The scroll by a drag begins after this many stage units, so that a tap that shakes a little is still a tap.
constexpr double dragStart = 12;
/// Stage units of one notch of a mouse wheel.
constexpr double wheelStep = 60;

class PageView final : public WebView {
public:
    PageView(Http& http, PageWork& work, const PageViews::Limits& limits) : http(http), work(work), limits(limits) {
        // Only containers are aimed at by a press: the page's picture sits in one.
        holder->addChild(picture);
        taps.push_back(holder->listen(PointerEvent::press, [this](const PointerEvent& event) { pressed(event); }));
        taps.push_back(holder->listen(PointerEvent::move, [this](const PointerEvent& event) { moved(event); }));
        taps.push_back(holder->listen(PointerEvent::release, [this](const PointerEvent& event) { released(event); }));
        taps.push_back(holder->listen(PointerEvent::wheel, [this](const PointerEvent& event) {
            scrollTo(scrolled + static_cast<int>(event.notches * wheelStep));
        }));
    }
    ~PageView() override { detach(); }

    void attach(Stage& stage) override {
        if (holder->parent() != &stage.overlay()) stage.overlay().addChild(holder);
    }
    void detach() override {
        letGo();
        holder->removeFromParent();
    }
    [[nodiscard]] bool attached() const override { return holder->parent() != nullptr; }

    void setViewport(const Rect& area) override {
        const bool resized = area.width != rectangle.width || area.height != rectangle.height;
        rectangle = area;
        holder->setPosition({area.x, area.y});
        if (resized && page) redraw();
    }
    [[nodiscard]] Rect viewport() const override { return rectangle; }

    bool load(const std::string& address) override {
        if (!isWebAddress(address)) return false;
        stop();
        loadingAddress = address;
        currentLocation = address;
        deadline = Stage::current().timers.after(limits.loadTime, [this] { fail("the page took too long"); });
        pageRequest = http.get(address, [this](const HttpResponse& response) { pageArrived(response); });
        return true;
    }
    void stop() override {
        pageRequest.reset();
        pictureRequests.clear();
        reading.reset();
        deadline.disconnect();
    }

    [[nodiscard]] std::string title() const override { return page ? page->title : ""; }
    [[nodiscard]] std::string location() const override { return currentLocation; }

private:
    void pageArrived(const HttpResponse& response) {
        pageRequest.reset();
        if (response.status == 0) return fail("no answer from " + loadingAddress);
        if (!response.ok()) return fail("the server answered " + std::to_string(response.status));
        if (response.body.size() > limits.maxPage) return fail("the page is too large");
        const auto address = isWebAddress(response.address) ? response.address : loadingAddress;
        currentLocation = address;
        // Read on the worker: tamed, checked, laid out and drawn. Nothing of this view is touched there.
        struct Read {
            std::shared_ptr<const std::string> tamed;
            DrawnPage drawn;
        };
        auto read = std::make_shared<Read>();
        reading = work.run(
            [read, body = response.body, address, width = width(), height = height(), scale = scale(),
             limits = limits](const std::atomic<bool>& cancelled) {
                auto tamed = std::make_shared<std::string>(tamePage(body, limits.bounds));
                if (cancelled) return;
                const auto shape = shapeOf(*tamed);
                // The tame form leaves the parser nothing to mend; a page that still grows is refused.
                if (shape.elements > 2 * limits.bounds.maxElements + 8 || shape.depth > limits.bounds.maxDepth + 8) {
                    read->drawn.error = "the page is too complex";
                    return;
                }
                if (cancelled) return;
                read->drawn = drawPage(*tamed, address, width, height, scale, nullptr, limits, cancelled);
                read->tamed = std::move(tamed);
            },
            [this, read] {
                reading.reset();
                if (!read->drawn.error.empty()) return fail(read->drawn.error);
                tamed = read->tamed;
                pictures = std::make_shared<const Pictures>();
                if (read->drawn.wanted.empty()) return finish(std::move(read->drawn));
                fetchPictures(read->drawn.wanted);
            });
    }
    void fetchPictures(const std::vector<std::string>& wanted) {
        pictureBytes.clear();
        picturesLeft = wanted.size();
        for (const auto& address : wanted) {
            pictureRequests.push_back(
                http.get(address, [this, address](const HttpResponse& answer) { pictureArrived(address, answer); }));
        }
    }
    void pictureArrived(const std::string& address, const HttpResponse& answer) {
        if (answer.ok() && answer.body.size() <= limits.maxPicture) pictureBytes[address] = answer.body;
        if (--picturesLeft > 0) return;
        // Decoded, laid out and drawn on the worker, now that the pictures' sizes are known.
        struct Read {
            std::shared_ptr<Pictures> pictures = std::make_shared<Pictures>();
            DrawnPage drawn;
        };
        auto read = std::make_shared<Read>();
        reading = work.run(
            [read, bytes = std::move(pictureBytes), page = tamed, address = currentLocation, width = width(),
             height = height(), scale = scale(), limits = limits](const std::atomic<bool>& cancelled) {
                std::size_t budget = limits.maxPicturesDecoded;
                for (const auto& [from, picture] : bytes) {
                    if (cancelled) return;
                    (*read->pictures)[from] = decodePicture(picture, limits.maxPictureSide, budget);
                }
                read->drawn = drawPage(*page, address, width, height, scale, read->pictures.get(), limits, cancelled);
            },
            [this, read] {
                reading.reset();
                if (!read->drawn.error.empty()) return fail(read->drawn.error);
                pictures = read->pictures;
                finish(std::move(read->drawn));
            });
        pictureBytes.clear();
        pictureRequests.clear(); // the one calling back among them: a request may be dropped by its own answer
    }
    void finish(DrawnPage drawn) {
        deadline.disconnect();
        refusedWidth = -1;
        page = std::make_shared<const DrawnPage>(std::move(drawn));
        scrolled = 0;
        showPage();
        // The screen's scale is learnt from the first showing; a page drawn at another is drawn again.
        if (!watching.connected()) watching = Stage::current().onFrame.connect([this] { followSize(); });
        onComplete.emit();
    }
    void fail(const std::string& why) {
        stop();
        onError.emit(why);
    }
    void followSize() {
        const auto differs = [this](int wide, double at) { return wide != width() || std::abs(at - scale()) > 0.01; };
        if (page && !reading && differs(page->width, page->scale) && differs(refusedWidth, refusedScale)) redraw();
    }
    /// The same page at the view's new size or scale, drawn on the worker; the old one shows until it is done.
    void redraw() {
        if (reading || pageRequest || !pictureRequests.empty() || !tamed) return; // the load under way takes it
        auto drawn = std::make_shared<DrawnPage>();
        reading = work.run(
            [drawn, page = tamed, address = currentLocation, pictures = pictures, width = width(), height = height(),
             scale = scale(), limits = limits](const std::atomic<bool>& cancelled) {
                *drawn = drawPage(*page, address, width, height, scale, pictures.get(), limits, cancelled);
            },
            [this, drawn, width = width(), scale = scale()] {
                reading.reset();
                if (!drawn->bitmap) {
                    // The old picture stays, and this size is not asked for again.
                    refusedWidth = width;
                    refusedScale = scale;
                    return;
                }
                page = std::make_shared<const DrawnPage>(std::move(*drawn));
                scrollTo(scrolled);
                showPage();
            });
    }
    void showPage() { picture->setImage(std::make_shared<PageImage>(page, width(), height(), scrolled, seenScale)); }
    /// Pages taller than the view scroll, as a web view on a phone does.
    void scrollTo(int offset) {
        if (!page) return;
        const int most = std::max(0, page->height - height());
        const int at = std::clamp(offset, 0, most);
        const bool moved = at != scrolled;
        scrolled = at;
        if (moved || picture->image() == nullptr) showPage();
    }
    void pressed(const PointerEvent& event) {
        press = event.stagePosition;
        pressScroll = scrolled;
        holding = true;
        dragging = false;
        // A finger lifted anywhere, or gone from the screen, ends the drag.
        auto& stage = Stage::current();
        releaseAnywhere = stage.listen(PointerEvent::release, [this](const PointerEvent&) { letGo(); });
        pointerGone = stage.onPointerGone.connect([this] { letGo(); });
    }
    void moved(const PointerEvent& event) {
        if (!holding) return;
        const double dy = press.y - event.stagePosition.y;
        if (!dragging && std::abs(dy) < dragStart) return;
        dragging = true;
        scrollTo(pressScroll + static_cast<int>(dy));
    }
    void released(const PointerEvent& event) {
        const bool tap = holding && !dragging;
        letGo();
        if (tap) tapped(event);
    }
    void letGo() {
        holding = false;
        dragging = false;
        releaseAnywhere.disconnect();
        pointerGone.disconnect();
    }
    void tapped(const PointerEvent& event) {
        if (!page) return;
        const Point at = picture->fromStage(event.stagePosition);
        const Point onPage{at.x, at.y + scrolled};
        // The last box drawn there is the one on top.
        const auto found = std::find_if(page->links.rbegin(), page->links.rend(), [&onPage](const LinkBox& link) {
            return onPage.x >= link.box.x && onPage.x < link.box.x + link.box.width && onPage.y >= link.box.y &&
                   onPage.y < link.box.y + link.box.height;
        });
        if (found == page->links.rend()) return;
        const auto target = found->address;
        // A link to a file, a program or another scheme is not followed, nor offered.
        if (!isWebAddress(target)) return;
        LocationChange change{target};
        onLocationChanging.emit(change);
        if (!change.cancelled) load(target);
    }
    [[nodiscard]] int width() const { return std::max(1, static_cast<int>(rectangle.width)); }
    [[nodiscard]] int height() const { return std::max(1, static_cast<int>(rectangle.height)); }
    /// Pixels of the screen to a stage unit, as last seen where the page is shown.
    [[nodiscard]] double scale() const { return std::clamp(seenScale->load(), 0.25, 8.0); }

    Http& http;
    PageWork& work;
    PageViews::Limits limits;
    std::shared_ptr<Container> holder = std::make_shared<Container>();
    std::shared_ptr<Picture> picture = std::make_shared<Picture>();
    std::vector<Connection> taps;
    Rect rectangle;
    std::string loadingAddress;
    std::string currentLocation;
    std::unique_ptr<HttpRequest> pageRequest;
    std::vector<std::unique_ptr<HttpRequest>> pictureRequests;
    std::map<std::string, std::string> pictureBytes;
    std::size_t picturesLeft = 0;
    std::unique_ptr<PageWork::Ticket> reading;
    Connection deadline;
    Connection watching;
    Connection releaseAnywhere;
    Connection pointerGone;
    std::shared_ptr<const std::string> tamed;
    std::shared_ptr<const Pictures> pictures;
    std::shared_ptr<const DrawnPage> page;
    std::shared_ptr<std::atomic<double>> seenScale = std::make_shared<std::atomic<double>>(1.0);
    int scrolled = 0;
    int refusedWidth = -1;
    double refusedScale = 0;
    Point press;
    int pressScroll = 0;
    bool holding = false;
    bool dragging = false;
};

} // namespace

std::unique_ptr<WebView> PageViews::make() {
    return std::make_unique<PageView>(http, work, limits);
}

void PageViews::poll() {
    work.poll();
}

std::size_t PageViews::pending() const {
    return work.pending();
}

bool isWebAddress(const std::string& address) {
    return !hostOf(address).empty();
}

std::string hostOf(const std::string& address) {
    const litehtml::url parsed(address);
    const auto scheme = lower(parsed.scheme());
    if (scheme != "http" && scheme != "https") return {};
    auto authority = parsed.authority();
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return close == std::string::npos ? std::string() : lower(authority.substr(0, close + 1));
    }
    if (const auto colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    return lower(authority);
}

} // namespace vellmoor
