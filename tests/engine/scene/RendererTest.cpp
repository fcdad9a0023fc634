/*
 * Drives the canvas renderer over small scene trees and checks what reaches a recording backend
 * instead of a screen. Most tests build nodes under the fixture's tree, draw a frame, then compare
 * the recorded items (order, transforms, tints) or the batches they were merged into. Others read
 * a node's own draw list, which its draw hook fills during a frame, so a frame must run before the
 * list is examined. A parametrised suite checks the geometry of round shapes, and a last test
 * covers a renderer attached to a headless App.
 */
#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/render/Texture.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/CanvasLayer.h"
#include "engine/scene/Node2D.h"
#include "engine/scene/Renderer.h"
#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {
namespace {

// Camera tests expect a centred node at half of this, (160, 100).
constexpr Vec2 VIEW{320, 200};

// A node that draws a small square (or whatever paint says) and counts its redraws.
class Shape : public Node2D {
public:
    // The default place keeps the 8 by 8 square inside VIEW, so a shape is culled only where a
    // test puts it out of sight. The position is relative to the parent: a child at the default
    // under a parent at the default lands at (20, 20).
    explicit Shape(std::string name, Vec2 at = {10, 10}) : Node2D(std::move(name)) { set_position(at); }
    // Runs inside a later frame, not when assigned, so whatever it captures by reference has to
    // live until that frame is over.
    std::function<void(Shape&)> paint;
    int draws = 0;

protected:
    void draw() override {
        // Counts calls of the hook, not frames in which the shape appeared; a frame that reuses
        // the recorded commands leaves it alone.
        ++draws;
        if (paint) {
            paint(*this);
        } else {
            draw_rect(Rect2(0, 0, 8, 8), Color{1, 1, 1, 1});
        }
    }
};

class RendererTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the backend is moved into the renderer, which owns it from
    // then on; recording is valid just as long as renderer is.
    RendererTest() {
        auto backend = std::make_unique<RecordingBackend>();
        recording = backend.get();
        renderer = std::make_unique<Renderer>(std::move(backend));
    }

    void frame() { renderer->draw(*tree.root(), VIEW); }

    // Names in the order they were drawn, back to front. The recording covers the latest frame,
    // not a running total.
    std::vector<std::string> drawn() const {
        std::vector<std::string> names;
        for (const RecordedItem& r : recording->items()) names.push_back(r.name);
        return names;
    }

    // Declared before the renderer, so it is destroyed after it.
    SceneTree tree;
    RecordingBackend* recording = nullptr;
    std::unique_ptr<Renderer> renderer;
};

// The layer decides first, then the effective z, then tree order. Nodes are added in a different
// order from the one expected, so insertion order alone cannot pass.
TEST_F(RendererTest, OrdersByLayerThenZThenTreeOrder) {
    Node* root = tree.root();
    auto* overlay = root->make_child<CanvasLayer>("Overlay");
    overlay->set_layer(30);
    overlay->make_child<Shape>("hud");
    auto* backdrop = root->make_child<CanvasLayer>("Backdrop");
    backdrop->set_layer(-10);
    backdrop->make_child<Shape>("sky");
    auto* world = root->make_child<Shape>("world");          // default canvas, layer 0
    auto* bike = world->make_child<Shape>("bike");
    bike->set_z_index(10);
    auto* effects = world->make_child<Shape>("effects");
    // Sorts below the bike's 10 although it comes later in the tree.
    effects->set_z_index(9);
    auto* wall = bike->make_child<Shape>("wall");            // relative: 10 - 11 = -1
    wall->set_z_index(-11);
    auto* rider = bike->make_child<Shape>("rider");          // absolute 11, above the bike
    rider->set_z_relative(false);
    rider->set_z_index(11);
    root->make_child<Shape>("late");                         // z 0, after world in tree order
    frame();
    // Layer -10 gives sky; layer 0 gives z -1, 0, 0, 9, 10, 11; layer 30 gives hud, though it was
    // added first. The wall falls behind world, its own grandparent.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"sky", "wall", "world", "late", "effects", "bike", "rider", "hud"}));
    EXPECT_EQ(wall->effective_z_index(), -1);
}

// A node's commands are recorded once and replayed, while its transform and tint are read anew for
// each frame.
TEST_F(RendererTest, RecordsOnceAndRedrawsOnlyWhenAskedOrEveryFrame) {
    auto* still = tree.root()->make_child<Shape>("still");
    auto* animated = tree.root()->make_child<Shape>("animated");
    animated->set_redraw_every_frame(true);
    frame();
    still->set_position({50, 40});  // moving is not redrawing
    still->set_modulate({1, 0, 0, 1});
    frame();
    frame();
    EXPECT_EQ(still->draws, 1);
    EXPECT_EQ(animated->draws, 3);
    // The new position reached the backend although the hook has run just once.
    EXPECT_EQ(recording->items()[0].transform.origin, Vec2(50, 40));
    still->queue_redraw();
    frame();
    EXPECT_EQ(still->draws, 2);
}

// Hiding a parent or a layer also stops the hooks below it, so hidden nodes cost no recording.
TEST_F(RendererTest, HiddenItemsChildrenAndLayersAreNotDrawnNorRedrawn) {
    auto* parent = tree.root()->make_child<Shape>("parent");
    auto* child = parent->make_child<Shape>("child");
    // Shape under Node under Shape: the middle node has no visibility of its own to pass on.
    auto* loose = parent->make_child<Node>("plain")->make_child<Shape>("loose");
    auto* layer = tree.root()->make_child<CanvasLayer>("layer");
    auto* in_layer = layer->make_child<Shape>("in_layer");
    parent->hide();
    layer->set_visible(false);
    frame();
    // A plain Node breaks the chain, so the loose item is its own top.
    EXPECT_EQ(drawn(), std::vector<std::string>{"loose"});
    EXPECT_FALSE(child->is_visible_in_tree());
    EXPECT_TRUE(loose->is_visible_in_tree());
    EXPECT_FALSE(in_layer->is_visible_in_tree());
    EXPECT_EQ(child->draws, 0);
    EXPECT_EQ(in_layer->draws, 0);
}

// The parent is drawn with modulate times self modulate, (1 * 0.5, 0.5 * 1, 1, 1). The child gets
// the parent's modulate alone times its own, (1, 0.5, 1, 0.5), without the 0.5 red.
TEST_F(RendererTest, ModulateIsInheritedAndSelfModulateIsNot) {
    auto* parent = tree.root()->make_child<Shape>("parent");
    parent->set_modulate({1, 0.5, 1, 1});
    parent->set_self_modulate({0.5, 1, 1, 1});
    auto* child = parent->make_child<Shape>("child");
    child->set_modulate({1, 1, 1, 0.5});
    frame();
    ASSERT_EQ(recording->items().size(), 2u);
    EXPECT_EQ(recording->items()[0].modulate, Color(0.5, 0.5, 1, 1));
    EXPECT_EQ(recording->items()[1].modulate, Color(1, 0.5, 1, 0.5));
    EXPECT_EQ(child->global_modulate(), Color(1, 0.5, 1, 0.5));
}

TEST_F(RendererTest, ShapesAndTextShareOneBatchUntilATextureOrShaderIntervenes) {
    // The paint functions capture this by reference and dereference it in both frames, hence the
    // assertion before anything is drawn.
    const std::shared_ptr<Font> font = Font::find({"sans-serif"});
    ASSERT_TRUE(font);
    auto texture = Texture::create(Image(4, 4, Color{1, 0, 0, 1}));
    auto material = std::make_shared<ShaderMaterial>("void main() { out_color = frag_color; }");
    auto* button = tree.root()->make_child<Shape>("button");
    button->paint = [&](Shape& s) {
        const Vec2 outline[] = {{14, 0}, {200, 0}, {200, 62}, {186, 76}, {0, 76}, {0, 14}};
        s.draw_polygon(outline, Color{0.2, 0.2, 0.25, 1});
        s.draw_polyline(outline, Color{1, 1, 1, 0.5}, StrokeStyle{.width = 2, .closed = true});
        s.draw_string(*font, {20, 40}, "PLAY", 30, Color{1, 1, 1, 1});
    };
    tree.root()->make_child<Shape>("label")->paint = [&](Shape& s) { s.draw_string(*font, {0, 20}, "Coins", 20, {}); };
    frame();
    EXPECT_EQ(recording->batches().size(), 1u) << "plain colour must ride on the glyph atlas page";

    // Added after the first frame, so these follow the two text items in tree order. Batches
    // become button with label, sprite, after, shaded.
    tree.root()->make_child<Shape>("sprite")->paint = [&](Shape& s) { s.draw_texture(texture, {0, 0}); };
    tree.root()->make_child<Shape>("after")->paint = [&](Shape& s) { s.draw_circle({4, 4}, 4, {}); };
    auto* shaded = tree.root()->make_child<Shape>("shaded");
    shaded->set_material(material);
    frame();
    ASSERT_EQ(recording->batches().size(), 4u);
    // Batch 2, the plain circle, cannot go back into batch 0: merging across the sprite would
    // change what covers what.
    EXPECT_EQ(recording->batches()[1].texture, texture.get());
    EXPECT_EQ(recording->batches()[3].material, material.get());
    EXPECT_EQ(renderer->stats().draw_calls, 4);
    // Objects count nodes, not batches: five nodes went out in four draw calls.
    EXPECT_EQ(renderer->stats().objects, 5);
}

// A clip rect is given in its node's own space, cuts the node's children too, and is intersected
// with the clip inherited from above.
TEST_F(RendererTest, ClipRectsNestCullAndSplitBatches) {
    auto* scroll = tree.root()->make_child<Shape>("scroll", Vec2{100, 50});
    scroll->set_clip_rect(Rect2(0, 0, 100, 60));
    auto* inner = scroll->make_child<Shape>("inner", Vec2{50, 0});
    // On screen this spans x 150 to 250 and y 50 to 150. Cut by scroll's 100 to 200 and 50 to 110,
    // it leaves (150, 50) with size 50 by 60.
    inner->set_clip_rect(Rect2(0, 0, 100, 100));
    // Starts at y = 250, past the scroll's clip edge at 110, so it gets no item.
    scroll->make_child<Shape>("below_fold", Vec2{0, 200});
    tree.root()->make_child<Shape>("free");
    frame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"scroll", "inner", "free"}));
    ASSERT_EQ(recording->batches().size(), 3u);
    EXPECT_EQ(recording->batches()[0].clip, Rect2(100, 50, 100, 60));
    EXPECT_EQ(recording->batches()[1].clip, Rect2(150, 50, 50, 60));
    // A node outside the scroll carries no clip, which forces a third batch even though the
    // drawing is the same plain colour.
    EXPECT_FALSE(recording->batches()[2].clipped);
}

TEST_F(RendererTest, OffscreenAndEmptyItemsDoNotCountAsObjectsInFrame) {
    tree.root()->make_child<Shape>("on");
    // Starts at x = 330, ten past the view's right edge.
    tree.root()->make_child<Shape>("right", Vec2{VIEW.x + 10, 0});
    // Spans y -30 to -22, wholly above the view.
    tree.root()->make_child<Shape>("above", Vec2{0, -30});
    // Sits inside the view but records no commands, so there is nothing to submit.
    tree.root()->make_child<Shape>("empty")->paint = [](Shape&) {};
    frame();
    EXPECT_EQ(drawn(), std::vector<std::string>{"on"});
    EXPECT_EQ(renderer->stats().objects, 1);
    // The one visible square is two triangles.
    EXPECT_EQ(renderer->stats().primitives, 2);
}

// The camera's position maps to the middle of the view and zoom scales distances from there, so
// 0.5 makes things half as large.
TEST_F(RendererTest, CameraMovesTheWorldButNotFixedLayers) {
    auto* camera = tree.root()->make_child<Camera2D>("camera");
    camera->set_position({1000, 500});
    camera->set_zoom({0.5, 0.5});
    tree.root()->make_child<Shape>("world", Vec2{1000, 500});
    auto* hud = tree.root()->make_child<CanvasLayer>("hud");
    hud->make_child<Shape>("fixed", Vec2{10, 10});
    auto* parallax = tree.root()->make_child<CanvasLayer>("parallax");
    // Without this a layer ignores the camera, as hud does: its shape stays at (10, 10).
    parallax->set_follows_camera(true);
    parallax->make_child<Shape>("follows", Vec2{1000, 500});
    frame();
    ASSERT_EQ(recording->items().size(), 3u);
    EXPECT_EQ(recording->items()[0].transform.origin, VIEW * 0.5);
    EXPECT_EQ(recording->items()[0].transform.x, Vec2(0.5, 0));
    EXPECT_EQ(recording->items()[1].transform.origin, Vec2(10, 10));
    EXPECT_EQ(recording->items()[2].transform.origin, VIEW * 0.5);

    // No frame follows, so the conversions must work from the camera's present state. The offset
    // shifts the looked-at point to (1020, 500); the world point is (80, -50) from it, which zoom
    // 0.5 turns into (40, -25) from the centre.
    camera->set_offset({20, 0});
    const Vec2 world{1100, 450};
    const Vec2 screen = camera->world_to_screen(world);
    EXPECT_EQ(screen, VIEW * 0.5 + Vec2(40, -25));
    EXPECT_EQ(camera->screen_to_world(screen), world);
}

// The first camera is current without asking, a second one does not take over by being added, and
// removing the current one hands the role back.
TEST_F(RendererTest, TheLatestCameraMadeCurrentWins) {
    auto* first = tree.root()->make_child<Camera2D>("first");
    auto* second = tree.root()->make_child<Camera2D>("second");
    EXPECT_TRUE(first->is_current());
    second->make_current();
    EXPECT_EQ(Camera2D::current(tree), second);
    tree.root()->remove_child(second);
    EXPECT_EQ(Camera2D::current(tree), first);
}

TEST_F(RendererTest, DrawingOutsideTheHookIsIgnored) {
    auto* item = tree.root()->make_child<Shape>("item");
    frame();
    item->draw_circle({0, 0}, 10, {});
    // The one command is the square recorded by the frame; the circle added none.
    EXPECT_EQ(item->draw_list().commands().size(), 1u);
}

// The affine map from a quad's (u, v) to where it is drawn, from three of its corners.
struct QuadFrame {
    Vec2 origin, du, dv;  // position at (0, 0) and per unit of u and v

    // Expects four consecutive vertices of one quad and reads corners 0, 1 and 3. The drawn corner
    // is position plus grow, since the margin is stored apart from the position.
    explicit QuadFrame(const CanvasVertex* q) {
        const Vec2 a = q[0].position() + q[0].grow(), b = q[1].position() + q[1].grow(), d = q[3].position() + q[3].grow();
        const Vec2 ua{q[0].u, q[0].v}, ub{q[1].u, q[1].v}, ud{q[3].u, q[3].v};
        // The quad's corners run (0,0), (1,0), (1,1), (0,1) or a rotation of it in (u, v).
        const double det = (ub - ua).cross(ud - ua);
        // Solves the two edge equations b - a = du * U + dv * V, and the same for d - a, by
        // Cramer's rule. With edges (1, 0) and (0, 1) in (u, v) this reduces to du = b - a and dv
        // = d - a. The three corners must not lie on one line in (u, v), or det is zero.
        du = ((b - a) * (ud - ua).y - (d - a) * (ub - ua).y) * (1.0 / det);
        dv = ((d - a) * (ub - ua).x - (b - a) * (ud - ua).x) * (1.0 / det);
        // Walks back from corner 0 to (u, v) = (0, 0), which need not be a corner at all.
        origin = a - du * ua.x - dv * ua.y;
    }
    Vec2 at(Vec2 uv) const { return origin + du * uv.x + dv * uv.y; }
    // The inverse of at(). Crossing r with dv cancels the v part and crossing du with r cancels
    // the u part; du and dv must not be parallel.
    Vec2 uv_of(Vec2 p) const {
        const Vec2 r = p - origin;
        const double det = du.cross(dv);
        return {r.cross(dv) / det, du.cross(r) / det};
    }
};

// Setting a draw transform replaces the current one, pushing composes inside it, and popping
// returns to it.
TEST_F(RendererTest, DrawTransformRotatesScalesAndMirrors) {
    auto* item = tree.root()->make_child<Shape>("item", Vec2{100, 100});
    item->paint = [](Shape& s) {
        s.draw_set_transform({5, 0}, 0.0, {-2, 1});  // mirrored, stretched
        s.draw_rect(Rect2(0, 0, 10, 4), {});
        // Applied to the points before the mirror set above, as the expectations below rely on.
        s.draw_push_transform(Transform2D::from(PI / 2, {0, 0}));
        s.draw_line({0, 0}, {10, 0}, {}, 2.0);
        s.draw_pop_transform();
        s.draw_set_transform(Transform2D{});
        s.draw_circle({0, 0}, 1, {});
    };
    frame();
    const DrawList& list = item->draw_list();
    ASSERT_EQ(list.commands().size(), 3u);
    // The box's far corners, where its (u, v) reach 1, went through the mirror and stretch.
    const QuadFrame rect(&list.vertices()[list.commands()[0].first_vertex]);
    // Corner (10, 0) becomes 5 - 2 * 10 = -15 in x; y keeps its scale of 1, so the opposite corner
    // is at 4.
    EXPECT_LT(rect.at({1, 0}).distance_to({-15, 0}), 1e-5);
    EXPECT_LT(rect.at({1, 1}).distance_to({-15, 4}), 1e-5);
    // The quarter turn happens before the mirror: +x becomes +y, the line keeps x near 5,
    // within its half width plus a pixel of margin, both stretched twice by the mirror, and
    // starts a margin above y = 0.
    const double margin = 1.0 / std::sqrt(2.0);
    for (std::uint32_t v = 0; v < list.commands()[1].vertex_count; ++v) {
        const Vec2 p = list.vertices()[list.commands()[1].first_vertex + v].position();
        // Half width 1 plus margin 0.707, doubled, allows 3.41 either side of 5. Along the line
        // the scale is 1, so the margin in y is not doubled.
        EXPECT_NEAR(p.x, 5.0, 2.0 * (1.0 + margin) + 1e-6);
        EXPECT_GE(p.y, -margin - 1e-6);
    }
    EXPECT_LE(list.bounds().position.x, -15.0);
}

// The result describes the outline, not whether something was drawn: both calls report NOT_SIMPLE,
// yet one command is recorded.
TEST_F(RendererTest, NotSimplePolygonsDrawNothingUnlessFoldsMayBeFilled) {
    // Both start as DRAWN, so the test fails if the hook never runs.
    PolygonResult plain = PolygonResult::DRAWN;
    PolygonResult forced = PolygonResult::DRAWN;
    auto* item = tree.root()->make_child<Shape>("item");
    item->paint = [&](Shape& s) {
        // The edges (0, 0) to (40, 40) and (40, 0) to (0, 40) cross at (20, 20).
        const Vec2 bow[] = {{0, 0}, {40, 40}, {40, 0}, {0, 40}};
        plain = s.draw_polygon(bow, Color{});
        forced = s.draw_polygon(bow, Color{}, PolygonStyle{.fill_folds = true});
    };
    frame();
    EXPECT_EQ(plain, PolygonResult::NOT_SIMPLE);
    EXPECT_EQ(forced, PolygonResult::NOT_SIMPLE);
    EXPECT_EQ(item->draw_list().commands().size(), 1u);
}

// Antialiasing is baked into the recorded vertices, so the same paint gives different lists under
// the two renderers.
TEST_F(RendererTest, FeathersAntialiasedPolygonsOnlyWithoutMultisampling) {
    auto backend = std::make_unique<RecordingBackend>(false);
    Renderer plain_context(std::move(backend));
    auto* item = tree.root()->make_child<Shape>("item");
    item->paint = [](Shape& s) {
        const Vec2 square[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
        s.draw_polygon(square, Color{}, PolygonStyle{.antialiased = true});
        s.draw_polygon(square, Color{});
        s.draw_circle({20, 20}, 10, {}, true);
    };
    // Fetches the list anew on each call, because a redraw replaces its contents.
    auto faded = [&] {
        int n = 0;
        for (const CanvasVertex& v : item->draw_list().vertices()) n += v.color().a == 0.0 ? 1 : 0;
        return n;
    };
    frame();
    EXPECT_EQ(faded(), 0);
    // Without this the second renderer would reuse the list recorded for the first, and no rim
    // would appear.
    item->queue_redraw();
    plain_context.draw(*tree.root(), VIEW);
    EXPECT_EQ(faded(), 4) << "one rim vertex per corner of the antialiased square, none for the circle";
}

struct RoundCase {
    // Becomes the suffix of the test's name, so it must be unique and made of characters
    // GoogleTest accepts.
    std::string name;
    DrawOp op;
    // The end may be less than the start, for an arc swept backwards.
    double start, end;  // radians; the whole turn for circles and rings
    // Negative when the stroke is wider than twice its middle radius: radius 2 with width 8 runs
    // from -2 to 6.
    double inner;       // radius the shape begins at
    double outer;
};

class RendererRound : public RendererTest, public ::testing::WithParamInterface<RoundCase> {};

// A circle, ring or arc is one quad whose (u, v) are the position in outer radii: points on the
// true outline must land on |uv| = 1 (or the inner radius) inside the quad, within the arc's
// sweep, and points past the arc's ends outside it, under a rotated, mirrored draw transform.
TEST_P(RendererRound, IsOneQuadThatMapsItsTrueOutline) {
    const RoundCase& c = GetParam();
    const Vec2 centre{40, 30};
    // The scale has equal size on both axes, so circles stay circles while the x axis is mirrored.
    const Transform2D xf = Transform2D::from(0.7, {12, -5}, {-1.5, 1.5});
    auto* item = tree.root()->make_child<Shape>("round");
    item->paint = [&](Shape& s) {
        s.draw_set_transform(xf);
        // Rings and arcs are asked for by middle radius and stroke width: 9 to 12 becomes radius
        // 10.5, width 3.
        const double mid = (c.inner + c.outer) * 0.5;
        const double width = c.outer - c.inner;
        if (c.op == DrawOp::CIRCLE) s.draw_circle(centre, c.outer, {}, true);
        if (c.op == DrawOp::RING) s.draw_ring(centre, mid, {}, width, true);
        if (c.op == DrawOp::ARC) s.draw_arc(centre, mid, c.start, c.end, {}, width, true);
    };
    frame();
    const DrawList& list = item->draw_list();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].op, c.op);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.commands()[0].triangle_count(), 2u);
    const CanvasVertex& first = list.vertices()[0];
    ASSERT_EQ(first.edge.kind, EdgeKind::ROUND);
    // The inner radius as a share of the outer one, 0.75 for the ring. It is kept negative for the
    // thick arc, -2 / 6, rather than clamped to zero.
    EXPECT_NEAR(first.edge.shape[0], c.op == DrawOp::CIRCLE ? 0.0 : c.inner / c.outer, 1e-6);
    const double half = std::min(std::abs(c.end - c.start) * 0.5, PI);
    // Slots 1 and 2 hold the cosine and sine of half the sweep. The backwards arc sweeps -2.5
    // radians and gives 1.25; a whole turn gives PI.
    EXPECT_NEAR(std::atan2(first.edge.shape[2], first.edge.shape[1]), half, 1e-6);
    // The last slot tells whether the shape has ends: 1 for an arc, 0 for a closed turn.
    EXPECT_EQ(first.edge.shape[3], half < PI ? 1.0F : 0.0F);

    const QuadFrame quad(list.vertices().data());
    // The range of (u, v) the quad covers; outline points must fall strictly inside it, leaving
    // room for the soft edge.
    Vec2 lo{first.u, first.v};
    Vec2 hi = lo;
    for (const CanvasVertex& v : list.vertices()) {
        lo = {std::min<double>(lo.x, v.u), std::min<double>(lo.y, v.v)};
        hi = {std::max<double>(hi.x, v.u), std::max<double>(hi.y, v.v)};
    }
    // Takes a point of the shape through the draw transform to where it is drawn, then back
    // through the quad to its (u, v).
    auto local = [&](double angle, double radius) {
        return quad.uv_of(xf.xform(centre + Vec2::from_angle(angle) * radius));
    };
    const double sweep = c.end - c.start;
    // Seventeen points, both ends included.
    for (int i = 0; i <= 16; ++i) {
        const double angle = c.start + sweep * i / 16.0;
        for (double radius : {c.inner, c.outer}) {
            // The circle and the thick arc have no inner outline to look for.
            if (radius <= 0.0) continue;
            const Vec2 uv = local(angle, radius);
            EXPECT_NEAR(uv.length(), radius / c.outer, 1e-5) << "at " << angle;
            // The u axis points at the middle of the arc, so both ends lie half a sweep from it,
            // whichever way the arc runs.
            EXPECT_LE(std::abs(std::atan2(uv.y, uv.x)), half + 1e-5) << "at " << angle;
            EXPECT_TRUE(uv.x > lo.x && uv.y > lo.y && uv.x < hi.x && uv.y < hi.y) << "outside the quad at " << angle;
            // Recorded bounds hold the outline itself, not what the drawn quad reaches past it.
            const Vec2 p = xf.xform(centre + Vec2::from_angle(angle) * radius);
            const Rect2 b = list.bounds().grown(1e-6);
            EXPECT_TRUE(p.x >= b.position.x && p.y >= b.position.y && p.x <= b.end().x && p.y <= b.end().y);
        }
    }
    if (half < PI) {
        // The copied sign steps outward for either direction: the arc from 2.0 back to -0.5 is
        // probed at 2.2 and -0.7.
        for (double past : {c.start - 0.2 * std::copysign(1.0, sweep), c.end + 0.2 * std::copysign(1.0, sweep)}) {
            const Vec2 uv = local(past, c.outer);
            EXPECT_GT(std::abs(std::atan2(uv.y, uv.x)), half) << "past an end at " << past;
        }
    }
}

// The arcs cover a sweep above half a turn, one running backwards, one crossing -PI where atan2
// jumps, and one whose stroke reaches past its centre.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RendererRound,
    ::testing::Values(RoundCase{"Circle", DrawOp::CIRCLE, 0.0, TAU, 0.0, 12.0},
                      RoundCase{"Ring", DrawOp::RING, 0.0, TAU, 9.0, 12.0},
                      RoundCase{"Arc", DrawOp::ARC, 0.3, 0.3 + PI * 1.25, 7.0, 10.0},
                      RoundCase{"ArcBackwards", DrawOp::ARC, 2.0, -0.5, 7.0, 10.0},
                      RoundCase{"ArcAcrossTheSeam", DrawOp::ARC, -PI * 0.9, -PI * 1.3, 4.0, 10.0},
                      RoundCase{"ThickArcIsASector", DrawOp::ARC, 0.0, 1.0, -2.0, 6.0}),
    [](const auto& param_info) { return param_info.param.name; });

// An explicit segment count asks for visible corners, so the arc must not become a smooth round
// quad. Six segments need at least two triangles each.
TEST_F(RendererTest, ArcsWithGivenSegmentsStayPolygonal) {
    auto* item = tree.root()->make_child<Shape>("hexagonal");
    item->paint = [](Shape& s) { s.draw_arc({40, 40}, 20, 0, TAU, {}, 2, false, 6); };
    frame();
    const DrawList& list = item->draw_list();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.vertices()[0].edge.kind, EdgeKind::STROKE);
    EXPECT_GE(list.commands()[0].triangle_count(), 12u);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(RendererAttached, IsFoundFromItsTreeWhileItLivesAndTellsWhyACaptureFailed) {
    App app;
    ASSERT_TRUE(app.init(AppConfig{"attach test", 64, 48, true, false}));  // headless: nothing has pixels
    SceneTree tree;
    // Never attached to, so lookups must tell trees apart.
    const SceneTree other;
    EXPECT_EQ(Renderer::of(tree), nullptr);
    {
        // The inner scope destroys the renderer before the App shuts down and lets the lookup be
        // checked afterwards.
        std::unique_ptr<Renderer> renderer = Renderer::attach(app, tree);
        EXPECT_EQ(Renderer::of(tree), renderer.get());
        EXPECT_EQ(Renderer::of(other), nullptr);
        std::vector<bool> results;
        renderer->captured.connect([&](const std::string&, bool ok) { results.push_back(ok); });
        renderer->request_capture("never.png");
        renderer->draw(*tree.root(), {64.0, 48.0});
        // Exactly one report, a failure, has arrived by the time the draw returns.
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(renderer->last_capture_error(), FileError::IO);
    }
    EXPECT_EQ(Renderer::of(tree), nullptr);
    app.shutdown();
}

}  // namespace
}  // namespace zk
