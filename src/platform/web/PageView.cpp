#include "platform/web/PageView.h"

#include "platform/graphics/PaintedImage.h"
#include "platform/web/PageTamer.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"

#include <litehtml.h>
#include <pango/pangocairo.h>
#include <url.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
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

/// Reads a PNG file from memory; nothing for anything else or a picture too large.
Surface decodePicture(const std::string& bytes, int maxSide) {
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
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (width < 1 || height < 1 || width > maxSide || height > maxSide) return nullptr;
    return held;
}

/// Lays out and paints one page. It never fetches anything itself: it names the pictures that it wants, and the view
/// hands them in.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor): final, and never deleted through its base
class PagePainter final : public litehtml::document_container {
public:
    PagePainter(std::string address, int width, int height)
        : address(std::move(address)), width(width), height(height) {
        context = madeContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
    }
    ~PagePainter() {
        g_object_unref(madeContext);
        if (context != madeContext) g_object_unref(context);
    }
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
    void on_anchor_click(const litehtml::tchar_t* target, const litehtml::element::ptr& /*el*/) override {
        clicked = target ? resolve(target, nullptr) : "";
    }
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

    /// Fonts are measured on the thread that made the painter until the page is handed over; from then on, on the
    /// thread that takes it, since each thread has fonts of its own.
    void measureOnThisThread() {
        if (context != madeContext) g_object_unref(context);
        context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    }

    /// An address of the page made absolute against the page's base.
    [[nodiscard]] std::string resolve(const char* reference, const char* base) const {
        const litehtml::url from(base && *base ? resolve(base, nullptr) : baseAddress);
        return litehtml::resolve(from, litehtml::url(reference ? reference : "")).string();
    }

    const std::string address;
    std::string baseAddress = address;
    std::string title;
    std::string clicked;
    std::vector<std::string> wanted;
    std::map<std::string, Surface> pictures;
    int width;
    int height;

private:
    cairo_surface_t* find(const char* source, const char* base) const {
        const auto found = pictures.find(resolve(source, base));
        return found == pictures.end() ? nullptr : found->second.get();
    }

    PangoContext* madeContext;
    PangoContext* context;
};

/// A page as laid out, for the stage to show in the view's rectangle.
class PageImage final : public PaintedImage {
public:
    PageImage(std::shared_ptr<litehtml::document> document, std::shared_ptr<PagePainter> painter, double width,
              double height, int scrolled)
        : painter(std::move(painter)), document(std::move(document)), area{0, 0, width, height}, scrolled(scrolled) {}

    [[nodiscard]] Rect bounds() const override { return area; }
    void paint(cairo_t* canvas) const override {
        cairo_save(canvas);
        cairo_rectangle(canvas, 0, 0, area.width, area.height);
        cairo_clip(canvas);
        cairo_set_source_rgb(canvas, 1, 1, 1);
        cairo_paint(canvas);
        const litehtml::position clip(0, 0, static_cast<int>(area.width), static_cast<int>(area.height));
        document->draw(reinterpret_cast<litehtml::uint_ptr>(canvas), 0, -scrolled, &clip);
        cairo_restore(canvas);
    }

private:
    // The document hands its fonts back to the painter as it goes, so the painter goes last.
    std::shared_ptr<PagePainter> painter;
    std::shared_ptr<litehtml::document> document;
    Rect area;
    int scrolled;
};

litehtml::context& sharedContext() {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(baseStyle);
        return made;
    }();
    return context;
}

/// A table inside tables is laid out some three times over for each table around it. Elements are taken in the
/// order of the page while their weight (3 to the power of the tables around them) fits the budget; an element that
/// does not fit, or a table too deep among tables (which a style sheet can make of any element), is cut with all it
/// holds.
void boundLayout(const litehtml::element::ptr& root, const PageViews::Limits& limits) {
    struct Step {
        litehtml::element::ptr element;
        int tables;
    };
    std::vector<Step> steps{{root, 0}};
    double spent = 0;
    while (!steps.empty()) {
        const auto [element, tables] = steps.back();
        steps.pop_back();
        std::vector<litehtml::element::ptr> cut;
        std::vector<Step> inner;
        for (std::size_t i = 0; i < element->get_children_count(); ++i) {
            auto child = element->get_child(static_cast<int>(i));
            const auto display = child->get_display();
            const int around =
                tables + (display == litehtml::display_table || display == litehtml::display_inline_table ? 1 : 0);
            const double weight = std::pow(3.0, std::min(around, 30));
            if (around > limits.bounds.maxTables || spent + weight > limits.layoutBudget) {
                cut.push_back(std::move(child));
                continue;
            }
            spent += weight;
            inner.push_back({std::move(child), around});
        }
        for (const auto& gone : cut) element->removeChild(gone);
        // In the order of the page: the first child is taken next.
        steps.insert(steps.end(), inner.rbegin(), inner.rend());
    }
}

/// A page read and laid out, away from the frame thread.
struct Layout {
    std::shared_ptr<PagePainter> painter;
    std::shared_ptr<litehtml::document> document;
};

Layout layOut(const std::string& tamed, const std::string& address, int width, int height,
              const std::map<std::string, Surface>& pictures, const PageViews::Limits& limits) {
    Layout made;
    made.painter = std::make_shared<PagePainter>(address, width, height);
    made.painter->pictures = pictures;
    made.document = litehtml::document::createFromUTF8(tamed.c_str(), made.painter.get(), &sharedContext());
    if (auto root = made.document->root()) boundLayout(root, limits);
    if (static_cast<int>(made.painter->wanted.size()) > limits.maxPictures)
        made.painter->wanted.resize(limits.maxPictures);
    return made;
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
    void detach() override { holder->removeFromParent(); }
    [[nodiscard]] bool attached() const override { return holder->parent() != nullptr; }

    void setViewport(const Rect& area) override {
        const bool resized = area.width != rectangle.width || area.height != rectangle.height;
        rectangle = area;
        holder->setPosition({area.x, area.y});
        if (resized && document) relayOut();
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
        pending = {};
        deadline.disconnect();
    }

    [[nodiscard]] std::string title() const override { return painter ? painter->title : ""; }
    [[nodiscard]] std::string location() const override { return currentLocation; }

private:
    void pageArrived(const HttpResponse& response) {
        pageRequest.reset();
        if (response.status == 0) return fail("no answer from " + loadingAddress);
        if (!response.ok()) return fail("the server answered " + std::to_string(response.status));
        if (response.body.size() > limits.maxPage) return fail("the page is too large");
        const auto address = isWebAddress(response.address) ? response.address : loadingAddress;
        currentLocation = address;
        // Read on the worker: tamed, checked, laid out. Nothing of this view is touched there.
        auto read = std::make_shared<Reading>();
        reading = work.run(
            [read, body = response.body, address, width = width(), height = height(),
             limits = limits](const std::atomic<bool>& cancelled) {
                read->tamed = tamePage(body, limits.bounds);
                if (cancelled) return;
                const auto shape = shapeOf(read->tamed);
                // The tame form leaves the parser nothing to mend; a page that still grows is refused.
                if (shape.elements > 2 * limits.bounds.maxElements + 8 || shape.depth > limits.bounds.maxDepth + 8) {
                    read->error = "the page is too complex";
                    return;
                }
                if (cancelled) return;
                read->laid = layOut(read->tamed, address, width, height, {}, limits);
                if (!cancelled && read->laid.painter->wanted.empty()) read->laid.document->render(width);
            },
            [this, read] { pageRead(read); });
    }
    struct Reading {
        std::string tamed;
        std::string error;
        Layout laid;
    };
    void pageRead(const std::shared_ptr<Reading>& read) {
        reading.reset();
        if (!read->error.empty()) return fail(read->error);
        tamed = std::move(read->tamed);
        pending = std::move(read->laid);
        pictureBytes.clear();
        picturesLeft = pending.painter->wanted.size();
        if (picturesLeft == 0) return finish();
        for (const auto& wanted : pending.painter->wanted) {
            pictureRequests.push_back(
                http.get(wanted, [this, wanted](const HttpResponse& answer) { pictureArrived(wanted, answer); }));
        }
    }
    void pictureArrived(const std::string& address, const HttpResponse& answer) {
        if (answer.ok() && answer.body.size() <= limits.maxPicture) pictureBytes[address] = answer.body;
        if (--picturesLeft > 0) return;
        // Decoded and laid out anew on the worker, now that the pictures' sizes are known.
        auto laid = std::make_shared<Layout>(std::move(pending));
        pending = {};
        reading = work.run(
            [laid, bytes = std::move(pictureBytes), width = width(),
             side = limits.maxPictureSide](const std::atomic<bool>& cancelled) {
                for (const auto& [address, picture] : bytes) {
                    if (cancelled) return;
                    laid->painter->pictures[address] = decodePicture(picture, side);
                }
                if (!cancelled) laid->document->render(width);
            },
            [this, laid] {
                reading.reset();
                pending = std::move(*laid);
                finish();
            });
        pictureBytes.clear();
        pictureRequests.clear(); // the one calling back among them: a request may be dropped by its own answer
    }
    void finish() {
        deadline.disconnect();
        document = std::move(pending.document);
        painter = std::move(pending.painter);
        pending = {};
        painter->measureOnThisThread();
        layoutWidth = width();
        scrolled = 0;
        showPage();
        if (layoutWidth != width()) relayOut();
        onComplete.emit();
    }
    void fail(const std::string& why) {
        stop();
        onError.emit(why);
    }
    /// The same page at the view's new size, laid out on the worker; the old one shows until it is done.
    void relayOut() {
        if (reading || pageRequest || !pictureRequests.empty()) return; // the load under way takes the new size
        auto laid = std::make_shared<Layout>();
        reading = work.run(
            [laid, page = tamed, address = currentLocation, pictures = painter->pictures, width = width(),
             height = height(), limits = limits](const std::atomic<bool>& cancelled) {
                *laid = layOut(page, address, width, height, pictures, limits);
                if (!cancelled) laid->document->render(width);
            },
            [this, laid] {
                reading.reset();
                document = std::move(laid->document);
                painter = std::move(laid->painter);
                painter->measureOnThisThread();
                layoutWidth = width();
                scrollTo(scrolled);
            });
    }
    void showPage() { picture->setImage(std::make_shared<PageImage>(document, painter, width(), height(), scrolled)); }
    /// Pages taller than the view scroll, as a web view on a phone does.
    void scrollTo(int offset) {
        if (!document) return;
        const int most = std::max(0, document->height() - height());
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
    }
    void moved(const PointerEvent& event) {
        if (!holding) return;
        const double dy = press.y - event.stagePosition.y;
        if (!dragging && std::abs(dy) < dragStart) return;
        dragging = true;
        scrollTo(pressScroll + static_cast<int>(dy));
    }
    void released(const PointerEvent& event) {
        const bool wasDrag = dragging;
        holding = false;
        dragging = false;
        if (!wasDrag) tapped(event);
    }
    void tapped(const PointerEvent& event) {
        if (!document) return;
        const Point at = picture->fromStage(event.stagePosition);
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        litehtml::position::vector boxes;
        painter->clicked.clear();
        document->on_mouse_over(x, y + scrolled, x, y, boxes);
        document->on_lbutton_down(x, y + scrolled, x, y, boxes);
        document->on_lbutton_up(x, y + scrolled, x, y, boxes);
        document->on_mouse_leave(boxes);
        const auto target = std::exchange(painter->clicked, {});
        // A link to a file, a program or another scheme is not followed, nor offered.
        if (!isWebAddress(target)) return;
        LocationChange change{target};
        onLocationChanging.emit(change);
        if (!change.cancelled) load(target);
    }
    [[nodiscard]] int width() const { return std::max(1, static_cast<int>(rectangle.width)); }
    [[nodiscard]] int height() const { return std::max(1, static_cast<int>(rectangle.height)); }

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
    std::string tamed;
    Layout pending;
    std::shared_ptr<PagePainter> painter;
    std::shared_ptr<litehtml::document> document;
    int layoutWidth = 0;
    int scrolled = 0;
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
