/*
 * Builds a runtime `Symbol` from a symbol element of the art, once per name, and keeps it for
 * later requests. `symbol` guards against a symbol that places itself and hands over to `Work`,
 * whose `compileSymbol`, `compileChildren` and `place` call each other down the element tree. A
 * symbol placed inside another goes back through `symbol`, so nested symbols are compiled on
 * demand in the middle of their parent. Keys and frame ranges wait in a `Timeline` until its
 * length is settled, and `finish` then turns them into one entry per frame. Caches of symbols and
 * of pictures are shared by the whole compiler.
 */
#include "platform/art/SymbolCompiler.h"

#include "platform/art/ArtReader.h"
#include "platform/art/ArtSyntax.h"
#include "platform/art/Drawing.h"
#include "platform/art/SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace vellmoor {

namespace {

using art::Data;
using art::hrefOf;
using art::Key;
using art::Scope;
using art::Style;
using art::tagOf;

/// A clip's frames, and the placements that follow them, whose poses are known once its length is.
struct Timeline {
    // A placement still waiting for its per-frame lists. It is found by owner and index, because a
    // pointer into `children` would dangle once that vector grows.
    struct Pending {
        std::shared_ptr<Symbol> owner;
        std::size_t index = 0;
        std::vector<Key> keys;
        std::optional<art::FrameSet> frames;
        std::string where;
    };

    // The length given in the art, or 0 when none was. Only a given length can be overrun, since a
    // derived one is stretched to cover its keys and ranges.
    int declared = 0;
    // The last frame that a key or range mentions. It starts at 1, so a symbol without either
    // still has one frame.
    int highest = 1;
    std::vector<Pending> pending;
};

/// Whether a compiled symbol has a child at a dotted path, looking through unnamed groups as the runtime does.
bool hasPath(const Symbol& symbol, std::string_view path) {
    // Without a dot, `substr` takes the whole path as the first name.
    const auto dot = path.find('.');
    const auto first = path.substr(0, dot);
    // Searches depth first in child order, so an unnamed group is looked through before the
    // siblings after it.
    const std::function<const Placement*(const Symbol&)> find = [&](const Symbol& in) -> const Placement* {
        for (const auto& child : in.children) {
            if (child.name == first) return &child;
            if (child.name.empty()) {
                if (const auto* inner = std::get_if<std::shared_ptr<const Symbol>>(&child.content)) {
                    if (const auto* found = find(**inner)) return found;
                }
            }
        }
        return nullptr;
    };
    const auto* found = find(symbol);
    if (!found) return false;
    // The last name of the path may be a child with content of whatever kind. A name with more
    // path behind it has to hold a symbol, in which the rest is looked up.
    if (dot == std::string_view::npos) return true;
    const auto* inner = std::get_if<std::shared_ptr<const Symbol>>(&found->content);
    return inner && hasPath(**inner, path.substr(dot + 1));
}

// Looks at the symbol's own children only, not through unnamed groups. The pointer holds until
// `children` next changes.
Placement* findDirect(Symbol& symbol, std::string_view name) {
    for (auto& child : symbol.children)
        if (child.name == name) return &child;
    return nullptr;
}

} // namespace

/// Compiles one symbol after another: places the live elements and gathers the plain drawing between them.
struct SymbolCompiler::Work {
    SymbolCompiler& compiler;
    art::ArtReader reader;

    explicit Work(SymbolCompiler& compiler) : compiler(compiler), reader(compiler.sheets) {}

    // The text of the finished document is the cache key, so equal drawings share one picture even
    // across symbols. The origin kept for errors is that of the element which asked first.
    ImagePtr picture(const art::Drawing& drawing, pugi::xml_node first, const Scope& scope) {
        auto text = drawing.text();
        if (const auto known = compiler.drawings.find(text); known != compiler.drawings.end()) return known->second;
        // The picture takes a copy of `text` here, before the next line moves it into the key.
        auto made = std::make_shared<SvgPicture>(text, reader.where(first, scope.sheet) + ": " + scope.symbol);
        compiler.drawings.emplace(std::move(text), made);
        return made;
    }

    // Puts neighbouring plain elements into one document in their drawing order. The run must not
    // be empty, as its first element gives the origin.
    ImagePtr pictureOfRun(const std::vector<pugi::xml_node>& run, const Scope& scope) {
        art::Drawing drawing(reader, scope);
        for (auto node : run) drawing.copy(node, *scope.sheet, drawing.body(), false);
        return picture(drawing, run.front(), scope);
    }

    /// A live element without live content, drawn about its own origin.
    ImagePtr pictureOfLeaf(pugi::xml_node node, const Scope& scope) {
        art::Drawing drawing(reader, scope);
        auto copy = drawing.copy(node, *scope.sheet, drawing.body(), false);
        // Position and opacity belong to the placement that shows the picture. Left in the drawing
        // they would act twice, and copies in different places would no longer give the same text.
        for (const char* name : {"transform", "opacity", "x", "y", "cx", "cy"}) copy.remove_attribute(name);
        return picture(drawing, node, scope);
    }

    // Symbols

    static void finish(Timeline& timeline, int length) {
        // Gives each waiting placement exactly `length` poses, visibility flags or both, with
        // frame 1 at index 0. It runs once per timeline, after all its children are in place.
        for (auto& pending : timeline.pending) {
            auto& placement = pending.owner->children[pending.index];
            const auto late = [&](int frame) {
                throw ArtError(pending.where + ": frame " + std::to_string(frame) + " lies past the length " +
                               std::to_string(length) + " of its timeline");
            };
            if (!pending.keys.empty()) {
                // The last key is taken as the latest one. With a given length of 10, a last key
                // at 12 is an error.
                if (timeline.declared && pending.keys.back().frame > length) late(pending.keys.back().frame);
                for (int frame = 1; frame <= length; ++frame)
                    placement.poses.push_back(art::poseAt(pending.keys, placement.pose, frame));
            }
            if (pending.frames) {
                // The larger of both ends is checked, so a range whose last frame is 0 is judged
                // by its first.
                for (const auto& range : pending.frames->ranges)
                    if (timeline.declared && std::max(range.first, range.last) > length)
                        late(std::max(range.first, range.last));
                for (int frame = 1; frame <= length; ++frame)
                    placement.showsOn.push_back(pending.frames->contains(frame));
            }
        }
    }

    // Needs the symbol's length and children in place, since it measures frames against the one
    // and looks up targets among the other.
    void checkActions(const Symbol& symbol, pugi::xml_node node, const Scope& scope) const {
        for (const auto& action : symbol.actions) {
            if (action.frame > symbol.length || action.destination > symbol.length)
                reader.fail(node, scope,
                            "data-actions: frame " + std::to_string(std::max(action.frame, action.destination)) +
                                " lies past the length " + std::to_string(symbol.length));
            if (!action.target.empty() && !hasPath(symbol, action.target))
                reader.fail(node, scope, "data-actions: there is no child '" + action.target + "'");
        }
    }

    /// Code reaches a child by its name, looking through unnamed groups: a second child of the same name is lost.
    void checkNames(const Symbol& symbol, pugi::xml_node node, const Scope& scope) const {
        // One set serves the symbol and all unnamed groups in it: an 'arm' in an unnamed group
        // clashes with an 'arm' beside that group. The inside of a named child is a space of names
        // of its own and is not visited.
        std::set<std::string, std::less<>> seen;
        const std::function<void(const Symbol&)> visit = [&](const Symbol& in) {
            for (const auto& child : in.children) {
                if (!child.name.empty() && !seen.insert(child.name).second)
                    reader.fail(node, scope,
                                "two children are called '" + child.name + "', and code reaches only the first");
                if (child.name.empty())
                    if (const auto* inner = std::get_if<std::shared_ptr<const Symbol>>(&child.content)) visit(**inner);
            }
        };
        visit(symbol);
    }

    // A mask has to be a direct sibling. Unlike action targets, it is not looked for inside
    // unnamed groups.
    void checkMasks(const Symbol& symbol, pugi::xml_node node, const Scope& scope) const {
        for (const auto& child : symbol.children) {
            if (child.mask.empty()) continue;
            const bool found = std::any_of(symbol.children.begin(), symbol.children.end(),
                                           [&](const Placement& other) { return other.name == child.mask; });
            if (!found) reader.fail(node, scope, "data-mask: no sibling is called '" + child.mask + "'");
        }
    }

    // Walks the children in document order, which is also the order in which they are painted.
    // Plain ones collect in `run` and live ones go through `place`. The checks come last, because
    // a mask or a second child of the same name may stand later than the child it concerns.
    void compileChildren(pugi::xml_node parent, const Scope& scope, const std::shared_ptr<Symbol>& into,
                         Timeline& timeline) {
        std::vector<pugi::xml_node> run;
        const auto flush = [&] {
            if (run.empty()) return;
            Placement placement;
            // A lone drawing moved by whole units is drawn about its origin and placed there, so that copies of it
            // in other places share one picture and its pixels.
            const Matrix own = run.size() == 1 ? reader.ownMatrix(run.front(), scope) : Matrix{};
            // True for a pure shift by whole units: a move by (10, 20) becomes the pose, while one
            // by (10.5, 20), a turn or a scale stays inside the picture.
            const bool moved = own.a == 1 && own.b == 0 && own.c == 0 && own.d == 1 && (own.tx != 0 || own.ty != 0) &&
                               own.tx == std::floor(own.tx) && own.ty == std::floor(own.ty);
            // `pictureOfLeaf` drops the opacity and the pose here does not take it over, so a
            // faded element has to go the other way to stay faded. `data-still` also keeps an
            // element out of this path.
            if (moved && run.front().attribute("opacity").empty() && run.front().attribute("data-still").empty()) {
                placement.pose.x = own.tx;
                placement.pose.y = own.ty;
                placement.content = pictureOfLeaf(run.front(), scope);
                into->children.push_back(std::move(placement));
                run.clear();
                return;
            }
            placement.content = pictureOfRun(run, scope);
            into->children.push_back(std::move(placement));
            run.clear();
        };
        for (auto child : reader.childrenOf(parent, scope)) {
            if (reader.isLive(child, scope)) {
                // The drawing gathered so far lies beneath the live element, so it must become a
                // child before that one does.
                flush();
                place(child, scope, into, timeline);
            } else {
                run.push_back(child);
            }
        }
        // The drawing after the last live element has nothing behind it to trigger its flush.
        flush();
        checkMasks(*into, parent, scope);
        checkNames(*into, parent, scope);
    }

    Placement::Text textField(pugi::xml_node node, const Scope& scope, const Style& style, const Data& data) const {
        // An attribute on the element itself wins over the inherited style. A property found in
        // neither gives an empty string, for which each use below has its own default.
        const auto styled = [&](const char* name) -> std::string {
            if (const auto own = node.attribute(name); !own.empty()) return own.value();
            const auto found = style.find(name);
            return found == style.end() ? std::string() : found->second.value;
        };
        Placement::Text field;
        auto& text = field.style;
        std::string family = styled("font-family");
        // Only the first family of a list counts, without its quotes: `'Some Sans', serif` gives
        // Some Sans. If nothing is left, the font of `TextStyle` stays as it is.
        family = family.substr(0, family.find(','));
        family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
        family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
        if (!art::trim(family).empty()) text.font = std::string(art::trim(family));
        const std::string sizeText = styled("font-size");
        std::string_view size = art::trim(sizeText);
        if (size.ends_with("px")) size.remove_suffix(2);
        // A missing size means 16 and `24px` gives 24. Text that is no number becomes 0, which the
        // next line refuses.
        text.size = size.empty() ? 16 : art::parseNumber(size).value_or(0);
        if (text.size <= 0) reader.fail(node, scope, "font-size is not a size");
        const auto weight = styled("font-weight");
        // Numeric weights from 600 up are bold. A missing weight or another word counts as 400.
        text.bold = weight == "bold" || weight == "bolder" || art::parseNumber(weight).value_or(400) >= 600;
        const auto fill = styled("fill");
        // No fill at all means colour 0, black, as in SVG. A fill that is present but is not a
        // plain colour, such as a gradient, is an error.
        const auto colour = fill.empty() ? std::optional<Colour>(0) : art::parseColour(fill);
        if (!colour) reader.fail(node, scope, "a text field needs a plain fill colour, not '" + fill + "'");
        text.colour = *colour;
        const auto anchor = styled("text-anchor");
        text.align = anchor == "middle" ? TextStyle::Align::Centre
                     : anchor == "end"  ? TextStyle::Align::Right
                                        : TextStyle::Align::Left;
        if (!data.contains("width")) reader.fail(node, scope, "a text field needs data-width");
        const auto width = art::parseNumber(data.at("width"));
        if (!width || *width <= 0) reader.fail(node, scope, "data-width is not a width");
        text.width = *width;
        if (data.contains("lines")) text.lines = reader.wholeNumber(node, scope, data, "lines", 1);
        if (data.contains("leading")) {
            const auto leading = art::parseNumber(data.at("leading"));
            if (!leading || *leading <= 0) reader.fail(node, scope, "data-leading is not a spacing");
            text.lineHeight = *leading;
        }
        text.middle = data.contains("middle");
        if (data.contains("outline")) {
            // Exactly two parts are wanted, split at a space. One part or three leave `thickness`
            // empty and end in the error below.
            const auto parts = art::split(data.at("outline"), ' ');
            const auto edge = parts.empty() ? std::nullopt : art::parseColour(parts[0]);
            const auto thickness = parts.size() == 2 ? art::parseNumber(parts[1]) : std::nullopt;
            if (!edge || !thickness || *thickness <= 0)
                reader.fail(node, scope, "data-outline wants a colour and a width");
            text.outlineColour = *edge;
            text.outlineWidth = *thickness;
        }
        std::string content;
        // Joins the text of nested elements in document order, so words split over several
        // `<tspan>`s come out as one string. Line positions inside them are not kept, and only the
        // outer ends are trimmed.
        const std::function<void(pugi::xml_node)> gather = [&](pugi::xml_node at) {
            for (auto child : at.children()) {
                if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                    content += child.value();
                else if (child.type() == pugi::node_element)
                    gather(child);
            }
        };
        gather(node);
        field.text = std::string(art::trim(content));
        return field;
    }

    /// Wraps content in a clip of its own timeline that moves it frame by frame.
    static std::shared_ptr<Symbol> looped(std::string name, Placement inner, int length) {
        // The caller fills `inner.poses` with one pose per frame of `length`. The inner child has
        // no name, so a dotted path passes through the wrapper to the content as if it were not
        // there.
        auto wrapper = std::make_shared<Symbol>();
        wrapper->name = std::move(name);
        wrapper->length = length;
        wrapper->children.push_back(std::move(inner));
        return wrapper;
    }

    // Turns one live element into one child of `into`. Its keys and ranges go to `timeline`, which
    // is that of the nearest enclosing element with a length or of the symbol itself. Errors name
    // `node`, the element as placed, even when a `<use>` led to another one.
    void place(pugi::xml_node node, const Scope& scope, const std::shared_ptr<Symbol>& into, Timeline& timeline) {
        enum class Kind { SymbolUse, Text, Group, Leaf };
        Matrix outer;
        Style style = scope.style;
        Scope at = scope;
        Data data = reader.dataOf(node, scope);
        auto element = node;
        Kind kind = Kind::Leaf;
        ArtElement used;
        // A <use> of a live piece stands for that piece, with the use's own attributes laid over it.
        for (int depth = 0;; ++depth) {
            // A chain of uses that leads back to itself would never end, so following stops with
            // an error after 32 steps.
            if (depth > 32) reader.fail(node, scope, "refers to itself");
            if (tagOf(element) == "use") {
                const auto target = reader.resolve(element, at, hrefOf(element));
                if (SheetSet::isSymbol(target.node)) {
                    kind = Kind::SymbolUse;
                    used = target;
                    // The `<use>` stays the current element, so its own matrix, opacity and data
                    // describe the placement while the symbol supplies the content.
                    break;
                }
                Scope there = at;
                there.sheet = target.sheet;
                if (reader.isLive(target.node, there)) {
                    // Each `<use>` passed on the way adds its matrix on the outside of the next
                    // one's.
                    outer = outer * reader.ownMatrix(element, at);
                    style = reader.merged(style, element, at.sheet);
                    // `emplace` leaves existing entries alone, so data on the outer `<use>` wins
                    // over data on the piece it refers to.
                    for (auto& [name, value] : reader.dataOf(target.node, there)) data.emplace(name, value);
                    element = target.node;
                    at = there;
                    continue;
                }
                // The target is neither a symbol nor live, so the `<use>` itself is drawn as a
                // plain picture.
                kind = Kind::Leaf;
            } else if (tagOf(element) == "text") {
                kind = Kind::Text;
            } else if (tagOf(element) == "g" || tagOf(element) == "svg" || tagOf(element) == "a") {
                kind = Kind::Group;
            }
            break;
        }
        at.style = style;

        Placement placement;
        if (data.contains("name")) placement.name = data.at("name");
        // A pose has no room for skew, so a matrix that cannot be taken apart into move, turn and
        // scale is refused rather than approximated.
        const auto pose = art::poseOf(outer * reader.ownMatrix(element, at));
        if (!pose) reader.fail(node, scope, "a live element may move, turn and scale, but not skew");
        placement.pose = *pose;
        if (const auto opacity = element.attribute("opacity"); !opacity.empty())
            placement.pose.alpha = std::clamp(art::parseNumber(opacity.value()).value_or(1), 0.0, 1.0);

        if (data.contains("is")) {
            const auto& role = data.at("is");
            if (role == "button")
                placement.role = Placement::Role::Button;
            else if (role == "decor")
                placement.role = Placement::Role::Decor;
            else if (role == "guide")
                placement.role = Placement::Role::Guide;
            else
                reader.fail(node, scope, "data-is must be button, decor or guide, not '" + role + "'");
        }
        // A guide starts hidden even without `data-hidden`.
        placement.hidden = data.contains("hidden") || placement.role == Placement::Role::Guide;
        if (data.contains("mask")) placement.mask = data.at("mask");
        if (data.contains("tint")) {
            const auto parts = art::split(data.at("tint"), ' ');
            const auto colour = parts.empty() ? std::nullopt : art::parseColour(parts[0]);
            const auto amount = parts.size() == 2 ? art::parseNumber(parts[1]) : std::nullopt;
            if (!colour || !amount || *amount < 0 || *amount > 1)
                reader.fail(node, scope, "data-tint wants a colour and an amount from 0 to 1");
            // Channels run red, green, blue, from the top byte down. Colour 0xFF8000 at 0.25 gives
            // multipliers of 0.75 and offsets of 63.75, 32 and 0, so an amount of 1 replaces the
            // colour entirely.
            for (int channel = 0; channel < 3; ++channel) {
                const double value = (*colour >> (16 - 8 * channel)) & 0xFF;
                placement.tint.multiplier[channel] = static_cast<float>(1 - *amount);
                placement.tint.offset[channel] = static_cast<float>(value * *amount);
            }
        }

        // What it shows.
        const std::string ownName =
            scope.owner + "." + (placement.name.empty() ? std::string(tagOf(element)) : placement.name);
        // Stays 0 for an element without a timeline of its own.
        int ownLength = 0;
        if (kind == Kind::SymbolUse) {
            const std::string name = used.node.attribute("id").value();
            // All placements of a symbol share one compiled object, so a single placement cannot
            // change its length or actions.
            if (data.contains("length") || data.contains("actions"))
                reader.fail(node, scope, "a placed symbol keeps its own length and actions");
            // May compile the other symbol right here. If that one is already under way further up
            // the call stack, this throws.
            placement.content = compiler.symbol(name);
        } else if (kind == Kind::Text) {
            placement.content = textField(element, at, style, data);
        } else {
            auto symbol = std::make_shared<Symbol>();
            symbol->name = ownName;
            symbol->role = placement.role;
            if (data.contains("length")) ownLength = reader.wholeNumber(node, scope, data, "length", 1);
            Timeline own;
            own.declared = ownLength;
            // With a length, the content's keys run on its own timeline and are finished below.
            // Without one they join the enclosing timeline, may stretch it, and get their poses
            // when that one is finished.
            Timeline& inner = ownLength ? own : timeline;
            Scope content = at;
            content.owner = ownName;
            if (kind == Kind::Group) {
                content.style = reader.merged(style, element, at.sheet);
                compileChildren(element, content, symbol, inner);
            } else {
                // The drawing sits in the symbol with a neutral pose, since position, opacity and
                // keys belong to the outer placement.
                Placement drawing;
                drawing.content = pictureOfLeaf(element, content);
                symbol->children.push_back(std::move(drawing));
            }
            if (data.contains("actions")) {
                if (!ownLength) reader.fail(node, scope, "data-actions needs a data-length on the same element");
                symbol->actions =
                    reader.parsed(node, scope, "actions", [&] { return art::parseActions(data.at("actions")); });
            }
            symbol->length = ownLength;
            // The length has to be set before `checkActions`, and `own` goes out of scope at the
            // end of this block, so its waiting placements are settled now.
            if (ownLength) finish(own, ownLength);
            checkActions(*symbol, node, scope);
            if (placement.role == Placement::Role::Button) {
                if (auto* area = findDirect(*symbol, "kakudai")) area->hidden = true;
            }
            // The content is const from here on, but `symbol` may still be the owner of pending
            // entries, through which the enclosing timeline fills in its children later.
            placement.content = symbol;
        }

        std::vector<Key> keys;
        if (data.contains("keys"))
            keys = reader.parsed(node, scope, "keys", [&] { return art::parseKeys(data.at("keys")); });
        std::optional<art::FrameSet> frames;
        if (data.contains("frames"))
            frames = reader.parsed(node, scope, "frames", [&] { return art::parseFrames(data.at("frames")); });
        int shift = 0;
        if (data.contains("shift")) shift = static_cast<int>(art::parseNumber(data.at("shift")).value_or(0));

        // Tells whether `data-shift` can act on the starting frame of the content.
        bool ownTimeline = ownLength > 0;
        if (const auto* symbol = std::get_if<std::shared_ptr<const Symbol>>(&placement.content))
            ownTimeline = ownTimeline || (*symbol)->length > 1;
        if (data.contains("loop")) {
            const int loop = reader.wholeNumber(node, scope, data, "loop", 1);
            if (keys.empty()) reader.fail(node, scope, "data-loop needs data-keys to loop");
            // A loop of 24 may have a closing key at 25, but only frames 1 to 24 are sampled.
            if (keys.back().frame > loop + 1)
                reader.fail(node, scope,
                            "data-keys: frame " + std::to_string(keys.back().frame) + " lies past the loop of " +
                                std::to_string(loop) + " (and its closing key " + std::to_string(loop + 1) + ")");
            Placement inner;
            inner.content = placement.content;
            // The keys start from a neutral pose, because the placement's own pose still applies
            // outside the wrapper.
            for (int frame = 1; frame <= loop; ++frame) inner.poses.push_back(art::poseAt(keys, Pose{}, frame));
            placement.content = std::shared_ptr<const Symbol>(looped(ownName + "~loop", std::move(inner), loop));
            // The keys now live in the wrapper. Left here, they would also move the placement
            // along the enclosing timeline.
            keys.clear();
            ownTimeline = true;
        }
        // Comes after the loop and wraps it, so an element with both turns as a whole around its
        // looping movement, each with a length of its own.
        if (data.contains("spin")) {
            const auto spin = art::parseNumber(data.at("spin"));
            if (!spin || *spin == 0 || *spin != std::floor(*spin))
                reader.fail(node, scope, "data-spin wants a whole number of frames other than 0");
            const int frames = static_cast<int>(std::abs(*spin));
            Placement inner;
            inner.content = placement.content;
            for (int frame = 1; frame <= frames; ++frame) {
                Pose turned;
                // The sign gives the direction: 8 turns by 45 degrees a frame, from 0 to 315, and
                // -8 does the same the other way round. The full 360 is left out, as it would
                // repeat frame 1.
                turned.rotation = 360.0 * (frame - 1) / *spin;
                inner.poses.push_back(turned);
            }
            placement.content = std::shared_ptr<const Symbol>(looped(ownName + "~spin", std::move(inner), frames));
            ownTimeline = true;
        }
        if (data.contains("phase")) placement.phase = reader.wholeNumber(node, scope, data, "phase", 1);
        // Moves the element in time: the starting frame of its own timeline, and its keys and
        // ranges on the enclosing one. This must precede the pending entry below, so that the
        // length takes the moved frames into account.
        if (shift != 0) {
            if (ownTimeline) placement.phase = std::max(1, placement.phase + shift);
            for (auto& key : keys) key.frame += shift;
            if (frames) {
                for (auto& range : frames->ranges) {
                    range.first += shift;
                    // A last frame of 0 is no frame number to move and stays 0.
                    if (range.last) range.last += shift;
                }
            }
            if ((!keys.empty() && keys.front().frame < 1) || (frames && frames->ranges.front().first < 1))
                reader.fail(node, scope, "data-stagger moves a frame before frame 1");
        }
        if (const auto* symbol = std::get_if<std::shared_ptr<const Symbol>>(&placement.content);
            symbol && (*symbol)->length > 0 && placement.phase > (*symbol)->length) {
            // Wraps a start past the end: phase 6 in a length of 4 becomes (6 - 1) % 4 + 1 = 2.
            // Groups without a timeline have length 0 and are kept out by the condition, which
            // also avoids a division by zero.
            placement.phase = (placement.phase - 1) % (*symbol)->length + 1;
        }

        if (!keys.empty() || frames) {
            Timeline::Pending pending;
            pending.owner = into;
            // This is the index the placement gets from the `push_back` at the end, so nothing may
            // be added to `into` in between.
            pending.index = into->children.size();
            pending.where = reader.where(node, scope.sheet) + ": " + scope.symbol + ": " + reader.describe(node);
            // Raised even when a length was given, but then only `finish` judges whether the frame
            // fits.
            if (!keys.empty()) timeline.highest = std::max(timeline.highest, keys.back().frame);
            if (frames) timeline.highest = std::max(timeline.highest, frames->highest());
            pending.keys = std::move(keys);
            pending.frames = std::move(frames);
            timeline.pending.push_back(std::move(pending));
        }
        into->children.push_back(std::move(placement));
    }

    std::shared_ptr<Symbol> compileSymbol(const ArtElement& element, const std::string& name) {
        auto symbol = std::make_shared<Symbol>();
        symbol->name = name;
        Scope scope;
        scope.sheet = element.sheet;
        scope.symbol = name;
        scope.owner = name;
        // Style set on the root of the sheet is inherited by the symbol, whose own style is laid
        // over it.
        scope.style = reader.merged(reader.merged({}, element.sheet->document.document_element(), element.sheet),
                                    element.node, element.sheet);
        const auto data = reader.dataOf(element.node, scope);
        if (data.contains("is")) {
            const auto& role = data.at("is");
            if (role == "button")
                symbol->role = Placement::Role::Button;
            else if (role == "decor")
                symbol->role = Placement::Role::Decor;
            else if (role == "guide")
                symbol->role = Placement::Role::Guide;
            else
                reader.fail(element.node, scope, "data-is must be button, decor or guide, not '" + role + "'");
        }
        Timeline timeline;
        if (data.contains("length")) timeline.declared = reader.wholeNumber(element.node, scope, data, "length", 1);
        compileChildren(element.node, scope, symbol, timeline);
        if (data.contains("actions")) {
            // Actions are read before the length is settled, because without a given length they
            // help to decide it.
            symbol->actions =
                reader.parsed(element.node, scope, "actions", [&] { return art::parseActions(data.at("actions")); });
        }
        int length = timeline.declared;
        if (!length) {
            length = timeline.highest;
            // With a last key at 20 and an action on frame 24 that leads to 5, the length becomes
            // 24.
            for (const auto& action : symbol->actions) length = std::max({length, action.frame, action.destination});
        }
        symbol->length = length;
        finish(timeline, length);
        checkActions(*symbol, element.node, scope);
        if (symbol->role == Placement::Role::Button) {
            if (auto* area = findDirect(*symbol, "kakudai")) area->hidden = true;
        }
        return symbol;
    }
};

// `sheets` is kept by reference and must outlive the compiler. `Work` reads it while being built,
// which is fine because `work` is the last member and is initialised last.
SymbolCompiler::SymbolCompiler(const SheetSet& sheets) : sheets(sheets), work(std::make_unique<Work>(*this)) {}

// Defined here because `unique_ptr` needs the complete `Work` to delete it, and the header only
// declares that type.
SymbolCompiler::~SymbolCompiler() = default;

std::shared_ptr<const Symbol> SymbolCompiler::symbol(std::string_view name) {
    if (const auto found = compiled.find(name); found != compiled.end()) return found->second;
    const auto element = sheets.symbol(name);
    if (!element) throw ArtError("no art file has the symbol '" + std::string(name) + "'");
    // The name is still being compiled further up the call stack: A places B, and B places A
    // again.
    if (compiling.contains(name)) {
        throw ArtError(element.sheet->where(element.node) + ": " + std::string(name) + ": places itself");
    }
    compiling.emplace(name);
    std::shared_ptr<Symbol> made;
    try {
        made = work->compileSymbol(element, std::string(name));
    } catch (...) {
        // Without this, a later request for a symbol that failed would be told that it places
        // itself instead of the real error.
        compiling.erase(compiling.find(name));
        throw;
    }
    compiling.erase(compiling.find(name));
    // Stored only when complete, so the cache holds no symbol that failed.
    return compiled.emplace(std::string(name), std::move(made)).first->second;
}

std::vector<std::shared_ptr<const SvgPicture>> SymbolCompiler::pictures() const {
    std::vector<std::shared_ptr<const SvgPicture>> all;
    // The order is that of the document texts, not that of drawing. Pictures made for a symbol
    // that failed afterwards are included.
    for (const auto& [text, picture] : drawings) all.push_back(picture);
    return all;
}

} // namespace vellmoor
